/*
 * Checks the JSON reader from text to value tree: what it accepts, what it refuses, and which
 * values come out. Most tests go through Parse, which gives a null pointer for rejected text, so a
 * truth test on the result tells acceptance. Round trips through the writers compare condensed
 * text in place of walking two trees. The later tests press on limits: truncated documents,
 * nesting depth, broken UTF-8 and random edits, with one sample document shared by several of
 * them.
 */
#include "JsonTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace JsonTest;

namespace
{
	const TCHAR* const SampleDocument = TEXT(R"({
  "name": "Widget \"W\" \u00e9",
  "count": 12,
  "ratio": -0.5e-3,
  "tags": ["a", "b", [], {}],
  "child": {"flag": true, "none": null, "off": false},
  "list": [1, 2.5, -3E2]
})");

	FString Repeat(const TCHAR* Piece, int32 Count)
	{
		FString Result;
		for (int32 I = 0; I < Count; ++I)
		{
			Result += Piece;
		}
		return Result;
	}
}

TEST(JsonReaderTest, ReadsEveryKindAndWritesItBackUnchanged)
{
	const TSharedPtr<FJsonObject> Object = ParseObject(SampleDocument);
	ASSERT_TRUE(Object);
	EXPECT_JSON_TEXT(Object->GetStringField(TEXT("name")), FString(TEXT("Widget \"W\" \u00e9")));
	EXPECT_EQ(Object->GetNumberField(TEXT("ratio")), -0.0005);
	EXPECT_EQ(Object->GetArrayField(TEXT("list"))[2]->AsNumber(), -300);
	EXPECT_TRUE(Object->GetObjectField(TEXT("child"))->HasTypedField<EJson::Null>(TEXT("none")));

	// Both layouts read back into the same tree.
	const TSharedPtr<FJsonValue> Root = MakeShared<FJsonValueObject>(Object);
	const FString Condensed = WriteCondensed(Root);
	// The text shows the values, not the source spelling: é comes out unescaped, -3E2 becomes
	// -300, and -0.5e-3 gets the 17 significant digits of "%.17g".
	EXPECT_JSON_TEXT(Condensed, FString(TEXT(
		R"({"name":"Widget \"W\" é","count":12,"ratio":-0.00050000000000000001,"tags":["a","b",[],{}],)"
		R"("child":{"flag":true,"none":null,"off":false},"list":[1,2.5,-300]})")));
	// Equal condensed text after a trip through the pretty layout shows that the two layouts
	// differ in white space only.
	EXPECT_JSON_TEXT(WriteCondensed(Parse(WritePretty(Root))), Condensed);
	EXPECT_JSON_TEXT(WriteCondensed(Parse(Condensed)), Condensed);
}

TEST(JsonReaderTest, FieldNamesIgnoreCaseAndRepeatedNamesKeepTheLastValue)
{
	const TSharedPtr<FJsonObject> Object = ParseObject(TEXT(R"({"a": 1, "b": 2, "A": 3, "a": 4})"));
	ASSERT_TRUE(Object);
	// "a", "A" and "a" share one entry, so four fields in the text leave two. That entry keeps its
	// first place and ends with the value 4 and the last spelling, "a".
	ASSERT_EQ(Object->Values.Num(), 2);
	EXPECT_EQ(Object->GetNumberField(TEXT("A")), 4);
	EXPECT_JSON_TEXT(WriteCondensed(MakeShared<FJsonValueObject>(Object)), FString(TEXT(R"({"a":4,"b":2})")));
}

TEST(JsonReaderTest, EscapesDecodeToUtf16CodeUnits)
{
	// Expected results are lists of code units because some hold a zero or half a surrogate pair,
	// which a text comparison could blur.
	const struct
	{
		const TCHAR* Json;
		TArray<TCHAR> Units;
	} Cases[] = {
		{ TEXT(R"("\" \\ \/ \b \f \n \r \t")"), { u'"', u' ', u'\\', u' ', u'/', u' ', u'\b', u' ', u'\f', u' ', u'\n', u' ', u'\r', u' ', u'\t' } },
		{ TEXT(R"("\u00e9\u4E2D")"), { 0xE9, 0x4E2D } },
		{ TEXT(R"("\ud83d\ude00")"), { 0xD83D, 0xDE00 } },
		{ TEXT(R"("a\u0000b")"), { u'a', 0, u'b' } },
		// Lone surrogates are kept as they are, in any order.
		{ TEXT(R"("\udead")"), { 0xDEAD } },
		{ TEXT(R"("\ude00\ud83d")"), { 0xDE00, 0xD83D } },
		{ TEXT(R"("é中/")"), { 0xE9, 0x4E2D, u'/' } },
	};
	for (const auto& Case : Cases)
	{
		const TSharedPtr<FJsonValue> Value = Parse(Case.Json);
		ASSERT_TRUE(Value) << Utf8(Case.Json);
		const FString Text = Value->AsString();
		EXPECT_EQ(TArray<TCHAR>(*Text, Text.Len()), Case.Units) << Utf8(Case.Json);
	}
	// On the way out to UTF-8 the pair becomes one character and a lone unit "?".
	EXPECT_EQ(Parse(TEXT(R"("\ud83d\ude00|\udead")"))->AsString().ToUtf8(), "\xF0\x9F\x98\x80|?");
}

TEST(JsonReaderTest, IntegerLiteralsKeepTheirExactValue)
{
	uint64 Unsigned = 0;
	int64 Signed = 0;
	FJsonExactInteger Exact;

	const TSharedPtr<FJsonValue> Largest = Parse(TEXT("18446744073709551615"));
	ASSERT_TRUE(Largest->TryGetNumber(Unsigned));
	EXPECT_EQ(Unsigned, std::numeric_limits<uint64>::max());
	const TSharedPtr<FJsonValue> Smallest = Parse(TEXT("-9223372036854775808"));
	ASSERT_TRUE(Smallest->TryGetNumber(Signed));
	EXPECT_EQ(Signed, std::numeric_limits<int64>::min());
	// This is 2^53 + 1, which no double can hold; a detour through double would give
	// 9007199254740992.
	ASSERT_TRUE(Parse(TEXT("9007199254740993"))->TryGetNumber(Signed));
	EXPECT_EQ(Signed, 9007199254740993);
	EXPECT_JSON_TEXT(WriteCondensed(Parse(TEXT("[18446744073709551615,-9223372036854775808,9007199254740993]"))),
		FString(TEXT("[18446744073709551615,-9223372036854775808,9007199254740993]")));

	// Beyond 64 bits, with a fraction or exponent, or -0: only the double remains.
	for (const TCHAR* Literal : { TEXT("18446744073709551616"), TEXT("-9223372036854775809"), TEXT("1.0"), TEXT("1e2"), TEXT("-0") })
	{
		EXPECT_FALSE(Parse(Literal)->TryGetExactInteger(Exact)) << Utf8(Literal);
	}
	// Without an exact integer the nearest double is printed. 2^64 is a double but needs the
	// exponent form at 17 digits, -0 keeps its sign, 1E2 becomes 100, and 10^23 lies between two
	// doubles, the nearer of which prints as 9.9999999999999992e+22.
	EXPECT_JSON_TEXT(WriteCondensed(Parse(TEXT("[18446744073709551616,-0,1E2,100000000000000000000000]"))),
		FString(TEXT("[1.8446744073709552e+19,-0,100,9.9999999999999992e+22]")));
}

TEST(JsonReaderTest, NumbersReadToTheNearestDouble)
{
	// The cases include both ends of the range: a value just below the smallest normal double and
	// the largest finite one. Past the ends a literal is still accepted, giving an infinity of its
	// sign when too large and zero when too small.
	const struct
	{
		const TCHAR* Json;
		double Expected;
	} Cases[] = {
		{ TEXT("0.1"), 0.1 },
		{ TEXT("-1.5e+3"), -1500 },
		{ TEXT("2.2250738585072011e-308"), 2.2250738585072011e-308 },
		{ TEXT("1.7976931348623157e308"), 1.7976931348623157e308 },
		{ TEXT("1e400"), std::numeric_limits<double>::infinity() },
		{ TEXT("-1e400"), -std::numeric_limits<double>::infinity() },
		{ TEXT("1e-400"), 0.0 },
		{ TEXT("123e-10000000"), 0.0 },
	};
	for (const auto& Case : Cases)
	{
		const TSharedPtr<FJsonValue> Value = Parse(Case.Json);
		ASSERT_TRUE(Value) << Utf8(Case.Json);
		// Compared exactly, without tolerance, so a result one step away from the nearest double
		// fails.
		EXPECT_EQ(Value->AsNumber(), Case.Expected) << Utf8(Case.Json);
	}
}

TEST(JsonReaderTest, EachOverloadAcceptsOnlyItsKindOfRoot)
{
	// A second reference to the starting object, used to tell whether Deserialize replaced the
	// pointer or left it alone.
	const TSharedPtr<FJsonObject> KeptObject = MakeShared<FJsonObject>();
	TSharedPtr<FJsonObject> Object = KeptObject;
	const TSharedRef<TJsonReader<>> ArrayReader = TJsonReaderFactory<>::Create(TEXT("[1]"));
	EXPECT_FALSE(FJsonSerializer::Deserialize(ArrayReader, Object));
	// A root of the wrong kind must leave the caller's pointer as it was.
	EXPECT_EQ(Object, KeptObject);
	EXPECT_TRUE(ArrayReader->GetErrorMessage().Contains(TEXT("not an object")));
	EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TEXT(" {} ")), Object));
	EXPECT_NE(Object, KeptObject);

	TArray<TSharedPtr<FJsonValue>> Array;
	EXPECT_FALSE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TEXT("{}")), Array));
	EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TEXT("[1, \"2\"]")), Array));
	EXPECT_EQ(Array.Num(), 2);

	for (const TCHAR* Scalar : { TEXT("\"text\""), TEXT("-1"), TEXT("true"), TEXT("null") })
	{
		TSharedPtr<FJsonValue> Value;
		EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Scalar), Value)) << Utf8(Scalar);
		EXPECT_FALSE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Scalar), Object)) << Utf8(Scalar);
	}
}

TEST(JsonReaderTest, RejectsWhatTheGrammarForbids)
{
	// Broken structure, strings, numbers and words, then comments and characters that are not JSON
	// white space, such as a byte order mark, form feed and no-break space. In the last case the
	// escaped quote keeps the string open, so the text ends inside it.
	for (const TCHAR* Bad : {
		TEXT(""), TEXT("   "), TEXT("{"), TEXT("[1,]"), TEXT("{\"a\":1,}"), TEXT("[1 2]"), TEXT("{\"a\" 1}"),
		TEXT("{a:1}"), TEXT("{'a':1}"), TEXT("['a']"), TEXT("\"abc"), TEXT("\"a\\x\""), TEXT("\"\\u12\""), TEXT("\"\\u12G4\""),
		TEXT("01"), TEXT("-01"), TEXT("1."), TEXT(".5"), TEXT("+1"), TEXT("1e"), TEXT("1e+"), TEXT("-"), TEXT("0x10"),
		TEXT("NaN"), TEXT("Infinity"), TEXT("-Infinity"), TEXT("tru"), TEXT("True"), TEXT("nul"), TEXT("[1]x"), TEXT("{} {}"),
		TEXT("[1] // c"), TEXT("/* c */ 1"), TEXT("\"tab\there\""), TEXT("\xFEFF{}"), TEXT("\f1"), TEXT("\u00a01"), TEXT("[\"\\\"]") })
	{
		EXPECT_FALSE(Parse(Bad)) << Utf8(Bad);
	}
	// A raw zero character is not white space either.
	EXPECT_FALSE(Parse(FString(2, u"1\0")));
	// The counterpart to the rejected cases: space, tab, carriage return and line feed are allowed
	// around the root and between tokens.
	EXPECT_TRUE(Parse(TEXT(" \t\r\n[ 1 , {\"a\" : [ ] } ] \t\r\n")));
}

TEST(JsonReaderTest, ErrorMessageTellsWhereReadingStopped)
{
	const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(TEXT("{\n  \"a\": [1,\n  ]\n}"));
	TSharedPtr<FJsonValue> Value;
	EXPECT_FALSE(FJsonSerializer::Deserialize(Reader, Value));
	// The bracket after the trailing comma is the first wrong character. It follows two spaces on
	// the third line, so lines and columns both count from 1.
	EXPECT_TRUE(Reader->GetErrorMessage().Contains(TEXT("line 3, column 3"))) << Utf8(Reader->GetErrorMessage());
	EXPECT_FALSE(Value);
}

TEST(JsonReaderTest, EveryTruncationOfADocumentFails)
{
	const FString Document(SampleDocument);
	// Stops one short of the full length, since the whole document is valid. Each shorter prefix,
	// the empty one included, lacks the last brace.
	for (int32 Length = 0; Length < Document.Len(); ++Length)
	{
		EXPECT_FALSE(Parse(Document.Left(Length))) << Length;
	}
}

TEST(JsonReaderTest, NestingStopsAtTheBound)
{
	const int32 Depth = JsonMaxNestingDepth;
	EXPECT_TRUE(Parse(Repeat(TEXT("["), Depth) + Repeat(TEXT("]"), Depth)));
	EXPECT_FALSE(Parse(Repeat(TEXT("["), Depth + 1) + Repeat(TEXT("]"), Depth + 1)));
	// The inner {} is a level of its own: 511 wrappers and {} make 512 levels, which is the bound,
	// and one more wrapper makes 513.
	EXPECT_TRUE(Parse(Repeat(TEXT("{\"a\":"), Depth - 1) + TEXT("{}") + Repeat(TEXT("}"), Depth - 1)));
	EXPECT_FALSE(Parse(Repeat(TEXT("{\"a\":"), Depth) + TEXT("{}") + Repeat(TEXT("}"), Depth)));
	// Far deeper text, closed or not, fails as cleanly.
	EXPECT_FALSE(Parse(Repeat(TEXT("["), 10000) + Repeat(TEXT("]"), 10000)));
	// Each piece opens an array and an object, so this is 20000 levels with nothing closed.
	EXPECT_FALSE(Parse(Repeat(TEXT("[{\"\":"), 10000)));
}

TEST(JsonReaderTest, InvalidUtf8ArrivesAsReplacementCharacters)
{
	// Text reaches the reader as FString; the UTF-8 conversion puts "?" for every
	// byte that is not part of a valid sequence, which is text like any other.
	const TSharedPtr<FJsonValue> Inside = Parse(FString::FromUtf8("[\"a\xFF\xC3\x28z\"]"));
	ASSERT_TRUE(Inside);
	EXPECT_JSON_TEXT(Inside->AsArray()[0]->AsString(), FString(TEXT("a?") TEXT("?(z")));
	// Outside a string the "?" is no JSON token, so the same replacement now makes the text
	// invalid.
	EXPECT_FALSE(Parse(FString::FromUtf8("[\xFF]")));
	EXPECT_FALSE(Parse(FString::FromUtf8("\xEF\xBB{}")));
}

TEST(JsonReaderTest, RandomDamageNeverCrashes)
{
	// Characters replaced, removed and repeated at random: each text is either read
	// or rejected, and whatever is read writes back as JSON that reads again (unless
	// a number grew beyond a double's range, which prints as inf, as "%.17g" does).
	const FString Document(SampleDocument);
	const TCHAR Alphabet[] = u"{}[]\":,\\u0123456789.eE+-truefalsnl \n\x1F\xD800\xDC00";
	// A fixed seed makes mt19937 repeat the same sequence, so a failing text turns up again on the
	// next run.
	std::mt19937 Random(20240601);
	int32 Accepted = 0;
	for (int32 Round = 0; Round < 5000; ++Round)
	{
		FString Text = Document;
		const int32 Edits = 1 + int32(Random() % 4);
		// Removals can shorten the text, and the remainder taken by its length below needs a
		// length above zero.
		for (int32 Edit = 0; Edit < Edits && Text.Len() > 0; ++Edit)
		{
			const int32 At = int32(Random() % uint32(Text.Len()));
			switch (Random() % 3)
			{
			// The array count includes the literal's closing zero; taking off one keeps it from
			// being picked.
			case 0: Text[At] = Alphabet[Random() % (UE_ARRAY_COUNT(Alphabet) - 1)]; break;
			case 1: Text = Text.Left(At) + Text.Mid(At + 1); break;
			// Doubles a run of up to 8 characters: with "abcd", At 1 and a run of 2, the parts
			// "a", "bc" and "bcd" join to "abcbcd".
			default: Text = Text.Left(At) + Text.Mid(At, 1 + int32(Random() % 8)) + Text.Mid(At); break;
			}
		}
		if (const TSharedPtr<FJsonValue> Value = Parse(Text))
		{
			++Accepted;
			const FString Written = WriteCondensed(Value);
			if (!Written.Contains(TEXT("inf")))
			{
				EXPECT_TRUE(Parse(Written)) << Utf8(Text);
			}
		}
	}
	// If every damaged text were rejected, the write-back check above would never have run.
	EXPECT_GT(Accepted, 0);
}
