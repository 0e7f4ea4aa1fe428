#pragma once

#include "Containers/UnrealString.h"

#include <string>

// Conversions between the layer's UTF-16 text and byte encodings, with the engine's
// rules: a surrogate pair becomes one 4-byte UTF-8 sequence; an unpaired surrogate and
// the non-characters U+FFFE and U+FFFF each become one "?" byte. Invalid UTF-8 reads
// as one "?" per offending byte.
namespace StringConv
{
	std::string TCharToUtf8(const TCHAR* Text, int32 Length);
	FString Utf8ToTChar(const char* Bytes, int32 Length);
	// Each byte widened to one character (Latin-1).
	FString AnsiToTChar(const char* Bytes, int32 Length);
	// Characters above 0xFF become "?".
	std::string TCharToAnsi(const TCHAR* Text, int32 Length);
}

// Holds the UTF-8 bytes of a text for the duration of an expression or scope.
class FTCHARToUTF8
{
public:
	explicit FTCHARToUTF8(const TCHAR* Text) : Bytes(StringConv::TCharToUtf8(Text, FCString::Strlen(Text))) {}
	FTCHARToUTF8(const TCHAR* Text, int32 Length) : Bytes(StringConv::TCharToUtf8(Text, Length)) {}
	const char* Get() const { return Bytes.c_str(); }
	int32 Length() const { return int32(Bytes.size()); }

private:
	std::string Bytes;
};

class FUTF8ToTCHAR
{
public:
	explicit FUTF8ToTCHAR(const char* Utf8) : Text(StringConv::Utf8ToTChar(Utf8, int32(std::char_traits<char>::length(Utf8)))) {}
	FUTF8ToTCHAR(const char* Utf8, int32 Length) : Text(StringConv::Utf8ToTChar(Utf8, Length)) {}
	const TCHAR* Get() const { return *Text; }
	int32 Length() const { return Text.Len(); }

private:
	FString Text;
};

class FTCHARToANSI
{
public:
	explicit FTCHARToANSI(const TCHAR* Text) : Bytes(StringConv::TCharToAnsi(Text, FCString::Strlen(Text))) {}
	const char* Get() const { return Bytes.c_str(); }
	int32 Length() const { return int32(Bytes.size()); }

private:
	std::string Bytes;
};

class FANSIToTCHAR
{
public:
	explicit FANSIToTCHAR(const char* Ansi) : Text(StringConv::AnsiToTChar(Ansi, int32(std::char_traits<char>::length(Ansi)))) {}
	const TCHAR* Get() const { return *Text; }
	int32 Length() const { return Text.Len(); }

private:
	FString Text;
};

#define TCHAR_TO_UTF8(Text) (FTCHARToUTF8(Text).Get())
#define UTF8_TO_TCHAR(Text) (FUTF8ToTCHAR(Text).Get())
#define TCHAR_TO_ANSI(Text) (FTCHARToANSI(Text).Get())
#define ANSI_TO_TCHAR(Text) (FANSIToTCHAR(Text).Get())
