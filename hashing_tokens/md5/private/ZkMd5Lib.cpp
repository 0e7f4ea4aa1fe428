#include "ZkMd5Lib.h"

#include "HAL/PlatformFilemanager.h"
#include "Misc/SecureHash.h"

#include <memory>
#include <new>

namespace
{
	FString Md5HexOfBytes(const uint8* Bytes, uint64 Length)
	{
		FMD5 Md5;
		Md5.Init();
		Md5.Update(Bytes, Length);
		uint8 Digest[16];
		Md5.Final(Digest);

		FString Hex;
		for (const uint8 Byte : Digest)
		{
			const FString Digits = FString::Printf(TEXT("%02x"), Byte);
			Hex.AppendChars(*Digits, Digits.Len());
		}
		return Hex;
	}

	struct FMemoryDeleter
	{
		void operator()(uint8* Buffer) const { FMemory::Free(Buffer); }
	};

	using FFileBuffer = std::unique_ptr<uint8, FMemoryDeleter>;

	/** Null when the engine allocator cannot provide Size bytes (it throws there; no exception may leave a node). */
	FFileBuffer AllocateFileBuffer(int64 Size)
	{
		try
		{
			return FFileBuffer(static_cast<uint8*>(FMemory::Malloc(static_cast<SIZE_T>(Size > 0 ? Size : 1))));
		}
		catch (const std::bad_alloc&)
		{
			return nullptr;
		}
	}
}

void UZkMd5Lib::MD5Encrypt(FString& MD5, FString String)
{
	const FTCHARToUTF8 Utf8(*String);
	MD5 = Md5HexOfBytes(reinterpret_cast<const uint8*>(Utf8.Get()), static_cast<uint64>(Utf8.Length()));
}

FString UZkMd5Lib::OnMD5OfFile(FString FilePath)
{
	// Closed on every way out, so the caller can write, move or delete the file at once.
	const std::unique_ptr<IFileHandle> Handle(FPlatformFileManager::Get().GetPlatformFile().OpenRead(*FilePath, false));
	if (!Handle)
	{
		return FString();
	}
	const int64 Size = Handle->Size();
	if (Size < 0)
	{
		return FString();
	}
	// The whole file in one buffer and one update; a file too large for memory gives "".
	const FFileBuffer Buffer = AllocateFileBuffer(Size);
	if (!Buffer || !Handle->Read(Buffer.get(), Size))
	{
		return FString();
	}
	return Md5HexOfBytes(Buffer.get(), static_cast<uint64>(Size));
}
