/*
 * Reads small JSON texts into reflected structs with FJsonPropertyReader and checks what each kind
 * of member makes of them. The result of a read and the stored values are checked apart, because a
 * read can succeed without changing a member, as with null, or fail after earlier members were
 * set. Several tests run many reads on one struct, so a later expectation often rests on what an
 * earlier read left behind. Tests on objects also check class, owner and identity, and the last
 * one fixes how deep nesting may go.
 */
#include "ConverterTestHelpers.h"
#include "JsonTestTypes.h"

#include <cmath>
#include <functional>
#include <limits>

using ConverterTest::ParseObject;
using ConverterTest::Read;

namespace
{
	struct FNumberCase
	{
		const TCHAR* Json;
		// Being a std::function, this accepts the generic lambdas of the tables below; their auto&
		// parameter becomes a const reference to the numbers just read.
		std::function<bool(const FJsonTestNumbers&)> Check;
	};

	// One read per case into fresh numbers whose I32 is 99 and F is 0.5 beforehand.
	void ExpectNumberReads(std::initializer_list<FNumberCase> Cases)
	{
		for (const FNumberCase& Case : Cases)
		{
			FJsonTestNumbers Numbers;
			// These starting values tell a member that was left alone from one that was written as
			// 0.
			Numbers.I32 = 99;
			Numbers.F = 0.5f;
			EXPECT_TRUE(Read(Case.Json, Numbers)) << FString(Case.Json).ToUtf8();
			EXPECT_TRUE(Case.Check(Numbers)) << FString(Case.Json).ToUtf8();
		}
	}
}

TEST(JsonPropertyReaderTest, NumbersComeFromStringsNumbersAndBooleans)
{
	// A string gives the number at its start, so "12abc" is 12 and "abc" is 0. Fractions are cut
	// toward zero, which makes -3.9 a -3 and not a -4. Null and an empty array count as nothing to
	// read: the call succeeds and the member stays at 99 or 0.5.
	ExpectNumberReads({
		{TEXT("{\"I32\":\"12abc\"}"), [](auto& N) { return N.I32 == 12; }},
		{TEXT("{\"I32\":\"  -5\"}"), [](auto& N) { return N.I32 == -5; }},
		{TEXT("{\"I32\":\"abc\"}"), [](auto& N) { return N.I32 == 0; }},
		{TEXT("{\"I32\":3.9}"), [](auto& N) { return N.I32 == 3; }},
		{TEXT("{\"I32\":-3.9}"), [](auto& N) { return N.I32 == -3; }},
		{TEXT("{\"I32\":true}"), [](auto& N) { return N.I32 == 1; }},
		{TEXT("{\"I32\":[7,8]}"), [](auto& N) { return N.I32 == 7; }},       // a plain member takes the first entry
		{TEXT("{\"I32\":[]}"), [](auto& N) { return N.I32 == 99; }},
		{TEXT("{\"I32\":null}"), [](auto& N) { return N.I32 == 99; }},
		{TEXT("{\"I32\":[null]}"), [](auto& N) { return N.I32 == 99; }},
		{TEXT("{\"i32\":4}"), [](auto& N) { return N.I32 == 4; }},           // keys ignore case
		{TEXT("{\"F\":\"2.5\"}"), [](auto& N) { return N.F == 2.5f; }},
		{TEXT("{\"F\":false}"), [](auto& N) { return N.F == 0.0f; }},
		{TEXT("{\"F\":null}"), [](auto& N) { return N.F == 0.5f; }},
		{TEXT("{\"bFlag\":\"true\"}"), [](auto& N) { return N.bFlag; }},
		{TEXT("{\"bFlag\":2}"), [](auto& N) { return N.bFlag; }},
		{TEXT("{\"bFlag\":\"no\"}"), [](auto& N) { return !N.bFlag; }},
	});
}

// Integer literals are read digit for digit; everything else is clamped to the
// 64-bit range of the member's signedness before the member keeps its low bits.
TEST(JsonPropertyReaderTest, IntegersAreExactAndOutOfRangeValuesAreDefined)
{
	// 9007199254740993 is 2^53 + 1, which a double cannot hold, so it shows that literals do not
	// pass through one. Narrow members keep the low bits: 257 is 0x101 and leaves 1 in eight bits,
	// while -129 ends in 0x7F and leaves 127. The same rule gives -1 for 1e30 in I32, because the
	// low half of MAX_int64 is all ones.
	ExpectNumberReads({
		{TEXT("{\"I64\":9223372036854775807,\"U64\":18446744073709551615}"), [](auto& N) { return N.I64 == MAX_int64 && N.U64 == MAX_uint64; }},
		{TEXT("{\"I64\":-9223372036854775808}"), [](auto& N) { return N.I64 == MIN_int64; }},
		{TEXT("{\"I64\":9007199254740993}"), [](auto& N) { return N.I64 == (int64(1) << 53) + 1; }},
		{TEXT("{\"I64\":18446744073709551615}"), [](auto& N) { return N.I64 == MAX_int64; }},
		{TEXT("{\"I64\":1e30,\"U64\":1e30}"), [](auto& N) { return N.I64 == MAX_int64 && N.U64 == MAX_uint64; }},
		{TEXT("{\"I64\":-1e30}"), [](auto& N) { return N.I64 == MIN_int64; }},
		{TEXT("{\"U64\":\"18446744073709551615\",\"I64\":\"-9223372036854775808\"}"), [](auto& N) { return N.U64 == MAX_uint64 && N.I64 == MIN_int64; }},
		{TEXT("{\"U64\":\"99999999999999999999\",\"I64\":\"99999999999999999999\"}"), [](auto& N) { return N.U64 == MAX_uint64 && N.I64 == MAX_int64; }},
		{TEXT("{\"U64\":-1}"), [](auto& N) { return N.U64 == MAX_uint64; }},
		{TEXT("{\"I32\":1e30}"), [](auto& N) { return N.I32 == -1; }},    // MAX_int64's low 32 bits
		{TEXT("{\"U8\":257,\"I8\":-129}"), [](auto& N) { return N.U8 == 1 && N.I8 == 127; }},
	});

	// A NaN can only come from a value built in code; it reads as 0.
	FJsonTestNumbers Numbers;
	// Starting from 5 shows that the 0 expected below was really written.
	Numbers.I64 = 5;
	TMap<FString, TSharedPtr<FJsonValue>> Fields;
	Fields.Add(TEXT("I64"), MakeShared<FJsonValueNumber>(std::numeric_limits<double>::quiet_NaN()));
	EXPECT_TRUE(FJsonPropertyReader(EJsonKeyStyle::AuthoredName).JsonFieldsToStruct(Fields, FJsonTestNumbers::StaticStruct(), &Numbers, FJsonTestNumbers::StaticStruct(), &Numbers, 0, 0));
	EXPECT_EQ(Numbers.I64, 0);
}

TEST(JsonPropertyReaderTest, BitfieldMembersChangeOnlyTheirOwnBit)
{
	FJsonTestNumbers Numbers;
	// The neighbouring bit is set first so that a write which clears more than its own bit is
	// noticed. The second read tries the opposite, clearing one bit while the other has to stay
	// set.
	Numbers.bOtherBit = 1;
	EXPECT_TRUE(Read(TEXT("{\"bBit\":true}"), Numbers));
	EXPECT_EQ(Numbers.bBit, 1);
	EXPECT_EQ(Numbers.bOtherBit, 1);
	EXPECT_TRUE(Read(TEXT("{\"bOtherBit\":false}"), Numbers));
	EXPECT_EQ(Numbers.bBit, 1);
	EXPECT_EQ(Numbers.bOtherBit, 0);
}

TEST(JsonPropertyReaderTest, EnumsReadNamesAndNumbers)
{
	FJsonTestNumbers Numbers;
	// Enumerator names match in any case, and a name may carry its enum's name in front.
	EXPECT_TRUE(Read(TEXT("{\"Kind\":\"beta\",\"Legacy\":\"EJsonTestLegacy::Second\"}"), Numbers));
	EXPECT_EQ(Numbers.Kind, EJsonTestKind::Beta);
	EXPECT_EQ(Numbers.Legacy, EJsonTestLegacy::Second);
	EXPECT_TRUE(Read(TEXT("{\"Kind\":7,\"Legacy\":0}"), Numbers)); // numbers are not checked against the enumerators
	EXPECT_EQ(uint8(Numbers.Kind), 7);
	EXPECT_EQ(Numbers.Legacy, EJsonTestLegacy::First);

	// An unknown name fails the read at that member: members before it (in member
	// order) are read, later ones are not.
	FJsonTestNumbers Partial;
	// Legacy comes first in the JSON but after Kind in the struct. The reader follows the struct,
	// so it stops at "Gamma" with I8 already set and never gets to Legacy.
	EXPECT_FALSE(Read(TEXT("{\"Legacy\":\"Second\",\"I8\":1,\"Kind\":\"Gamma\"}"), Partial));
	EXPECT_EQ(Partial.I8, 1);
	EXPECT_EQ(Partial.Kind, EJsonTestKind::Alpha);
	EXPECT_EQ(Partial.Legacy, EJsonTestLegacy::First);
	EXPECT_FALSE(Read(TEXT("{\"Legacy\":\"Third\"}"), Partial));
}

TEST(JsonPropertyReaderTest, ArraysTakeTheLengthOfTheJson)
{
	FJsonTestContainers Containers;
	Containers.Numbers = {1, 2, 3, 4};
	// The array is cut from four elements to two before the entries are read, and the null at
	// index 1 leaves the 2 that was there.
	EXPECT_TRUE(Read(TEXT("{\"Numbers\":[5,null]}"), Containers));
	EXPECT_EQ(Containers.Numbers, (TArray<int32>{5, 2})); // a null entry keeps the element's value
	EXPECT_TRUE(Read(TEXT("{\"Numbers\":[1,2,3,null,5,6]}"), Containers));
	// Index 3 is a new element, so its null leaves 0. The 4 held there before the first read does
	// not come back.
	EXPECT_EQ(Containers.Numbers, (TArray<int32>{1, 2, 3, 0, 5, 6}));
	EXPECT_TRUE(Read(TEXT("{\"Inners\":[{\"Label\":\"a\"},{\"VALUE\":2}]}"), Containers));
	// New elements start from their defaults, so the member each object leaves out is 0 or empty.
	EXPECT_EQ(Containers.Inners, (TArray<FJsonTestInner>{{0, TEXT("a")}, {2, TEXT("")}}));

	// A dynamic array does not take a single value, unlike a fixed-size one, and the six elements
	// survive the failure.
	EXPECT_FALSE(Read(TEXT("{\"Numbers\":5}"), Containers));
	EXPECT_EQ(Containers.Numbers.Num(), 6);

	// Fixed-size arrays take entries in order up to their size; a single value fills the first.
	Containers.Fixed[2] = 30;
	EXPECT_TRUE(Read(TEXT("{\"Fixed\":[1,2]}"), Containers));
	EXPECT_EQ(Containers.Fixed[0], 1);
	EXPECT_EQ(Containers.Fixed[1], 2);
	EXPECT_EQ(Containers.Fixed[2], 30);
	// The fourth entry has no place to go and is dropped without failing the read.
	EXPECT_TRUE(Read(TEXT("{\"Fixed\":[4,5,6,7]}"), Containers));
	EXPECT_EQ(Containers.Fixed[2], 6);
	EXPECT_TRUE(Read(TEXT("{\"Fixed\":9}"), Containers));
	EXPECT_EQ(Containers.Fixed[0], 9);
	// The 5 is left from the read before, as a single value touches only the first element.
	EXPECT_EQ(Containers.Fixed[1], 5);
}

TEST(JsonPropertyReaderTest, MapsAreReplacedAndSetsMerged)
{
	FJsonTestContainers Containers;
	Containers.Scores = {{TEXT("old"), 1}};
	// An empty object still counts as a value for the map, so the old pair is removed.
	EXPECT_TRUE(Read(TEXT("{\"Scores\":{}}"), Containers));
	EXPECT_EQ(Containers.Scores.Num(), 0);

	// Each key is converted from text to the key type of its map, which is how the largest uint64
	// arrives exactly. The entry "3" with a null value makes no pair, so of the four fields of
	// ByNumber only the keys 1 and 20 remain.
	EXPECT_TRUE(Read(TEXT("{\"ByNumber\":{\"1\":\"a\",\"01\":\"b\",\"20\":\"c\",\"3\":null},\"ById\":{\"18446744073709551615\":1},")
		TEXT("\"ByFloat\":{\"2.5\":1},\"ByKind\":{\"Beta\":2},\"Scores\":{\"x\":1}}"), Containers));
	ASSERT_EQ(Containers.ByNumber.Num(), 2); // "1" and "01" are one key: one pair, the later value
	EXPECT_EQ(Containers.ByNumber.FindRef(1), TEXT("b"));
	EXPECT_EQ(Containers.ByNumber.FindRef(20), TEXT("c"));
	EXPECT_EQ(Containers.ById.FindRef(MAX_uint64), 1);
	EXPECT_EQ(Containers.ByFloat.FindRef(2.5f), 1);
	EXPECT_EQ(Containers.ByKind.FindRef(EJsonTestKind::Beta), 2);

	// The pairs read before a failure stay, and the map is still usable.
	EXPECT_FALSE(Read(TEXT("{\"ByKind\":{\"Alpha\":1,\"Gamma\":2}}"), Containers));
	// The map held Beta from the read above. One pair is left because the map is emptied first,
	// Alpha is then added and "Gamma" stops the read.
	ASSERT_EQ(Containers.ByKind.Num(), 1);
	EXPECT_EQ(Containers.ByKind.FindRef(EJsonTestKind::Alpha), 1);
	// Adding and counting again shows that no half-made pair is left and that the map still takes
	// new keys.
	Containers.ByKind.Add(EJsonTestKind::Beta, 3);
	EXPECT_EQ(Containers.ByKind.Num(), 2);
	EXPECT_FALSE(Read(TEXT("{\"Scores\":[1]}"), Containers));

	Containers.Tags = {TEXT("a")};
	// FString keys ignore case, so "A" is the "a" already in the set. The null is passed over and
	// the second "b" adds nothing, which leaves two elements.
	EXPECT_TRUE(Read(TEXT("{\"Tags\":[\"A\",\"b\",null,\"b\"]}"), Containers));
	EXPECT_EQ(Containers.Tags.Num(), 2);
	EXPECT_TRUE(Containers.Tags.Contains(TEXT("b")));
	EXPECT_FALSE(Read(TEXT("{\"Tags\":\"a\"}"), Containers));
}

TEST(JsonPropertyReaderTest, StructsFromObjectsAndStrings)
{
	FJsonTestValues Values;
	Values.Inner = FJsonTestInner{7, TEXT("kept")};
	// An object changes only the members it names, so Label stays "kept". A number given for a
	// string member is stored as its text.
	EXPECT_TRUE(Read(TEXT("{\"Inner\":{\"value\":8},\"Name\":\"Hero\",\"Text\":\"Shown\",\"Str\":12}"), Values));
	EXPECT_EQ(Values.Inner, (FJsonTestInner{8, TEXT("kept")}));
	EXPECT_EQ(Values.Name, FName(TEXT("Hero")));
	EXPECT_TRUE(Values.Text.ToString().Equals(TEXT("Shown"), ESearchCase::CaseSensitive));
	EXPECT_EQ(Values.Str, TEXT("12"));

	// The leading # is optional, digits run red, green, blue, and without a fourth pair alpha is
	// full.
	EXPECT_TRUE(Read(TEXT("{\"Linear\":\"#FF0000\",\"Color\":\"102030\"}"), Values));
	EXPECT_EQ(Values.Linear, FLinearColor(1.0f, 0.0f, 0.0f, 1.0f));
	EXPECT_EQ(Values.Color, FColor(0x10, 0x20, 0x30, 0xff));
	// The fourth pair is alpha. It is only divided by 255, while the colour channels also go from
	// sRGB to linear, so the same 0x80 gives about 0.216 for red and about 0.502 for alpha.
	EXPECT_TRUE(Read(TEXT("{\"Linear\":\"#80808080\"}"), Values));
	EXPECT_NEAR(Values.Linear.R, 0.2158605f, 1e-6f); // sRGB 128 in linear space
	EXPECT_NEAR(Values.Linear.A, 128.0f / 255.0f, 1e-6f);

	const FGuid Guid(10, 20, 30, 40);
	// The quotes around x are escaped twice, once for C++ and once for JSON, so the struct
	// importer sees (Value=3,Label="x").
	EXPECT_TRUE(Read(TEXT("{\"Guid\":\"") + Guid.ToString() + TEXT("\",\"Inner\":\"(Value=3,Label=\\\"x\\\")\"}"), Values));
	EXPECT_EQ(Values.Guid, Guid);
	EXPECT_EQ(Values.Inner, (FJsonTestInner{3, TEXT("x")}));
	// Struct text that does not import still counts as read; other kinds do not.
	EXPECT_TRUE(Read(TEXT("{\"Inner\":\"junk\",\"Guid\":\"junk\"}"), Values));
	EXPECT_EQ(Values.Inner, (FJsonTestInner{3, TEXT("x")}));
	EXPECT_EQ(Values.Guid, Guid);
	EXPECT_FALSE(Read(TEXT("{\"Inner\":5}"), Values));
}

TEST(JsonPropertyReaderTest, DateTimesFromTheirTextForms)
{
	struct FCase { const TCHAR* Text; int64 Ticks; };
	// The words are accepted in any case, and the ISO form and the dotted form of one moment have
	// to give equal ticks.
	const FCase Cases[] = {
		{TEXT("MAX"), 3155378975999999999},
		{TEXT("min"), 0},
		{TEXT("2020-01-02T03:04:05Z"), FDateTime(2020, 1, 2, 3, 4, 5).GetTicks()},
		{TEXT("2020.01.02-03.04.05"), FDateTime(2020, 1, 2, 3, 4, 5).GetTicks()},
	};
	for (const FCase& Case : Cases)
	{
		FJsonTestValues Values;
		EXPECT_TRUE(Read(TEXT("{\"When\":\"") + FString(Case.Text) + TEXT("\"}"), Values)) << FString(Case.Text).ToUtf8();
		EXPECT_EQ(Values.When.GetTicks(), Case.Ticks) << FString(Case.Text).ToUtf8();
	}

	FJsonTestValues Values;
	// The time of the read cannot be known exactly, so it is held between two clock readings. The
	// bounds are inclusive because the clock may not advance between them.
	const FDateTime Before = FDateTime::UtcNow();
	EXPECT_TRUE(Read(TEXT("{\"When\":\"Now\"}"), Values));
	EXPECT_GE(Values.When, Before);
	EXPECT_LE(Values.When, FDateTime::UtcNow());

	// A start value of 5 ticks shows that text which is no date leaves the member alone.
	Values.When = FDateTime(5);
	EXPECT_FALSE(Read(TEXT("{\"When\":\"yesterday\"}"), Values));
	EXPECT_EQ(Values.When.GetTicks(), 5);
}

TEST(JsonPropertyReaderTest, TextsFromStringsOrCultureObjects)
{
	FJsonTestValues Values;
	// The "en" entry is taken although "fr" comes first, so the order of the fields does not
	// decide.
	EXPECT_TRUE(Read(TEXT("{\"Text\":{\"fr\":\"Bonjour\",\"en\":\"Hello\"}}"), Values));
	EXPECT_TRUE(Values.Text.ToString().Equals(TEXT("Hello"), ESearchCase::CaseSensitive));
	// A lone "fr" entry is not used as a substitute: the read fails and the earlier text stays.
	EXPECT_FALSE(Read(TEXT("{\"Text\":{\"fr\":\"Bonjour\"}}"), Values));
	EXPECT_FALSE(Read(TEXT("{\"Text\":3}"), Values));
	EXPECT_TRUE(Values.Text.ToString().Equals(TEXT("Hello"), ESearchCase::CaseSensitive));
}

TEST(JsonPropertyReaderTest, AWrapperTakesAnyObject)
{
	FJsonTestValues Values;
	EXPECT_TRUE(Read(TEXT("{\"Extra\":{\"a\":[1,2],\"b\":{}}}"), Values));
	ASSERT_TRUE(Values.Extra.JsonObject.IsValid());
	FString Text;
	EXPECT_TRUE(Values.Extra.JsonObjectToString(Text));
	EXPECT_JSON_TEXT(Text, TEXT("{\"a\":[1,2],\"b\":{}}"));
	// Only the parsed object is filled in; the wrapper's text member remains empty.
	EXPECT_TRUE(Values.Extra.JsonString.IsEmpty());
}

TEST(JsonPropertyReaderTest, ObjectMembersGetNewObjectsOfAnAllowedClass)
{
	// The member starts with an object so that the test can tell a newly made object from the old
	// one filled in place.
	UJsonTestObject* Existing = NewObject<UJsonTestObject>();
	FJsonTestObjects Objects;
	Objects.Instanced = Existing;
	const TSharedPtr<FJsonObject> Json = ParseObject(TEXT("{\"Instanced\":{\"_ClassName\":\"JsonTestDerived\",\"Extra\":\"x\",\"Value\":3,")
		TEXT("\"Child\":{\"Value\":4}},\"Plain\":{\"Value\":5}}"));
	ASSERT_TRUE(Json.IsValid());
	// The reader is called directly rather than through Read because the parsed JSON is inspected
	// again at the end.
	EXPECT_TRUE(FJsonPropertyReader(EJsonKeyStyle::AuthoredName).JsonFieldsToStruct(Json->Values, FJsonTestObjects::StaticStruct(), &Objects, FJsonTestObjects::StaticStruct(), &Objects, 0, 0));

	UJsonTestDerived* Derived = Cast<UJsonTestDerived>(Objects.Instanced);
	ASSERT_NE(Derived, nullptr);
	EXPECT_NE(Objects.Instanced, Existing);
	EXPECT_EQ(Derived->Extra, TEXT("x"));
	EXPECT_EQ(Derived->Value, 3);
	// Created for a member of a struct: the transient package owns it; for a member of
	// an object made while reading, that object does.
	EXPECT_EQ(Derived->GetOuter(), GetTransientPackage());
	ASSERT_NE(Derived->Child, nullptr);
	// The child's JSON has no class name, so the declared class of the member is used.
	EXPECT_EQ(Derived->Child->GetClass(), UJsonTestObject::StaticClass());
	EXPECT_EQ(Derived->Child->GetOuter(), Derived);
	EXPECT_EQ(Derived->Child->Value, 4);
	// Reading does not look at whether the member is instanced.
	ASSERT_NE(Objects.Plain, nullptr);
	EXPECT_EQ(Objects.Plain->Value, 5);
	// The caller's JSON keeps its class name.
	EXPECT_TRUE(Json->GetObjectField(TEXT("Instanced"))->HasField(JsonClassNameKey));
}

TEST(JsonPropertyReaderTest, ClassNamesNeverYieldAnObjectOfAnotherClass)
{
	// After the JSON come the class expected in each member, null for an empty one, and the result
	// of the read.
	struct FCase { const TCHAR* Json; UClass* Instanced; UClass* OfAbstract; bool bRead; };
	// A class name that is unknown, unrelated or abstract falls back to the member's declared
	// class. That works for Instanced, but the class declared for OfAbstract cannot be created
	// itself, so there the read fails unless the JSON names a usable subclass.
	const FCase Cases[] = {
		{TEXT("{\"Instanced\":{\"_ClassName\":\"JsonTestUnrelated\"}}"), UJsonTestObject::StaticClass(), nullptr, true},
		{TEXT("{\"Instanced\":{\"_ClassName\":\"NoSuchClass\"}}"), UJsonTestObject::StaticClass(), nullptr, true},
		{TEXT("{\"Instanced\":{\"_ClassName\":\"/Script/JsonUtilitiesTests.JsonTestDerived\"}}"), UJsonTestDerived::StaticClass(), nullptr, true},
		{TEXT("{\"Instanced\":{\"_ClassName\":\"JsonTestAbstract\"}}"), UJsonTestObject::StaticClass(), nullptr, true},
		{TEXT("{\"OfAbstract\":{\"_ClassName\":\"JsonTestConcrete\"}}"), nullptr, UJsonTestConcrete::StaticClass(), true},
		{TEXT("{\"OfAbstract\":{\"_ClassName\":\"JsonTestAbstract\"}}"), nullptr, nullptr, false},
		{TEXT("{\"OfAbstract\":{}}"), nullptr, nullptr, false},
		{TEXT("{\"OfAbstract\":{\"_ClassName\":\"JsonTestObject\"}}"), nullptr, nullptr, false},
	};
	for (const FCase& Case : Cases)
	{
		FJsonTestObjects Objects;
		EXPECT_EQ(Read(Case.Json, Objects), Case.bRead) << FString(Case.Json).ToUtf8();
		EXPECT_EQ(Objects.Instanced ? Objects.Instanced->GetClass() : nullptr, Case.Instanced) << FString(Case.Json).ToUtf8();
		EXPECT_EQ(Objects.OfAbstract ? Objects.OfAbstract->GetClass() : nullptr, Case.OfAbstract) << FString(Case.Json).ToUtf8();
	}
}

TEST(JsonPropertyReaderTest, ObjectReferencesFromTextAndOtherKinds)
{
	UJsonTestObject* Target = NewObject<UJsonTestObject>();
	FJsonTestObjects Objects;
	// The export path holds the object's generated name, so the JSON has to be built at run time.
	EXPECT_TRUE(Read(TEXT("{\"Plain\":\"") + FObjectPropertyBase::GetExportPath(Target) + TEXT("\",\"Class\":\"") +
		FObjectPropertyBase::GetExportPath(UJsonTestDerived::StaticClass()) + TEXT("\"}"), Objects));
	EXPECT_EQ(Objects.Plain, Target);
	EXPECT_EQ(Objects.Class.Get(), UJsonTestDerived::StaticClass());

	// Numbers, booleans and objects for a class leave the member as it is.
	EXPECT_TRUE(Read(TEXT("{\"Plain\":5,\"Instanced\":true,\"Class\":{\"Value\":1}}"), Objects));
	EXPECT_EQ(Objects.Plain, Target);
	EXPECT_EQ(Objects.Class.Get(), UJsonTestDerived::StaticClass());

	// "None" is the text of a null reference and clears the member, whereas text that finds no
	// object is an error.
	EXPECT_TRUE(Read(TEXT("{\"Plain\":\"None\"}"), Objects));
	EXPECT_EQ(Objects.Plain, nullptr);
	// The pointer is set again so that the failing read below would be noticed if it cleared the
	// member.
	Objects.Plain = Target;
	EXPECT_FALSE(Read(TEXT("{\"Plain\":\"JsonTestObject'/Script/Nowhere.Nothing'\"}"), Objects));
	EXPECT_EQ(Objects.Plain, Target);
}

TEST(JsonPropertyReaderTest, ReferencesAndDelegatesTravelAsTheirText)
{
	// A fixed name and owner give the object a known path, which the expected text below can spell
	// out.
	UJsonTestObject* Target = NewObject<UJsonTestObject>(GetTransientPackage(), FName(TEXT("ReferenceTarget")));
	FJsonTestReferences Original;
	Original.Weak = Target;
	Original.Soft = Target;
	Original.Lazy = Target;
	Original.Delegate.BindUFunction(Target, FName(TEXT("Notify")));
	const FString Json = ConverterTest::Write(Original);
	EXPECT_JSON_TEXT(Json, TEXT("{\"Weak\":\"JsonTestObject'/Engine/Transient.ReferenceTarget'\",\"Soft\":\"/Engine/Transient.ReferenceTarget\",")
		TEXT("\"Lazy\":\"JsonTestObject'/Engine/Transient.ReferenceTarget'\",\"Delegate\":\"/Engine/Transient.ReferenceTarget.Notify\"}"));

	FJsonTestReferences Copy;
	EXPECT_TRUE(Read(Json, Copy));
	EXPECT_EQ(Copy.Weak.Get(), Target);
	EXPECT_EQ(Copy.Soft.Get(), Target);
	EXPECT_EQ(Copy.Lazy.Get(), Target);
	// ExecuteIfBound does nothing on an unbound delegate, so the value of 6 is the proof that both
	// object and function were found.
	Copy.Delegate.ExecuteIfBound(6);
	EXPECT_EQ(Target->Value, 6);
	EXPECT_FALSE(Read(TEXT("{\"Weak\":\"JsonTestObject'/Engine/Transient.Nobody'\"}"), Copy));
}

TEST(JsonPropertyReaderTest, NestingDeeperThanTheBoundFails)
{
	// Builds JSON that makes the given number of objects, one inside another. Two levels give
	// {"Instanced":{"Child":{}}}: the outer braces are the struct, whose member is Instanced, and
	// from there on each object holds the next one in Child.
	const auto Nested = [](int32 Levels)
	{
		FString Json;
		for (int32 Level = 0; Level < Levels; ++Level)
		{
			Json += Level == 0 ? TEXT("{\"Instanced\":") : TEXT("{\"Child\":");
		}
		Json += TEXT("{}");
		for (int32 Level = 0; Level < Levels; ++Level)
		{
			Json += TEXT("}");
		}
		return Json;
	};
	FJsonTestObjects Objects;
	// The struct itself does not count, so exactly JsonConversionMaxDepth objects still succeed
	// and one more fails.
	EXPECT_TRUE(Read(Nested(JsonConversionMaxDepth), Objects));
	EXPECT_FALSE(Read(Nested(JsonConversionMaxDepth + 1), Objects));
}
