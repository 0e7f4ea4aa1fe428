/*
 * Offers file operations that work at once on the calling thread and keep no state between calls.
 * Those that touch the disk turn the directory type and path into a full path with
 * ResolveFilePath, then pass it to the platform file layer, to FFileHelper or to an archive.
 * Failures come back through the return value or the success flag where there is one. The Base64
 * conversions of byte arrays work purely in memory.
 */
#include "FileFunctionsWebCom.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformFilemanager.h"
#include "Misc/Base64.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Math/UnrealMathUtility.h"
#include "Misc/SecureHash.h"
#include "WebComFilePaths.h"

#include <memory>

namespace
{
	// The size of the pieces getMD5FromFile reads: one buffer, reused.
	constexpr int64 HashPieceSize = 1024;

	// Asked for anew on each call and not cached, because the engine can put another platform file
	// on top while running.
	IPlatformFile& PlatformFile()
	{
		return FPlatformFileManager::Get().GetPlatformFile();
	}

	// Writes two digits per byte, keeping the leading zero: 0x0A gives "0a". Without the padding,
	// digests would vary in length.
	FString LowerHex(const uint8* Bytes, int32 Count)
	{
		FString Text;
		Text.Reserve(Count * 2);
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Text += FString::Printf(TEXT("%02x"), Bytes[Index]);
		}
		return Text;
	}
}

bool UFileFunctionsWebCom::createDirectory(EFileFunctionsWebComDirectoryType directoryType, FString path)
{
	// Unlike CreateDirectoryTree, this does not create missing parent directories.
	return PlatformFile().CreateDirectory(*ResolveFilePath(directoryType, path));
}

bool UFileFunctionsWebCom::deleteDirectory(EFileFunctionsWebComDirectoryType directoryType, FString filePath)
{
	// Removes an empty directory only; one that still has contents stays and the result is false.
	return PlatformFile().DeleteDirectory(*ResolveFilePath(directoryType, filePath));
}

bool UFileFunctionsWebCom::deleteFile(EFileFunctionsWebComDirectoryType directoryType, FString filePath)
{
	return PlatformFile().DeleteFile(*ResolveFilePath(directoryType, filePath));
}

bool UFileFunctionsWebCom::directoryExists(EFileFunctionsWebComDirectoryType directoryType, FString path)
{
	return FPaths::DirectoryExists(ResolveFilePath(directoryType, path));
}

bool UFileFunctionsWebCom::fileExists(EFileFunctionsWebComDirectoryType directoryType, FString filePath)
{
	return FPaths::FileExists(ResolveFilePath(directoryType, filePath));
}

int64 UFileFunctionsWebCom::fileSize(EFileFunctionsWebComDirectoryType directoryType, FString filePath)
{
	// A missing file gives -1, which keeps it apart from an empty one with 0.
	return PlatformFile().FileSize(*ResolveFilePath(directoryType, filePath));
}

bool UFileFunctionsWebCom::isReadOnly(EFileFunctionsWebComDirectoryType directoryType, FString filePath)
{
	return PlatformFile().IsReadOnly(*ResolveFilePath(directoryType, filePath));
}

bool UFileFunctionsWebCom::setReadOnly(EFileFunctionsWebComDirectoryType directoryType, FString filePath, bool bNewReadOnlyValue)
{
	return PlatformFile().SetReadOnly(*ResolveFilePath(directoryType, filePath), bNewReadOnlyValue);
}

FDateTime UFileFunctionsWebCom::getTimeStamp(EFileFunctionsWebComDirectoryType directoryType, FString filePath)
{
	// The time is in UTC, and FDateTime::MinValue() when the file does not exist.
	return PlatformFile().GetTimeStamp(*ResolveFilePath(directoryType, filePath));
}

FDateTime UFileFunctionsWebCom::getAccessTimeStamp(EFileFunctionsWebComDirectoryType directoryType, FString filePath)
{
	return PlatformFile().GetAccessTimeStamp(*ResolveFilePath(directoryType, filePath));
}

void UFileFunctionsWebCom::setTimeStamp(EFileFunctionsWebComDirectoryType directoryType, FString filePath, FDateTime DateTime)
{
	PlatformFile().SetTimeStamp(*ResolveFilePath(directoryType, filePath), DateTime);
}

FString UFileFunctionsWebCom::getFilenameOnDisk(EFileFunctionsWebComDirectoryType directoryType, FString filePath)
{
	return PlatformFile().GetFilenameOnDisk(*ResolveFilePath(directoryType, filePath));
}

bool UFileFunctionsWebCom::moveFile(EFileFunctionsWebComDirectoryType directoryTypeTo, FString filePathTo,
	EFileFunctionsWebComDirectoryType directoryTypeFrom, FString filePathFrom)
{
	// The target comes first and the source second, here as in the parameters. Both are strings,
	// so the compiler would not notice a swap.
	return PlatformFile().MoveFile(*ResolveFilePath(directoryTypeTo, filePathTo), *ResolveFilePath(directoryTypeFrom, filePathFrom));
}

TArray<uint8> UFileFunctionsWebCom::readBytesFromFile(EFileFunctionsWebComDirectoryType directoryType, FString filePath, bool& success)
{
	TArray<uint8> Bytes;
	// The flag is needed to tell an empty file from one that could not be read, as both can give
	// an empty array.
	success = FFileHelper::LoadFileToArray(Bytes, *ResolveFilePath(directoryType, filePath));
	return Bytes;
}

void UFileFunctionsWebCom::readStringFromFile(EFileFunctionsWebComDirectoryType directoryType, FString filePath, bool& success, FString& data)
{
	// Straight into the caller's variable, which keeps its value when the file cannot be read.
	success = FFileHelper::LoadFileToString(data, *ResolveFilePath(directoryType, filePath));
}

void UFileFunctionsWebCom::writeBytesToFile(EFileFunctionsWebComDirectoryType directoryType, FString filePath, TArray<uint8> bytes, bool& success)
{
	// Replaces the contents of an existing file; addBytesToFile is the one that keeps them.
	success = FFileHelper::SaveArrayToFile(bytes, *ResolveFilePath(directoryType, filePath));
}

void UFileFunctionsWebCom::writeStringToFile(EFileFunctionsWebComDirectoryType directoryType, FString data, FString filePath, bool& success)
{
	// One byte per character for ASCII text, UTF-16 with its byte-order mark otherwise.
	success = FFileHelper::SaveStringToFile(data, *ResolveFilePath(directoryType, filePath), FFileHelper::EEncodingOptions::AutoDetect);
}

void UFileFunctionsWebCom::addBytesToFile(EFileFunctionsWebComDirectoryType directoryType, FString filePath, TArray<uint8> bytes, bool& success)
{
	const std::unique_ptr<FArchive> Writer(IFileManager::Get().CreateFileWriter(*ResolveFilePath(directoryType, filePath), FILEWRITE_Append));
	success = Writer != nullptr;
	if (Writer)
	{
		// Moves to the end so that the new bytes follow the old ones: 10 bytes added to a file of
		// 100 start at offset 100.
		Writer->Seek(Writer->TotalSize());
		Writer->Serialize(bytes.GetData(), bytes.Num());
		Writer->Close();
	}
}

void UFileFunctionsWebCom::fileToBase64String(EFileFunctionsWebComDirectoryType directoryType, FString filePath, bool& success,
	FString& base64String, FString&)
{
	TArray<uint8> Bytes;
	success = FFileHelper::LoadFileToArray(Bytes, *ResolveFilePath(directoryType, filePath));
	// On failure base64String keeps the caller's value. The file is loaded whole and its text
	// takes four characters for every three bytes, so large files need memory for both.
	if (success)
	{
		base64String = FBase64::Encode(Bytes);
	}
}

void UFileFunctionsWebCom::getMD5FromFile(EFileFunctionsWebComDirectoryType directoryType, FString filePath, bool& success, FString& MD5)
{
	const std::unique_ptr<FArchive> Reader(IFileManager::Get().CreateFileReader(*ResolveFilePath(directoryType, filePath)));
	if (!Reader)
	{
		// MD5 is left as the caller passed it, so success has to be checked before it is used.
		success = false;
		return;
	}
	FMD5 Digest;
	uint8 Piece[HashPieceSize];
	const int64 Size = Reader->TotalSize();
	// Feeds the digest piece by piece, so memory use does not grow with the file. An empty file
	// skips the loop and still succeeds, with the digest of no data.
	for (int64 Position = 0; Position < Size; Position += HashPieceSize)
	{
		// The last piece may be shorter: 2500 bytes are read as 1024, 1024 and 452. Hashing the
		// full buffer there would mix in bytes left from the piece before.
		const int64 Length = FMath::Min(HashPieceSize, Size - Position);
		Reader->Serialize(Piece, Length);
		Digest.Update(Piece, uint64(Length));
	}
	Reader->Close();
	uint8 Hash[16];
	Digest.Final(Hash);
	// The 16 bytes become 32 lowercase characters, so compare with an uppercase digest without
	// regard to case.
	MD5 = LowerHex(Hash, 16);
	success = true;
}

void UFileFunctionsWebCom::bytesToBase64String(TArray<uint8> bytes, FString& base64String)
{
	base64String = FBase64::Encode(bytes);
}

TArray<uint8> UFileFunctionsWebCom::base64StringToBytes(EFileFunctionsWebComDirectoryType, FString base64String, bool& success)
{
	// After a failure the array holds what the decoder left: the groups decoded before
	// the fault, zeros behind them.
	TArray<uint8> Bytes;
	success = FBase64::DecodeToBytes(base64String, Bytes);
	return Bytes;
}
