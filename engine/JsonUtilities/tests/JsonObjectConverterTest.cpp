/*
 * Converts structs to JSON and back through the static functions of FJsonObjectConverter, where
 * member names become keys starting in lower case. Most tests fill a struct, pass it through the
 * ToCondensed helpers and compare the text exactly, since one wrong capital in a key is a failure.
 * Reading goes through JsonObjectStringToUStruct, whose result is checked together with the
 * members it should have set or left alone. The struct types and their default values come from
 * JsonTestTypes.h, so a change of member order or flags there changes the expected texts here.
 */
#include "ConverterTestHelpers.h"
#include "JsonObjectConverter.h"
#include "JsonTestTypes.h"

#include "UObject/UserDefinedStruct.h"

namespace
{
	FString ToCondensed(const UStruct* Type, const void* Data, int64 CheckFlags = 0, int64 SkipFlags = 0)
	{
		// A failed conversion leaves the text as it was, so this marker makes a failure show up in
		// the comparison. The return value can therefore be dropped.
		FString Text = TEXT("<unchanged>");
		FJsonObjectConverter::UStructToJsonObjectString(Type, Data, Text, CheckFlags, SkipFlags, 0, false);
		return Text;
	}

	template <typename T>
	FString ToCondensed(const T& Value, int64 CheckFlags = 0, int64 SkipFlags = 0)
	{
		return ToCondensed(TBaseStructure<T>::Get(), &Value, CheckFlags, SkipFlags);
	}
}

TEST(JsonObjectConverterTest, StandardizedCaseLowersTheFirstLetterAndWritesIdForID)
{
	struct FCase { const TCHAR* Name; const TCHAR* Key; };
	// The results fit an order of two steps: the first letter is lowered, then each remaining "ID"
	// becomes "Id". "IDID" turns into "iDID" and then "iDId", while "ID" is already "iD" when the
	// second step looks at it. Swapping the steps would give "id" for "ID".
	const FCase Cases[] = {
		{TEXT("Name"), TEXT("name")}, {TEXT("PlayerID"), TEXT("playerId")}, {TEXT("ID"), TEXT("iD")},
		{TEXT("IDNumber"), TEXT("iDNumber")}, {TEXT("GUIDValue"), TEXT("gUIdValue")}, {TEXT("_Value"), TEXT("_Value")},
		{TEXT("IDID"), TEXT("iDId")}, {TEXT("bFlag"), TEXT("bFlag")}, {TEXT(""), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_JSON_TEXT(FJsonObjectConverter::StandardizeCase(Case.Name), Case.Key);
	}

	FJsonTestNames Names;
	Names.Name = TEXT("n");
	Names.PlayerID = 1;
	EXPECT_JSON_TEXT(ToCondensed(Names), TEXT("{\"name\":\"n\",\"playerId\":1,\"iD\":0,\"iDNumber\":0,\"gUIdValue\":0,\"_Value\":0}"));
}

TEST(JsonObjectConverterTest, KeysAreStandardizedAtEveryLevelButMapKeysAndClassNamesStay)
{
	UJsonTestDerived* Owned = NewObject<UJsonTestDerived>();
	Owned->Extra = TEXT("x");
	FJsonTestObjects Objects;
	Objects.Instanced = Owned;
	const FString ObjectsText = ToCondensed(Objects);
	// Only the start of the text is compared. The members of the instanced object are lowered as
	// well, with those of its own class ahead of the inherited ones.
	EXPECT_NE(ObjectsText.Find(TEXT("{\"instanced\":{\"_ClassName\":\"JsonTestDerived\",\"extra\":\"x\",\"value\":0,\"child\":\"None\"},"), ESearchCase::CaseSensitive), INDEX_NONE)
		<< ObjectsText.ToUtf8();

	FJsonTestContainers Containers;
	// A map key is data rather than a member name, so "Alpha" keeps its capital while the struct
	// members inside "inners" are lowered.
	Containers.Scores = {{TEXT("Alpha"), 1}};
	Containers.Inners = {FJsonTestInner{2, TEXT("L")}};
	const FString ContainersText = ToCondensed(Containers);
	EXPECT_NE(ContainersText.Find(TEXT("\"inners\":[{\"value\":2,\"label\":\"L\"}],\"tags\":[],\"scores\":{\"Alpha\":1},"), ESearchCase::CaseSensitive), INDEX_NONE)
		<< ContainersText.ToUtf8();
}

TEST(JsonObjectConverterTest, BlueprintStructsAreKeyedByTheirFullStoredNames)
{
	const FString Suffix(TEXT("_12_0123456789ABCDEF0123456789ABCDEF"));
	UUserDefinedStruct* Struct = UUserDefinedStruct::Create(CreatePackage(TEXT("/Game/JsonConverterTest")), TEXT("BPScore"));
	FProperty* Health = Struct->AddMember<int32>(*(TEXT("Health") + Suffix));
	// Link lays out the members added so far, so it has to come before the size is asked for and
	// before any member is reached in the buffer.
	Struct->Link();
	TArray<uint8> Data;
	Data.SetNumZeroed(Struct->GetPropertiesSize());
	// The buffer is raw bytes, so the struct has to be initialized in it by hand and destroyed
	// again at the end of the test.
	Struct->InitializeStruct(Data.GetData());

	EXPECT_JSON_TEXT(ToCondensed(Struct, Data.GetData()), TEXT("{\"health") + Suffix + TEXT("\":0}"));
	// Both spellings are in the JSON, but only the full stored name matches the member. It
	// therefore becomes 7, and the 8 under the short name is ignored.
	EXPECT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(TEXT("{\"Health") + Suffix + TEXT("\":7,\"Health\":8}"), Struct, Data.GetData()));
	EXPECT_EQ(*Health->ContainerPtrToValuePtr<int32>(Data.GetData()), 7);
	Struct->DestroyStruct(Data.GetData());
}

TEST(JsonObjectConverterTest, FlagsSelectTheMembers)
{
	FJsonTestFlags Flags;
	Flags.BaseValue = 1;
	Flags.Plain = 2;
	Flags.Temporary = 3;
	Flags.Old = 4;
	Flags.Saved = 5;
	// Own members first, then the base's; deprecated and transient ones left out by default.
	EXPECT_JSON_TEXT(ToCondensed(Flags), TEXT("{\"plain\":2,\"saved\":5,\"inner\":{\"value\":0,\"label\":\"\"},\"baseValue\":1}"));
	// Checked members only; inside them the check applies again (without parameter flags).
	EXPECT_JSON_TEXT(ToCondensed(Flags, int64(CPF_SaveGame)), TEXT("{\"saved\":5,\"inner\":{}}"));
	EXPECT_JSON_TEXT(ToCondensed(Flags, int64(CPF_SaveGame | CPF_Parm)), TEXT("{\"saved\":5,\"inner\":{}}"));
	// A check of -1 has every bit set and selects the same members as no check. The default skip
	// mask still applies, so "temporary" and "old" stay out.
	EXPECT_JSON_TEXT(ToCondensed(Flags, -1), TEXT("{\"plain\":2,\"saved\":5,\"inner\":{\"value\":0,\"label\":\"\"},\"baseValue\":1}"));
	// Skip flags given replace the default mask; -1 skips everything.
	EXPECT_JSON_TEXT(ToCondensed(Flags, 0, int64(CPF_SaveGame)), TEXT("{\"plain\":2,\"temporary\":3,\"old\":4,\"baseValue\":1}"));
	EXPECT_JSON_TEXT(ToCondensed(Flags, 0, -1), TEXT("{}"));

	// Reading has no default skip mask.
	FJsonTestFlags Read;
	EXPECT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(TEXT("{\"temporary\":3,\"old\":4,\"saved\":5,\"baseValue\":1}"), &Read));
	EXPECT_EQ(Read.Temporary, 3);
	EXPECT_EQ(Read.Old, 4);
	EXPECT_EQ(Read.Saved, 5);
	EXPECT_EQ(Read.BaseValue, 1);
	FJsonTestFlags Checked;
	// A field whose member fails the check is passed over without an error, so the read succeeds
	// and Plain keeps its 0.
	EXPECT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(TEXT("{\"plain\":1,\"saved\":2}"), &Checked, int64(CPF_SaveGame)));
	EXPECT_EQ(Checked.Plain, 0);
	EXPECT_EQ(Checked.Saved, 2);
	FJsonTestFlags Skipped;
	EXPECT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(TEXT("{\"plain\":1}"), &Skipped, 0, -1));
	EXPECT_EQ(Skipped.Plain, 0);
}

TEST(JsonObjectConverterTest, TextIsPrettyFromTheIndentOrCondensed)
{
	const FJsonTestInner Inner{5, TEXT("x")};
	FString Text;
	EXPECT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Inner, Text));
	EXPECT_JSON_TEXT(Text, TEXT("{\r\n\t\"value\": 5,\r\n\t\"label\": \"x\"\r\n}"));
	EXPECT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Inner, Text, 0, 0, 1));
	// An indent of 1 adds one tab to the member lines and to the closing brace. The opening brace
	// gets none, so the text can follow a key on a line already begun.
	EXPECT_JSON_TEXT(Text, TEXT("{\r\n\t\t\"value\": 5,\r\n\t\t\"label\": \"x\"\r\n\t}"));
	EXPECT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(FJsonObjectWrapper(), Text));
	// This result is also the text that the failing conversion below has to leave in place.
	EXPECT_JSON_TEXT(Text, TEXT("{\r\n}"));

	// A struct that cannot be converted leaves the text as it was.
	UJsonTestObject* Looped = NewObject<UJsonTestObject>();
	// An object that is its own child has no finite JSON form, which makes it a simple way to
	// force a failure.
	Looped->Child = Looped;
	FJsonTestObjects Objects;
	Objects.Instanced = Looped;
	EXPECT_FALSE(FJsonObjectConverter::UStructToJsonObjectString(Objects, Text));
	EXPECT_JSON_TEXT(Text, TEXT("{\r\n}"));
	EXPECT_EQ(FJsonObjectConverter::UStructToJsonObject(Objects), nullptr);
}

TEST(JsonObjectConverterTest, WrapperRoundTripsAnyObject)
{
	FJsonObjectWrapper Wrapper;
	EXPECT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(TEXT("{\"Any\":[1,\"two\"],\"Nested\":{\"ID\":3}}"), &Wrapper));
	const TSharedPtr<FJsonObject> Object = FJsonObjectConverter::UStructToJsonObject(Wrapper);
	ASSERT_TRUE(Object.IsValid());
	// The wrapped fields are JSON already: their keys are kept as they are.
	EXPECT_JSON_TEXT(ConverterTest::Condensed(Object.ToSharedRef()), TEXT("{\"Any\":[1,\"two\"],\"Nested\":{\"ID\":3}}"));
}

TEST(JsonObjectConverterTest, OnlyObjectTextIsRead)
{
	for (const TCHAR* Text : {TEXT(""), TEXT("[1]"), TEXT("5"), TEXT("{\"value\":"), TEXT("{\"value\":1,}"), TEXT("nonsense")})
	{
		// Values other than the defaults show whether a rejected text touched the struct. The case
		// with the trailing comma matters most: its first field is complete, yet Value stays 9, so
		// nothing is stored before the whole text has parsed.
		FJsonTestInner Inner{9, TEXT("kept")};
		EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct(Text, &Inner)) << FString(Text).ToUtf8();
		EXPECT_EQ(Inner, (FJsonTestInner{9, TEXT("kept")}));
	}
	FJsonTestInner Inner;
	// Space around the object, a key in another case and a key without a member are all accepted.
	EXPECT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(TEXT(" {\"VALUE\": 4, \"unknown\": true} "), &Inner));
	EXPECT_EQ(Inner.Value, 4);
}
