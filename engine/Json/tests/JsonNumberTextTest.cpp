// Number text against the C library's printf over a large random sample: the
// writers' "%.17g", the short form of a number read as a string ("%f" with trailing
// zeros and point removed) and the digits of exact 64-bit integers.
#include "JsonTestHelpers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
	constexpr int32 SampleSize = 200000;

	std::string Printed(const char* Format, double Value)
	{
		// The longest text asked for is "%f" of the lowest double: a sign, 309 digits, the point
		// and six decimals, 317 characters and a terminator.
		char Text[400];
		std::snprintf(Text, sizeof(Text), Format, Value);
		return Text;
	}

	// Expected text for a number read as a string. 2.5 prints as "2.500000" and is cut to "2.5"; 5
	// prints as "5.000000", loses all its decimals and then the point too, giving "5"; 1e-7 prints
	// as "0.000000" and ends as "0".
	std::string ShortForm(double Value)
	{
		std::string Text = Printed("%f", Value);
		const size_t Dot = Text.find('.');
		// Infinities and NaNs print without a point and are returned whole.
		if (Dot == std::string::npos)
		{
			return Text;
		}
		size_t End = Text.size();
		while (End > Dot + 1 && Text[End - 1] == '0')
		{
			--End;
		}
		return Text.substr(0, End == Dot + 1 ? Dot : End);
	}

	// Doubles of every kind: random bit patterns (subnormals and huge exponents
	// included), values of everyday magnitude, whole numbers around 2^53 and 2^63,
	// short decimals, and the special values.
	std::vector<double> SampleDoubles()
	{
		// The fixed seed keeps the generator's sequence the same from run to run, so a mismatch
		// can be reproduced.
		std::mt19937_64 Random(53);
		std::vector<double> Values = { 0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 2.5, 1e-7, 5e-7, 4.9999995e-7, 0.0000005, 1e15, 1e16, 1e17,
			1e21, 1e22, 1e300, -1e300, std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
			std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), std::numeric_limits<double>::epsilon(),
			double(std::numeric_limits<float>::max()), double(0.1f), double(std::numeric_limits<float>::denorm_min()) };
		for (int64 Offset = -64; Offset <= 64; ++Offset)
		{
			Values.push_back(9007199254740992.0 + double(Offset));
			Values.push_back(-9007199254740992.0 + double(Offset));
			// Doubles from 2^63 upward are 2048 apart, so each positive offset lands on the next
			// representable value.
			Values.push_back(std::ldexp(1.0, 63) + double(Offset) * 2048.0);
		}
		// Both neighbours of every power of ten, where the digit count and the
		// choice between fixed and exponent form change.
		for (int32 Exponent = -310; Exponent <= 310; ++Exponent)
		{
			// The ends of the range leave the normal doubles on purpose: 1e-310 is subnormal, and
			// 1e309 overflows to infinity, whose neighbour towards zero is the largest finite
			// double.
			const double Power = std::pow(10.0, double(Exponent));
			for (const double Near : { Power, std::nextafter(Power, 0.0), std::nextafter(Power, HUGE_VAL), 5.0 * Power, 9.9999999999999995 * Power })
			{
				Values.push_back(Near);
				Values.push_back(-Near);
			}
		}
		std::uniform_real_distribution<double> Everyday(-1e6, 1e6);
		std::uniform_real_distribution<double> Exponents(-30.0, 30.0);
		std::uniform_int_distribution<int64> Cents(-100000000, 100000000);
		for (int32 I = 0; I < SampleSize; ++I)
		{
			// The six remainders share the sample equally, about 33,333 values each.
			switch (I % 6)
			{
			case 5: Values.push_back(std::pow(10.0, Exponents(Random))); break;
			case 0: Values.push_back(std::bit_cast<double>(Random())); break;
			// The mask keeps the sign and the 52 fraction bits and clears the exponent.
			case 1: Values.push_back(std::bit_cast<double>(Random() & 0x800FFFFFFFFFFFFFull)); break; // subnormal
			case 2: Values.push_back(Everyday(Random)); break;
			case 3: Values.push_back(double(Cents(Random)) / 100.0); break;
			// Scaling by up to 2^59 before truncating gives whole numbers from single digits to
			// about 5.8e23, on both sides of the 17-digit limit.
			default: Values.push_back(std::trunc(std::ldexp(Everyday(Random), int(Random() % 60)))); break;
			}
		}
		return Values;
	}
}

TEST(JsonNumberTextTest, WritersPrintEveryDoubleAsPrintfSeventeenDigits)
{
	const std::vector<double> Values = SampleDoubles();
	TArray<TSharedPtr<FJsonValue>> Numbers;
	std::string Expected = "[";
	for (const double Value : Values)
	{
		// Random bit patterns and overflowing powers bring in infinities and NaNs, for which JSON
		// has no number text.
		if (!std::isfinite(Value))
		{
			continue;
		}
		Numbers.Add(MakeShared<FJsonValueNumber>(Value));
		// The value has already been added when the count is read, so the first gets no comma and
		// each later one does.
		Expected += (Numbers.Num() > 1 ? "," : "") + Printed("%.17g", Value);
	}
	Expected += "]";
	const std::string Written = JsonTest::WriteCondensed(MakeShared<FJsonValueArray>(Numbers)).ToUtf8();
	ASSERT_EQ(Written.size(), Expected.size());
	// Compared as a plain condition, because EXPECT_EQ would print both texts, each several
	// megabytes long, on a failure.
	EXPECT_TRUE(Written == Expected);
}

TEST(JsonNumberTextTest, NumbersReadAsStringsTakeTheShortForm)
{
	int32 Mismatches = 0;
	for (const double Value : SampleDoubles())
	{
		FString Text;
		ASSERT_TRUE(FJsonValueNumber(Value).TryGetString(Text));
		const std::string Expected = ShortForm(Value);
		// Every mismatch is counted but only the first five are reported, so one wrong rule does
		// not flood the log. Infinities and NaNs are compared here as well.
		if (Text.ToUtf8() != Expected && ++Mismatches <= 5)
		{
			ADD_FAILURE() << Printed("%.17g", Value) << ": " << Text.ToUtf8() << " instead of " << Expected;
		}
	}
	EXPECT_EQ(Mismatches, 0);
}

TEST(JsonNumberTextTest, ExactIntegersPrintAllTheirDigits)
{
	std::mt19937_64 Random(64);
	std::vector<uint64> Magnitudes = { 0, 1, 9, 10, 99, 100, (uint64(1) << 53) - 1, uint64(1) << 53, (uint64(1) << 53) + 1,
		uint64(std::numeric_limits<int64>::max()), uint64(1) << 63, std::numeric_limits<uint64>::max() };
	for (int32 I = 0; I < SampleSize; ++I)
	{
		// Shifting by 0 to 63 bits spreads the magnitudes over all lengths; unshifted, nearly all
		// of them would have 18 to 20 digits.
		Magnitudes.push_back(Random() >> (Random() % 64));
	}
	for (const uint64 Magnitude : Magnitudes)
	{
		char Unsigned[32];
		std::snprintf(Unsigned, sizeof(Unsigned), "%" PRIu64, Magnitude);
		ASSERT_EQ(JsonTest::WriteCondensed(MakeShared<FJsonValueNumber>(FJsonExactInteger(Magnitude))).ToUtf8(), Unsigned);
		FString Short;
		ASSERT_TRUE(FJsonValueNumber(FJsonExactInteger(Magnitude)).TryGetString(Short));
		ASSERT_EQ(Short.ToUtf8(), Unsigned);
		// 2^63 is the largest magnitude whose negative fits in int64.
		if (Magnitude <= uint64(1) << 63)
		{
			// The subtraction is unsigned, where wrapping is defined: 2^63 becomes the lowest
			// int64, which negating a signed value could not reach without overflow.
			const int64 Negative = int64(0 - Magnitude);
			char Signed[32];
			std::snprintf(Signed, sizeof(Signed), "%" PRId64, Negative);
			ASSERT_EQ(JsonTest::WriteCondensed(MakeShared<FJsonValueNumber>(FJsonExactInteger(Negative))).ToUtf8(), Signed);
		}
	}
}
