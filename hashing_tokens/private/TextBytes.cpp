#include "TextBytes.h"

std::string ToUtf8String(const FString& Text)
{
	return StringConv::TCharToUtf8(*Text, FCString::Strlen(*Text));
}

FString WidenAscii(const std::string& Bytes)
{
	return StringConv::AnsiToTChar(Bytes.data(), static_cast<int32>(Bytes.size()));
}
