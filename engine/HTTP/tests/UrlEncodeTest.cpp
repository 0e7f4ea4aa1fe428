#include "PlatformHttp.h"

#include <gtest/gtest.h>

TEST(UrlEncode, KeepsUnreservedAndEncodesEveryOtherUtf8Byte)
{
	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* Expected;
	};
	const FCase Cases[] = {
		{TEXT(""), TEXT("")},
		{TEXT("AZaz09-_.~"), TEXT("AZaz09-_.~")},
		{TEXT("a b+c&d=e/f?g"), TEXT("a%20b%2Bc%26d%3De%2Ff%3Fg")},
		{TEXT("%"), TEXT("%25")},
		// Multi-byte characters go byte by byte, upper-case digits.
		{TEXT("\u00e9"), TEXT("%C3%A9")},
		{TEXT("\u20ac"), TEXT("%E2%82%AC")},
		// A surrogate pair is one 4-byte sequence.
		{TEXT("\U0001F600"), TEXT("%F0%9F%98%80")},
		{TEXT("\r\n\t"), TEXT("%0D%0A%09")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FPlatformHttp::UrlEncode(Case.Text).ToUtf8(), FString(Case.Expected).ToUtf8());
	}
}
