/*
 * Checks the exact text the writers produce, in the pretty and the condensed layout, and what
 * happens to the target string when writing fails. Most tests build a value tree with the small
 * helpers below, serialize it through JsonTest and compare the result case-sensitively with a
 * literal. Others drive a TJsonWriter token by token, where the order of calls matters: scopes
 * must be closed in reverse order, and the text reaches the target only on a successful Close().
 * The last test covers the nesting bound, including an object that contains itself.
 */
#include "JsonTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace JsonTest;

namespace
{
	// Takes a double, so a float argument is widened and an integer beyond 2^53 may be rounded
	// before the writer sees it. Exact below is for integers that must keep all their digits.
	TSharedPtr<FJsonValue> Number(double Value) { return MakeShared<FJsonValueNumber>(Value); }
	TSharedPtr<FJsonValue> String(const TCHAR* Value) { return MakeShared<FJsonValueString>(FString(Value)); }
	TSharedPtr<FJsonValue> Bool(bool Value) { return MakeShared<FJsonValueBoolean>(Value); }
	TSharedPtr<FJsonValue> Null() { return MakeShared<FJsonValueNull>(); }
	TSharedPtr<FJsonValue> Array(const TArray<TSharedPtr<FJsonValue>>& Elements) { return MakeShared<FJsonValueArray>(Elements); }
	TSharedPtr<FJsonValue> Object(const TSharedPtr<FJsonObject>& Fields) { return MakeShared<FJsonValueObject>(Fields); }
	TSharedPtr<FJsonValue> Exact(FJsonExactInteger Value) { return MakeShared<FJsonValueNumber>(Value); }

	// Sets the fields in the order given, and the expected texts depend on them being written in
	// that order. The values may be null pointers.
	TSharedPtr<FJsonObject> Fields(std::initializer_list<std::pair<const TCHAR*, TSharedPtr<FJsonValue>>> Pairs)
	{
		TSharedPtr<FJsonObject> Result = MakeShared<FJsonObject>();
		for (const auto& [Name, Value] : Pairs)
		{
			Result->SetField(Name, Value);
		}
		return Result;
	}

	// Pretty comes before condensed in the arguments and in the case tables; both are plain
	// strings, so swapping them would compile.
	void ExpectBothLayouts(const TSharedPtr<FJsonValue>& Value, const FString& Pretty, const FString& Condensed)
	{
		EXPECT_JSON_TEXT(WritePretty(Value), Pretty);
		EXPECT_JSON_TEXT(WriteCondensed(Value), Condensed);
	}
}

TEST(JsonWriterTest, DocumentOfEveryKindInBothLayouts)
{
	// The "mixed" array puts scalars before and after strings, objects and arrays, because the
	// layout of an element depends on the token written before it.
	const TSharedPtr<FJsonObject> Root = Fields({
		{ TEXT("name"), String(TEXT("Widget")) },
		{ TEXT("count"), Number(5) },
		{ TEXT("ratio"), Number(0.1) },
		{ TEXT("ratioFloat"), Number(0.1f) },
		{ TEXT("enabled"), Bool(true) },
		{ TEXT("nothing"), Null() },
		{ TEXT("nested"), Object(Fields({
			{ TEXT("inner"), Object(Fields({ { TEXT("deep"), Number(-7) } })) },
			{ TEXT("empty"), Object(MakeShared<FJsonObject>()) } })) },
		{ TEXT("emptyObject"), Object(MakeShared<FJsonObject>()) },
		{ TEXT("numbers"), Array({ Number(1), Number(2), Number(3) }) },
		{ TEXT("mixed"), Array({ Number(1), String(TEXT("two")), Number(3), Bool(true), Null(),
			Object(Fields({ { TEXT("k"), String(TEXT("v")) } })), Array({}), Array({ Number(4), Number(5) }), Bool(false) }) },
		{ TEXT("emptyArray"), Array({}) },
	});

	// In "mixed", 1 follows the bracket on the same line and "two" starts a new one. 3 comes after
	// a string, so it starts a line too, while true and null follow scalars and stay beside it.
	// The last false comes after an array and takes a new line, but being a scalar it keeps the
	// closing bracket on that line. An empty object still puts its closing brace on its own line;
	// an empty array stays "[]".
	ExpectBothLayouts(Object(Root),
		TEXT("{\r\n")
		TEXT("\t\"name\": \"Widget\",\r\n")
		TEXT("\t\"count\": 5,\r\n")
		TEXT("\t\"ratio\": 0.10000000000000001,\r\n")
		TEXT("\t\"ratioFloat\": 0.10000000149011612,\r\n")
		TEXT("\t\"enabled\": true,\r\n")
		TEXT("\t\"nothing\": null,\r\n")
		TEXT("\t\"nested\":\r\n")
		TEXT("\t{\r\n")
		TEXT("\t\t\"inner\":\r\n")
		TEXT("\t\t{\r\n")
		TEXT("\t\t\t\"deep\": -7\r\n")
		TEXT("\t\t},\r\n")
		TEXT("\t\t\"empty\":\r\n")
		TEXT("\t\t{\r\n")
		TEXT("\t\t}\r\n")
		TEXT("\t},\r\n")
		TEXT("\t\"emptyObject\":\r\n")
		TEXT("\t{\r\n")
		TEXT("\t},\r\n")
		TEXT("\t\"numbers\": [ 1, 2, 3 ],\r\n")
		TEXT("\t\"mixed\": [ 1,\r\n")
		TEXT("\t\t\"two\",\r\n")
		TEXT("\t\t3, true, null,\r\n")
		TEXT("\t\t{\r\n")
		TEXT("\t\t\t\"k\": \"v\"\r\n")
		TEXT("\t\t},\r\n")
		TEXT("\t\t[],\r\n")
		TEXT("\t\t[ 4, 5 ],\r\n")
		TEXT("\t\tfalse ],\r\n")
		TEXT("\t\"emptyArray\": []\r\n")
		TEXT("}"),
		TEXT("{\"name\":\"Widget\",\"count\":5,\"ratio\":0.10000000000000001,\"ratioFloat\":0.10000000149011612,")
		TEXT("\"enabled\":true,\"nothing\":null,\"nested\":{\"inner\":{\"deep\":-7},\"empty\":{}},\"emptyObject\":{},")
		TEXT("\"numbers\":[1,2,3],\"mixed\":[1,\"two\",3,true,null,{\"k\":\"v\"},[],[4,5],false],\"emptyArray\":[]}"));
}

TEST(JsonWriterTest, RootsOfEachKind)
{
	// The root has no separator, line break or indentation before it, so a scalar root reads the
	// same in both layouts. The array ending in 1 closes on the same line, and the ones ending in
	// a string, object or array close on a new one.
	const struct
	{
		TSharedPtr<FJsonValue> Value;
		const TCHAR* Pretty;
		const TCHAR* Condensed;
	} Cases[] = {
		{ Object(MakeShared<FJsonObject>()), TEXT("{\r\n}"), TEXT("{}") },
		{ Array({}), TEXT("[]"), TEXT("[]") },
		{ Array({ Number(1), Number(2), Number(3) }), TEXT("[ 1, 2, 3 ]"), TEXT("[1,2,3]") },
		{ Array({ String(TEXT("a")), Number(1) }), TEXT("[\r\n\t\"a\",\r\n\t1 ]"), TEXT("[\"a\",1]") },
		{ Array({ Object(Fields({ { TEXT("a"), Number(1) } })), Array({ String(TEXT("b")) }) }),
			TEXT("[\r\n\t{\r\n\t\t\"a\": 1\r\n\t},\r\n\t[\r\n\t\t\"b\"\r\n\t]\r\n]"), TEXT("[{\"a\":1},[\"b\"]]") },
		{ Object(Fields({ { TEXT("list"), Array({ String(TEXT("x")), Object(MakeShared<FJsonObject>()) }) } })),
			TEXT("{\r\n\t\"list\": [\r\n\t\t\"x\",\r\n\t\t{\r\n\t\t}\r\n\t]\r\n}"), TEXT("{\"list\":[\"x\",{}]}") },
		{ String(TEXT("alone")), TEXT("\"alone\""), TEXT("\"alone\"") },
		{ Number(2.5), TEXT("2.5"), TEXT("2.5") },
		{ Null(), TEXT("null"), TEXT("null") },
	};
	for (const auto& Case : Cases)
	{
		ExpectBothLayouts(Case.Value, Case.Pretty, Case.Condensed);
	}
}

TEST(JsonWriterTest, StringsEscapeOnlyQuotesBackslashesAndControlCharacters)
{
	// Every short escape, \u for the other control characters, and everything else
	// (DEL, the slash, Latin, CJK, a character outside the BMP) as it is.
	const TCHAR Text[] = { u'\b', u'\t', u'\n', u'\f', u'\r', u'"', u'\\', 0x01, 0x1F, 0x7F, u'/', 0xE9, 0x4E2D, 0xD83D, 0xDE00, 0 };
	// The key holds quotes, a slash and a backslash, since identifiers go through the same
	// escaping as values. The text ends at the zero that closes the array.
	const TSharedPtr<FJsonObject> Root = Fields({ { TEXT("key \"q\"/\\"), String(Text) } });
	// The first nine units are spelled out as escapes. The six from index 9 on, DEL to the second
	// half of the surrogate pair, are copied from the input because they must come out unchanged.
	const FString Escaped = FString(TEXT("\"\\b\\t\\n\\f\\r\\\"\\\\\\u0001\\u001f")) + FString(6, Text + 9) + TEXT("\"");
	ExpectBothLayouts(Object(Root),
		FString(TEXT("{\r\n\t\"key \\\"q\\\"/\\\\\": ")) + Escaped + TEXT("\r\n}"),
		FString(TEXT("{\"key \\\"q\\\"/\\\\\":")) + Escaped + TEXT("}"));
	// A zero character inside a string is a control character too.
	EXPECT_JSON_TEXT(WriteCondensed(MakeShared<FJsonValueString>(FString(3, u"a\0b"))), FString(TEXT("\"a\\u0000b\"")));
}

TEST(JsonWriterTest, EscapesAreFoundAtEveryPlaceInLongAndShortStrings)
{
	// Plain characters are copied in runs, several at a time: a character that needs
	// an escape must be found wherever it stands, and characters just beside the
	// escaped ranges (space, DEL, and units whose top bit is set) must not be escaped.
	struct FCase
	{
		TCHAR Char;
		const TCHAR* Written;
	};
	// 0x801F has the low byte of a control character, so a search that looked at bytes or dropped
	// the top bit would escape it by mistake.
	const FCase Cases[] = { { u'"', TEXT("\\\"") }, { u'\\', TEXT("\\\\") }, { u'\n', TEXT("\\n") }, { 0x01, TEXT("\\u0001") },
		{ 0x1F, TEXT("\\u001f") }, { 0x00, TEXT("\\u0000") }, { u' ', TEXT(" ") }, { 0x7F, TEXT("\x7F") }, { 0x8000, TEXT("\x8000") },
		{ 0xFFFF, TEXT("\xFFFF") }, { 0x801F, TEXT("\x801F") } };
	for (const FCase& Case : Cases)
	{
		// Lengths 1 to 40 with every position give 820 strings for each character, covering short
		// strings, full runs and the leftovers behind them.
		for (int32 Length = 1; Length <= 40; ++Length)
		{
			for (int32 Position = 0; Position < Length; ++Position)
			{
				FString Text = FString::ChrN(Length, u'a');
				Text[Position] = Case.Char;
				// For a quote at position 1 of 3 the expected text is "a\"a" with its outer
				// quotes: one plain character before, the escape, and Length - Position - 1 = 1
				// after.
				const FString Expected = FString(TEXT("\"")) + FString::ChrN(Position, u'a') + Case.Written + FString::ChrN(Length - Position - 1, u'a') + TEXT("\"");
				const FString Written = WriteCondensed(MakeShared<FJsonValueString>(Text));
				ASSERT_TRUE(Written.Equals(Expected, ESearchCase::CaseSensitive)) << "character " << int32(Case.Char) << " at " << Position << " of " << Length;
			}
		}
	}
}

TEST(JsonWriterTest, NumbersPrintWithSeventeenSignificantDigitsAndExactIntegersWithAllDigits)
{
	// "%.17g" changes to exponent form below 1e-4 and from 1e17 up: 9007199254740992 has 16 digits
	// and stays whole, while 123456789012345678 has 18 and becomes 1.2345678901234568e+17.
	// 9007199254740993 is 2^53 + 1, which a double cannot hold, so it prints as 2^53. The int64
	// and uint64 limits go through Exact and lose nothing.
	const struct
	{
		TSharedPtr<FJsonValue> Value;
		const TCHAR* Text;
	} Cases[] = {
		{ Number(0.1), TEXT("0.10000000000000001") },
		{ Number(0.1f), TEXT("0.10000000149011612") },
		{ Number(5), TEXT("5") },
		{ Number(-7), TEXT("-7") },
		{ Number(-0.0), TEXT("-0") },
		{ Number(1.5), TEXT("1.5") },
		{ Number(1e-7), TEXT("9.9999999999999995e-08") },
		{ Number(1e21), TEXT("1e+21") },
		{ Number(9007199254740992.0), TEXT("9007199254740992") },
		{ Number(double(int64(9007199254740993))), TEXT("9007199254740992") },
		{ Number(123456789012345678.0), TEXT("1.2345678901234568e+17") },
		{ Number(5e-324), TEXT("4.9406564584124654e-324") },
		{ Number(std::numeric_limits<double>::infinity()), TEXT("inf") },
		{ Exact(FJsonExactInteger(std::numeric_limits<int64>::max())), TEXT("9223372036854775807") },
		{ Exact(FJsonExactInteger(std::numeric_limits<int64>::min())), TEXT("-9223372036854775808") },
		{ Exact(FJsonExactInteger(std::numeric_limits<uint64>::max())), TEXT("18446744073709551615") },
		{ Exact(FJsonExactInteger(0)), TEXT("0") },
		{ Bool(true), TEXT("true") },
		{ Bool(false), TEXT("false") },
	};
	for (const auto& Case : Cases)
	{
		EXPECT_JSON_TEXT(WriteCondensed(Case.Value), FString(Case.Text));
	}
}

TEST(JsonWriterTest, TokenInterfaceWritesTheSameLayout)
{
	FString Text;
	// The default policy is the pretty one. Text stays empty until Close() succeeds.
	const TSharedRef<TJsonWriter<>> Writer = TJsonWriterFactory<>::Create(&Text);
	Writer->WriteObjectStart();
	Writer->WriteValue(TEXT("int"), 42);
	// Integers are written from their exact digits and never pass through a double, which would
	// round this one to 2^64.
	Writer->WriteValue(TEXT("big"), uint64(18446744073709551615ull));
	// A float is widened to double before printing, which is why 0.1f shows as
	// 0.10000000149011612.
	Writer->WriteValue(TEXT("float"), 0.1f);
	// Literal text and the FString on the next line take different overloads but must both come
	// out as quoted strings.
	Writer->WriteValue(TEXT("text"), TEXT("t"));
	Writer->WriteValue(TEXT("string"), FString(TEXT("s")));
	Writer->WriteNull(TEXT("none"));
	Writer->WriteArrayStart(TEXT("list"));
	// Inside an array the calls take no identifier; passing one would mark the writer as misused.
	Writer->WriteValue(true);
	Writer->WriteNull();
	Writer->WriteObjectStart();
	Writer->WriteObjectEnd();
	Writer->WriteArrayEnd();
	Writer->WriteObjectStart(TEXT("object"));
	Writer->WriteObjectEnd();
	Writer->WriteObjectEnd();
	ASSERT_TRUE(Writer->Close());
	EXPECT_JSON_TEXT(Text, FString(
		TEXT("{\r\n\t\"int\": 42,\r\n\t\"big\": 18446744073709551615,\r\n\t\"float\": 0.10000000149011612,\r\n")
		TEXT("\t\"text\": \"t\",\r\n\t\"string\": \"s\",\r\n\t\"none\": null,\r\n")
		TEXT("\t\"list\": [ true, null,\r\n\t\t{\r\n\t\t}\r\n\t],\r\n\t\"object\":\r\n\t{\r\n\t}\r\n}")));
}

TEST(JsonWriterTest, ClosingReplacesTheTargetOnlyForOneCompleteValue)
{
	using FWriter = TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>;
	// The first two cases fail in Close() itself, since nothing was written or a scope is still
	// open. The others set the misuse flag, which is never cleared, so the correct end calls that
	// follow in some of them cannot rescue the text.
	const struct
	{
		const char* Name;
		std::function<void(FWriter&)> Write;
	} Misuses[] = {
		{ "nothing written", [](FWriter&) {} },
		{ "object left open", [](FWriter& W) { W.WriteObjectStart(); } },
		{ "field outside an object", [](FWriter& W) { W.WriteArrayStart(); W.WriteValue(TEXT("k"), 1); W.WriteArrayEnd(); } },
		{ "element inside an object", [](FWriter& W) { W.WriteObjectStart(); W.WriteValue(1); W.WriteObjectEnd(); } },
		{ "identifier at the root", [](FWriter& W) { W.WriteValue(TEXT("k"), 1); } },
		{ "mismatched end", [](FWriter& W) { W.WriteObjectStart(); W.WriteArrayEnd(); W.WriteObjectEnd(); } },
		{ "end without start", [](FWriter& W) { W.WriteArrayEnd(); } },
		{ "two roots", [](FWriter& W) { W.WriteValue(1); W.WriteValue(2); } },
	};
	for (const auto& Misuse : Misuses)
	{
		// Starting from a non-empty target shows that a failed Close() leaves it alone, which an
		// empty one could not tell apart from being cleared.
		FString Text(TEXT("before"));
		const TSharedRef<FWriter> Writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text);
		Misuse.Write(*Writer);
		EXPECT_FALSE(Writer->Close()) << Misuse.Name;
		EXPECT_JSON_TEXT(Text, FString(TEXT("before")));
	}

	// The old text is longer than the new one, so any tail left behind would show up in the
	// comparison.
	FString Text(TEXT("old text that is longer"));
	const TSharedRef<FWriter> Writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text);
	Writer->WriteArrayStart();
	Writer->WriteArrayEnd();
	EXPECT_TRUE(Writer->Close());
	EXPECT_JSON_TEXT(Text, FString(TEXT("[]")));
}

TEST(JsonWriterTest, InitialIndentLevelShiftsEveryLine)
{
	FString Text;
	// The level of 1 is added to every line break but not to the opening brace, which is written
	// where the text starts. The field therefore has two tabs, the element three and the closing
	// brace one.
	FJsonSerializer::Serialize(Fields({ { TEXT("a"), Array({ String(TEXT("b")) }) } }).ToSharedRef(),
		TJsonWriterFactory<>::Create(&Text, 1));
	EXPECT_JSON_TEXT(Text, FString(TEXT("{\r\n\t\t\"a\": [\r\n\t\t\t\"b\"\r\n\t\t]\r\n\t}")));
}

TEST(JsonWriterTest, SerializeWritesFieldsIntoAnOpenObjectAndNullsForMissingValues)
{
	FString Text;
	const TSharedRef<TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>> Writer =
		TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text);
	Writer->WriteObjectStart();
	// The last argument, false, keeps the writer open: the object around the field is still
	// unfinished, and the test ends and closes it itself.
	EXPECT_TRUE(FJsonSerializer::Serialize(Number(1), TEXT("first"), Writer, false));
	// Two kinds of missing value are covered, a null pointer as an element and an object value
	// that holds no object. Each is written as null, so the array keeps its length and positions.
	EXPECT_TRUE(FJsonSerializer::Serialize(Array({ nullptr, Object(nullptr) }), TEXT("holes"), Writer, false));
	Writer->WriteObjectEnd();
	EXPECT_TRUE(Writer->Close());
	EXPECT_JSON_TEXT(Text, FString(TEXT("{\"first\":1,\"holes\":[null,null]}")));
}

TEST(JsonWriterTest, TreesDeeperThanTheBoundFailAndLeaveTheTextUntouched)
{
	// Builds arrays inside one another from the innermost out: depth 1 is [] and depth 3 is
	// [[[]]].
	const auto Nest = [](int32 Depth)
	{
		TSharedPtr<FJsonValue> Value = Array({});
		for (int32 Level = 1; Level < Depth; ++Level)
		{
			Value = Array({ Value });
		}
		return Value;
	};
	// Each level adds one opening and one closing bracket in the condensed layout, so the deepest
	// tree allowed, 512 levels, writes 1024 characters.
	EXPECT_EQ(WriteCondensed(Nest(JsonMaxNestingDepth)).Len(), 2 * JsonMaxNestingDepth);
	// One level more fails, and the helper's string, empty at the start, stays empty.
	EXPECT_TRUE(WriteCondensed(Nest(JsonMaxNestingDepth + 1)).IsEmpty());

	// An object that contains itself.
	const TSharedPtr<FJsonObject> Loop = MakeShared<FJsonObject>();
	Loop->SetObjectField(TEXT("self"), Loop);
	FString Text(TEXT("unchanged"));
	// Such a tree has no end, so only the nesting bound stops the writer.
	EXPECT_FALSE(FJsonSerializer::Serialize(Loop.ToSharedRef(), TJsonWriterFactory<>::Create(&Text)));
	EXPECT_JSON_TEXT(Text, FString(TEXT("unchanged")));
	Loop->Values.Empty(); // breaks the reference cycle
}
