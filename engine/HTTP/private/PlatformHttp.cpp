/*
 * Percent-encodes text by walking its UTF-8 bytes, so one character outside ASCII becomes several
 * escapes.
 */
#include "PlatformHttp.h"

FString FPlatformHttp::UrlEncode(const FString& UnencodedString)
{
	static constexpr char HexDigits[] = "0123456789ABCDEF";
	FString Encoded;
	for (const char Byte : UnencodedString.ToUtf8())
	{
		// The unsigned cast keeps bytes from 0x80 up positive, so both table indexes below stay
		// within 0 to 15.
		const uint8 Code = uint8(Byte);
		const bool bKept = (Code >= 'a' && Code <= 'z') || (Code >= 'A' && Code <= 'Z') || (Code >= '0' && Code <= '9')
			|| Code == '-' || Code == '_' || Code == '.' || Code == '~';
		if (bKept)
		{
			Encoded.AppendChar(TCHAR(Code));
		}
		else
		{
			Encoded.AppendChar(TEXT('%'));
			Encoded.AppendChar(TCHAR(HexDigits[Code >> 4]));
			Encoded.AppendChar(TCHAR(HexDigits[Code & 15]));
		}
	}
	return Encoded;
}
