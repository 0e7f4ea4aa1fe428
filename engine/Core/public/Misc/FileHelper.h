#pragma once

#include "Containers/UnrealString.h"
#include "HAL/FileManager.h"

// Whole-file reading and writing.
struct FFileHelper
{
	enum class EHashOptions
	{
		None = 0,
	};

	// How SaveStringToFile turns text into bytes.
	enum class EEncodingOptions
	{
		// One byte per character when every character is ASCII, else ForceUnicode.
		AutoDetect,
		// One byte per character; characters above 0xFF become "?".
		ForceAnsi,
		// The bytes FF FE, then every UTF-16 code unit little-endian.
		ForceUnicode,
		// The bytes EF BB BF, then UTF-8.
		ForceUTF8,
		ForceUTF8WithoutBOM,
	};

	// Replaces Result with the whole file. False when the file cannot be opened
	// (Result untouched) or does not fit in an array; otherwise the result of closing the reader.
	static bool LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename, uint32 Flags = FILEREAD_None);

	// Decodes the file as BufferToString does. False when it cannot be opened or
	// does not fit in an array (Result untouched); otherwise the result of closing the reader.
	static bool LoadFileToString(FString& Result, const TCHAR* Filename,
		EHashOptions VerifyFlags = EHashOptions::None, uint32 ReadFlags = FILEREAD_None);

	// Text from file bytes: FF FE (even size only) UTF-16 little-endian; FE FF (even
	// size only) UTF-16 big-endian; EF BB BF UTF-8; anything else UTF-8 from the first
	// byte. The mark itself is dropped; invalid UTF-8 reads as "?".
	static void BufferToString(FString& Result, const uint8* Buffer, int32 Size);

	// Creates or replaces the file (FILEWRITE_* flags), creating missing parent
	// directories. True when no error was recorded at close.
	static bool SaveArrayToFile(const TArray<uint8>& Array, const TCHAR* Filename,
		IFileManager* FileManager = &IFileManager::Get(), uint32 WriteFlags = FILEWRITE_None);
	// Empty text gives an empty file whatever the encoding.
	static bool SaveStringToFile(const FString& String, const TCHAR* Filename,
		EEncodingOptions EncodingOptions = EEncodingOptions::AutoDetect,
		IFileManager* FileManager = &IFileManager::Get(), uint32 WriteFlags = FILEWRITE_None);
};
