/*
 * Loads whole files into byte arrays or strings and saves them back. Loading opens a reader
 * through the global file manager, reads everything in one Serialize call and, for text, picks the
 * decoding from the leading byte-order mark. Saving first encodes the text into bytes in memory,
 * then writes them in one call through the file manager the caller passes in. Both directions
 * return the result of closing the archive, so success is known only after Close.
 */
#include "Misc/FileHelper.h"

#include "Containers/StringConv.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>

namespace
{
	bool StartsWithBytes(const uint8* Buffer, int32 Size, std::initializer_list<uint8> Mark)
	{
		// The size test comes first because std::equal reads as many bytes as the mark has, which
		// could run past the end of a shorter buffer.
		return Size >= int32(Mark.size()) && std::equal(Mark.begin(), Mark.end(), Buffer);
	}

	FString Utf16ToString(const uint8* Units, int32 UnitCount, bool bBigEndian)
	{
		// Index of the more significant byte within each two-byte unit; 1 - High is the other one.
		// In little-endian order the bytes AC 20 give (0x20 << 8) | 0xAC, which is 0x20AC.
		const int32 High = bBigEndian ? 0 : 1;
		FString Result;
		Result.Reserve(UnitCount);
		for (int32 Index = 0; Index < UnitCount; ++Index)
		{
			const uint8* Unit = Units + 2 * Index;
			Result.AppendChar(TCHAR((Unit[High] << 8) | Unit[1 - High]));
		}
		return Result;
	}

	bool IsPureAscii(const FString& String)
	{
		for (const TCHAR Char : String.View())
		{
			if (Char > 0x7F)
			{
				return false;
			}
		}
		return true;
	}

	std::string Utf16LittleEndianWithMark(const FString& String)
	{
		std::string Bytes = "\xFF\xFE";
		Bytes.reserve(Bytes.size() + 2 * size_t(String.Len()));
		for (const TCHAR Char : String.View())
		{
			// Low byte first, to match the FF FE mark: 0x20AC is written as AC 20.
			Bytes += char(Char & 0xFF);
			Bytes += char(Char >> 8);
		}
		return Bytes;
	}

	std::string EncodeString(const FString& String, FFileHelper::EEncodingOptions Encoding)
	{
		using EEncodingOptions = FFileHelper::EEncodingOptions;
		switch (Encoding)
		{
		case EEncodingOptions::AutoDetect:
			// Recurses once at most, since both outcomes are concrete encodings. Pure ASCII is
			// stored one byte per character without a mark; a single character above 0x7F turns
			// the whole text into marked UTF-16.
			return EncodeString(String, IsPureAscii(String) ? EEncodingOptions::ForceAnsi : EEncodingOptions::ForceUnicode);
		case EEncodingOptions::ForceAnsi:
			return StringConv::TCharToAnsi(*String, String.Len());
		case EEncodingOptions::ForceUnicode:
			return Utf16LittleEndianWithMark(String);
		case EEncodingOptions::ForceUTF8:
			return "\xEF\xBB\xBF" + StringConv::TCharToUtf8(*String, String.Len());
		case EEncodingOptions::ForceUTF8WithoutBOM:
			return StringConv::TCharToUtf8(*String, String.Len());
		}
		return std::string();
	}

	// Opens the file and hands its reader to Read, which is called only when the
	// file fits in an array. False when the file cannot be opened or is too large;
	// otherwise the result of closing the reader.
	template <typename ReadType>
	bool ReadWholeFile(const TCHAR* Filename, uint32 ReadFlags, ReadType&& Read)
	{
		const std::unique_ptr<FArchive> Reader(IFileManager::Get().CreateFileReader(Filename, ReadFlags));
		// Array sizes are int32, so the upper limit also makes the narrowing cast below lossless.
		if (!Reader || Reader->TotalSize() < 0 || Reader->TotalSize() > MAX_int32)
		{
			return false;
		}
		Read(*Reader, int32(Reader->TotalSize()));
		return Reader->Close();
	}

	bool WriteWholeFile(const void* Data, int64 Size, const TCHAR* Filename, IFileManager* FileManager, uint32 WriteFlags)
	{
		// A null file manager ends in the same false as a file that cannot be opened.
		const std::unique_ptr<FArchive> Writer(FileManager ? FileManager->CreateFileWriter(Filename, WriteFlags) : nullptr);
		if (!Writer)
		{
			return false;
		}
		// Serialize takes a non-const pointer because the same call serves reading and writing.
		Writer->Serialize(const_cast<void*>(Data), Size);
		return Writer->Close();
	}
}

bool FFileHelper::LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename, uint32 Flags)
{
	// Result is touched only once the file is open and its size accepted, so a missing file leaves
	// the caller's array as it was.
	return ReadWholeFile(Filename, Flags, [&Result](FArchive& Reader, int32 Size)
	{
		Result.Reset(Size);
		Result.AddUninitialized(Size);
		Reader.Serialize(Result.GetData(), Size);
	});
}

bool FFileHelper::LoadFileToString(FString& Result, const TCHAR* Filename, EHashOptions VerifyFlags, uint32 ReadFlags)
{
	(void)VerifyFlags;
	return ReadWholeFile(Filename, ReadFlags, [&Result](FArchive& Reader, int32 Size)
	{
		TArray<uint8> Bytes;
		Bytes.AddUninitialized(Size);
		Reader.Serialize(Bytes.GetData(), Size);
		BufferToString(Result, Bytes.GetData(), Size);
	});
}

void FFileHelper::BufferToString(FString& Result, const uint8* Buffer, int32 Size)
{
	const bool bEvenSize = Size % 2 == 0;
	// UTF-16 needs whole two-byte units, so a buffer of odd size is not taken as UTF-16 even with
	// a mark: FF FE 41 00 decodes one unit, while FF FE 41 falls through to the last branch.
	if (bEvenSize && StartsWithBytes(Buffer, Size, {0xFF, 0xFE}))
	{
		Result = Utf16ToString(Buffer + 2, (Size - 2) / 2, false);
	}
	else if (bEvenSize && StartsWithBytes(Buffer, Size, {0xFE, 0xFF}))
	{
		Result = Utf16ToString(Buffer + 2, (Size - 2) / 2, true);
	}
	else if (StartsWithBytes(Buffer, Size, {0xEF, 0xBB, 0xBF}))
	{
		Result = StringConv::Utf8ToTChar(reinterpret_cast<const char*>(Buffer) + 3, Size - 3);
	}
	else
	{
		// Text without a mark is read as UTF-8. ASCII is a subset of it, so the unmarked files
		// that AutoDetect saves read back unchanged.
		Result = StringConv::Utf8ToTChar(reinterpret_cast<const char*>(Buffer), Size);
	}
}

bool FFileHelper::SaveArrayToFile(const TArray<uint8>& Array, const TCHAR* Filename, IFileManager* FileManager, uint32 WriteFlags)
{
	return WriteWholeFile(Array.GetData(), Array.Num(), Filename, FileManager, WriteFlags);
}

bool FFileHelper::SaveStringToFile(const FString& String, const TCHAR* Filename, EEncodingOptions EncodingOptions,
	IFileManager* FileManager, uint32 WriteFlags)
{
	// Empty text writes no byte-order mark either: the file is created empty.
	const std::string Bytes = String.IsEmpty() ? std::string() : EncodeString(String, EncodingOptions);
	return WriteWholeFile(Bytes.data(), int64(Bytes.size()), Filename, FileManager, WriteFlags);
}
