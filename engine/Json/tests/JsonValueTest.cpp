/*
 * Checks how single JSON values convert to strings, numbers, booleans, arrays and objects, and
 * what they give when no conversion exists. Small helpers build one value of each kind, and tables
 * pair such values with the expected results. The As calls fall back to an empty or zero value,
 * whereas the TryGet calls also report whether the conversion worked, so the tests look at both.
 */
#include "JsonTestHelpers.h"

#include <gtest/gtest.h>

#include <limits>

using namespace JsonTest;

namespace
{
	// The helpers return the base pointer type so that values of different kinds can sit in one
	// table.
	TSharedPtr<FJsonValue> Number(double Value) { return MakeShared<FJsonValueNumber>(Value); }
	TSharedPtr<FJsonValue> String(const TCHAR* Value) { return MakeShared<FJsonValueString>(FString(Value)); }
	TSharedPtr<FJsonValue> Bool(bool Value) { return MakeShared<FJsonValueBoolean>(Value); }
	TSharedPtr<FJsonValue> Null() { return MakeShared<FJsonValueNull>(); }
	TSharedPtr<FJsonValue> EmptyArray() { return MakeShared<FJsonValueArray>(TArray<TSharedPtr<FJsonValue>>()); }
	TSharedPtr<FJsonValue> EmptyObject() { return MakeShared<FJsonValueObject>(MakeShared<FJsonObject>()); }
}

TEST(JsonValueTest, TryGetStringGivesTheEngineShortFormOfNumbers)
{
	// The short form keeps at most six decimals and uses no exponent: 123.4567891 loses its last
	// digit, 1e-7 becomes "0", and 1e21 is written out in full. Exact integers keep all their
	// digits. This is not the form the writers use, which print 17 significant digits.
	const struct
	{
		TSharedPtr<FJsonValue> Value;
		const TCHAR* Expected; // null: TryGetString fails and AsString is empty
	} Cases[] = {
		{ Number(5), TEXT("5") },
		{ Number(2.5), TEXT("2.5") },
		{ Number(0.1), TEXT("0.1") },
		{ Number(-20), TEXT("-20") },
		{ Number(123.4567891), TEXT("123.456789") },
		{ Number(1e-7), TEXT("0") },
		{ Number(1e21), TEXT("1000000000000000000000") },
		{ MakeShared<FJsonValueNumber>(FJsonExactInteger(std::numeric_limits<uint64>::max())), TEXT("18446744073709551615") },
		{ Parse(TEXT("-9223372036854775808")), TEXT("-9223372036854775808") },
		{ Bool(true), TEXT("true") },
		{ Bool(false), TEXT("false") },
		{ String(TEXT("as is")), TEXT("as is") },
		{ Null(), nullptr },
		{ EmptyArray(), nullptr },
		{ EmptyObject(), nullptr },
	};
	for (const auto& Case : Cases)
	{
		FString Text(TEXT("untouched"));
		// A null Expected stands for failure, so the result must be true exactly when a text is
		// given.
		EXPECT_EQ(Case.Value->TryGetString(Text), Case.Expected != nullptr);
		EXPECT_JSON_TEXT(Case.Value->AsString(), FString(Case.Expected ? Case.Expected : TEXT("")));
	}
}

TEST(JsonValueTest, AsNumberAndAsBoolConvertBetweenKinds)
{
	// The two columns are independent conversions, and a string can be true while its number is 0.
	// "12abc" is refused as a number yet true through its leading 12, and words such as "Yes" and
	// "on" count as true in any case shown here.
	const struct
	{
		TSharedPtr<FJsonValue> Value;
		double Number;
		bool bBool;
	} Cases[] = {
		{ Number(2.5), 2.5, true },
		{ Number(0), 0, false },
		{ Bool(true), 1, true },
		{ Bool(false), 0, false },
		{ String(TEXT("12.5")), 12.5, true }, // not a whole integer: Atoi reads 12
		{ String(TEXT("-3")), -3, true },
		{ String(TEXT("0")), 0, false },
		{ String(TEXT("12abc")), 0, true }, // not numeric, but Atoi reads 12
		{ String(TEXT("")), 0, false },
		{ String(TEXT("TRUE")), 0, true },
		{ String(TEXT("Yes")), 0, true },
		{ String(TEXT("on")), 0, true },
		{ String(TEXT("off")), 0, false },
		{ Null(), 0, false },
		{ EmptyArray(), 0, false },
		{ EmptyObject(), 0, false },
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(Case.Value->AsNumber(), Case.Number) << Utf8(Case.Value->AsString());
		EXPECT_EQ(Case.Value->AsBool(), Case.bBool) << Utf8(Case.Value->AsString());
	}
}

TEST(JsonValueTest, IntegerAccessorsRoundAndCheckTheRange)
{
	int32 Int32 = 0;
	uint32 UInt32 = 0;
	int64 Int64 = 0;
	uint64 UInt64 = 0;
	uint8 UInt8 = 0;

	// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3.
	EXPECT_TRUE(Number(2.5)->TryGetNumber(Int32));
	EXPECT_EQ(Int32, 3);
	EXPECT_TRUE(Number(-2.5)->TryGetNumber(Int32));
	EXPECT_EQ(Int32, -3);
	// The range applies to the rounded value: 2147483647.4 rounds down to the largest int32, while
	// 2147483647.5 rounds up to 2147483648 and is refused.
	EXPECT_TRUE(Number(2147483647.4)->TryGetNumber(Int32));
	EXPECT_EQ(Int32, 2147483647);
	EXPECT_FALSE(Number(2147483647.5)->TryGetNumber(Int32));
	EXPECT_TRUE(Number(3e9)->TryGetNumber(UInt32));
	EXPECT_EQ(UInt32, 3000000000u);
	EXPECT_FALSE(Number(-1)->TryGetNumber(UInt32));
	EXPECT_FALSE(Number(256)->TryGetNumber(UInt8));
	EXPECT_FALSE(Number(std::numeric_limits<double>::quiet_NaN())->TryGetNumber(Int64));
	// 2^63 is one more than the largest int64, whereas -2^63 in the next check is exactly the
	// smallest.
	EXPECT_FALSE(Number(9223372036854775808.0)->TryGetNumber(Int64));
	EXPECT_TRUE(Number(-9223372036854775808.0)->TryGetNumber(Int64));
	EXPECT_EQ(Int64, std::numeric_limits<int64>::min());
	EXPECT_TRUE(String(TEXT("12"))->TryGetNumber(Int32));
	EXPECT_EQ(Int32, 12);
	EXPECT_FALSE(String(TEXT("twelve"))->TryGetNumber(Int32));
	EXPECT_TRUE(Bool(true)->TryGetNumber(UInt8));
	EXPECT_EQ(UInt8, 1);
	// TryGetNumber refuses null, although AsNumber turns it into 0.
	EXPECT_FALSE(Null()->TryGetNumber(Int32));

	// Exact integers give their own value, without passing through a double.
	const TSharedPtr<FJsonValue> Largest = MakeShared<FJsonValueNumber>(FJsonExactInteger(std::numeric_limits<uint64>::max()));
	EXPECT_TRUE(Largest->TryGetNumber(UInt64));
	EXPECT_EQ(UInt64, std::numeric_limits<uint64>::max());
	EXPECT_FALSE(Largest->TryGetNumber(Int64));
	// 2^64 - 1 has no double of its own; the nearest is 2^64.
	EXPECT_EQ(Largest->AsNumber(), 18446744073709551616.0);
	const TSharedPtr<FJsonValue> Odd = MakeShared<FJsonValueNumber>(FJsonExactInteger(int64(9007199254740993)));
	EXPECT_TRUE(Odd->TryGetNumber(Int64));
	EXPECT_EQ(Int64, 9007199254740993);
	// 2^53 + 1 lies midway between two doubles and goes to the even one, 2^53, while the int64
	// above kept the exact value.
	EXPECT_EQ(Odd->AsNumber(), 9007199254740992.0);
	EXPECT_FALSE(MakeShared<FJsonValueNumber>(FJsonExactInteger(-1))->TryGetNumber(UInt64));

	float Float = 0;
	// A float target accepts the loss of precision: the double 0.1 is narrowed to the nearest
	// float and does not fail.
	EXPECT_TRUE(Number(0.1)->TryGetNumber(Float));
	EXPECT_EQ(Float, 0.1f);
}

TEST(JsonValueTest, KindAccessorsGiveEmptyValuesForOtherKinds)
{
	const TSharedPtr<FJsonValue> Text = String(TEXT("x"));
	EXPECT_TRUE(Text->AsArray().IsEmpty());
	EXPECT_FALSE(Text->AsObject().IsValid());
	const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
	const TSharedPtr<FJsonObject>* Object = nullptr;
	EXPECT_FALSE(Text->TryGetArray(Array));
	EXPECT_FALSE(Text->TryGetObject(Object));
	// Kept in locals so that the values outlive the pointers handed out by TryGetArray and
	// TryGetObject; the last of these is followed after the call.
	const TSharedPtr<FJsonValue> ArrayValue = EmptyArray();
	const TSharedPtr<FJsonValue> ObjectValue = EmptyObject();
	EXPECT_TRUE(ArrayValue->TryGetArray(Array));
	EXPECT_TRUE(ObjectValue->TryGetObject(Object));
	EXPECT_TRUE(Object->IsValid());

	EXPECT_TRUE(Null()->IsNull());
	// Zero is a value like any other; only the Null kind counts as null.
	EXPECT_FALSE(Number(0)->IsNull());
	EXPECT_EQ(Number(0)->Type, EJson::Number);
	EXPECT_EQ(Text->Type, EJson::String);
	EXPECT_EQ(Bool(false)->Type, EJson::Boolean);
	EXPECT_EQ(EmptyArray()->Type, EJson::Array);
	EXPECT_EQ(EmptyObject()->Type, EJson::Object);
	EXPECT_EQ(Null()->Type, EJson::Null);
}
