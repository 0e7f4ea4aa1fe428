/*
 * Checks hexadecimal colour parsing and the sRGB-to-linear conversion against fixed values.
 */
#include "Math/Color.h"

#include <gtest/gtest.h>

TEST(ColorTest, FromHexReadsTheThreeLengthsAndZeroesAnythingElse)
{
	struct FCase { const TCHAR* Text; FColor Expected; };
	// Three-digit text doubles each digit, so "8" becomes 0x88, or 136; eight digits put alpha
	// last.
	const FCase Cases[] = {
		{TEXT("#FF8000"), FColor(255, 128, 0, 255)},
		{TEXT("ff8000"), FColor(255, 128, 0, 255)},
		{TEXT("#f80"), FColor(255, 136, 0, 255)},
		{TEXT("11223344"), FColor(0x11, 0x22, 0x33, 0x44)},
		{TEXT("#zz0000"), FColor(0, 0, 0, 255)},   // not a digit: 0
		{TEXT("#12345"), FColor(0, 0, 0, 0)},
		{TEXT(""), FColor(0, 0, 0, 0)},
		{TEXT("#"), FColor(0, 0, 0, 0)},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FColor::FromHex(Case.Text), Case.Expected) << FString(Case.Text).ToUtf8();
	}
}

TEST(ColorTest, SRGBColoursBecomeLinearThroughTheTransferCurve)
{
	EXPECT_EQ(FLinearColor::FromSRGBColor(FColor(255, 0, 0, 255)), FLinearColor(1.0f, 0.0f, 0.0f, 1.0f));
	const FLinearColor Mid = FLinearColor::FromSRGBColor(FColor(128, 10, 0, 51));
	// 128 / 255 is about 0.502, and ((0.502 + 0.055) / 1.055) ^ 2.4 is about 0.216.
	EXPECT_NEAR(Mid.R, 0.2158605f, 1e-6f);
	EXPECT_NEAR(Mid.G, 10.0f / 255.0f / 12.92f, 1e-7f); // the linear toe of the curve
	// Alpha skips the curve: 51 / 255 is 0.2.
	EXPECT_FLOAT_EQ(Mid.A, 0.2f);
}
