/*
 * Turns reflected structs into JSON with FJsonPropertyWriter under their authored names and
 * compares the condensed text. Where the whole output is predictable it is matched in full, which
 * also fixes the order of the members; elsewhere only a fragment is searched for. Write gives
 * "<failed>" when the writer gives up, and the tests on cycles and depth depend on that. One test
 * calls the writer directly to see which fields exist after a failure.
 */
#include "ConverterTestHelpers.h"
#include "JsonTestTypes.h"

#include "UObject/UserDefinedStruct.h"

#include <limits>

using ConverterTest::Write;
using ConverterTest::WriteStruct;

TEST(JsonPropertyWriterTest, NumbersAreExactAndEnumsAreNames)
{
	FJsonTestNumbers Numbers;
	Numbers.I8 = -128;
	Numbers.I16 = -32768;
	Numbers.I32 = MIN_int32;
	Numbers.I64 = MIN_int64;
	Numbers.U8 = MAX_uint8;
	Numbers.U16 = MAX_uint16;
	Numbers.U32 = MAX_uint32;
	Numbers.U64 = MAX_uint64;
	Numbers.F = 0.1f;
	Numbers.D = 0.1;
	Numbers.bFlag = true;
	Numbers.bBit = 1;
	Numbers.Kind = EJsonTestKind::Beta;
	Numbers.Legacy = EJsonTestLegacy::Second;
	// Numbers are printed with up to 17 significant digits, enough to get the same double back. F
	// is a float widened to double, which is why its digits differ from those of D.
	EXPECT_JSON_TEXT(Write(Numbers),
		TEXT("{\"I8\":-128,\"I16\":-32768,\"I32\":-2147483648,\"I64\":-9223372036854775808,")
		TEXT("\"U8\":255,\"U16\":65535,\"U32\":4294967295,\"U64\":18446744073709551615,")
		TEXT("\"F\":0.10000000149011612,\"D\":0.10000000000000001,\"bFlag\":true,\"bBit\":true,\"bOtherBit\":false,")
		TEXT("\"Kind\":\"Beta\",\"Legacy\":\"Second\"}"));

	// Integers beyond 2^53 keep every digit; values no enumerator has are "".
	FJsonTestNumbers Edges;
	Edges.I64 = (int64(1) << 53) + 1;
	Edges.Kind = EJsonTestKind(7);
	Edges.Legacy = EJsonTestLegacy::Type(9);
	const FString Text = Write(Edges);
	EXPECT_NE(Text.Find(TEXT("\"I64\":9007199254740993,"), ESearchCase::CaseSensitive), INDEX_NONE) << Text.ToUtf8();
	EXPECT_NE(Text.Find(TEXT("\"Kind\":\"\",\"Legacy\":\"\"}"), ESearchCase::CaseSensitive), INDEX_NONE) << Text.ToUtf8();
}

TEST(JsonPropertyWriterTest, NonFiniteNumbersBecomeNull)
{
	FJsonTestNumbers Numbers;
	Numbers.F = std::numeric_limits<float>::quiet_NaN();
	Numbers.D = -std::numeric_limits<double>::infinity();
	// JSON has no notation for NaN or infinity, so both become null and the walk goes on.
	const FString Text = Write(Numbers);
	EXPECT_NE(Text.Find(TEXT("\"F\":null,\"D\":null,"), ESearchCase::CaseSensitive), INDEX_NONE) << Text.ToUtf8();

	FJsonTestContainers Containers;
	Containers.FixedDoubles[0] = std::numeric_limits<double>::infinity();
	Containers.FixedDoubles[1] = 1.5;
	// Inside an array the null holds its place, so 1.5 stays at index 1.
	EXPECT_NE(Write(Containers).Find(TEXT("\"FixedDoubles\":[null,1.5]"), ESearchCase::CaseSensitive), INDEX_NONE);
}

TEST(JsonPropertyWriterTest, ContainersAndTheirKeys)
{
	FJsonTestContainers Containers;
	Containers.Numbers = {1, 2, 3};
	Containers.Inners = {FJsonTestInner{1, TEXT("a")}};
	Containers.Tags = {TEXT("x"), TEXT("y"), TEXT("z")};
	Containers.Tags.Remove(TEXT("x"));
	Containers.Tags.Add(TEXT("w")); // fills the freed slot: storage order is w, y, z
	Containers.Scores = {{TEXT("Alpha"), 1}};
	Containers.ByNumber = {{1, TEXT("one")}, {20, TEXT("twenty")}};
	Containers.ById = {{MAX_uint64, 1}};
	Containers.ByFloat = {{2.5f, 1}, {0.1f, 2}, {0.1000001f, 3}}; // both of the last print as 0.1: the later one stays
	Containers.ByKind = {{EJsonTestKind::Beta, 1}};
	// JSON keys are strings, so a struct used as a key is written as its export text, with the
	// inner quotes escaped.
	Containers.ByStruct = {{FJsonTestInner{4, TEXT("k")}, 1}};
	Containers.Fixed[0] = 7;
	Containers.Fixed[2] = 9;
	EXPECT_JSON_TEXT(Write(Containers),
		TEXT("{\"Numbers\":[1,2,3],\"Inners\":[{\"Value\":1,\"Label\":\"a\"}],\"Tags\":[\"w\",\"y\",\"z\"],")
		TEXT("\"Scores\":{\"Alpha\":1},\"ByNumber\":{\"1\":\"one\",\"20\":\"twenty\"},\"ById\":{\"18446744073709551615\":1},")
		TEXT("\"ByFloat\":{\"2.5\":1,\"0.1\":3},\"ByKind\":{\"Beta\":1},\"ByStruct\":{\"(Value=4,Label=\\\"k\\\")\":1},")
		TEXT("\"Fixed\":[7,0,9],\"FixedDoubles\":[0,0]}"));
}

TEST(JsonPropertyWriterTest, TextsNamesColoursDatesAndNestedStructs)
{
	FJsonTestValues Values;
	// The tab and the quote are escaped, while the slash and the accented letter are written as
	// they are.
	Values.Str = TEXT("tab\tquote\" / \u00e9");
	Values.Name = FName(TEXT("Hero"));
	Values.Text = FText::FromString(TEXT("Shown"));
	Values.Linear = FLinearColor(1.0f, 0.5f, 0.0f, 1.0f);
	// A colour is written as an object with its members in declared order, which for FColor starts
	// with blue.
	Values.Color = FColor(16, 32, 48, 255);
	Values.When = FDateTime(2020, 1, 2, 3, 4, 5, 678); // parts of a second are not written
	Values.Guid = FGuid(1, 2, 3, 4);
	Values.Inner = FJsonTestInner{5, TEXT("in")};
	EXPECT_JSON_TEXT(Write(Values),
		TEXT("{\"Str\":\"tab\\tquote\\\" / \u00e9\",\"Name\":\"Hero\",\"Text\":\"Shown\",")
		TEXT("\"Linear\":{\"R\":1,\"G\":0.5,\"B\":0,\"A\":1},\"Color\":{\"B\":48,\"G\":32,\"R\":16,\"A\":255},")
		TEXT("\"When\":\"2020.01.02-03.04.05\",\"Guid\":\"") + Values.Guid.ToString() + TEXT("\",")
		TEXT("\"Inner\":{\"Value\":5,\"Label\":\"in\"},\"Extra\":{}}"));
}

TEST(JsonPropertyWriterTest, AWrappedObjectStandsForItsStruct)
{
	FJsonTestValues Values;
	Values.Extra.JsonString = TEXT("not read");
	ASSERT_TRUE(Values.Extra.JsonObjectFromString(TEXT("{\"any\":[1,{\"deep\":true}]}")));
	const FString Text = Write(Values);
	EXPECT_NE(Text.Find(TEXT("\"Extra\":{\"any\":[1,{\"deep\":true}]}}"), ESearchCase::CaseSensitive), INDEX_NONE) << Text.ToUtf8();
	// Written on its own, the wrapper gives its fields at the top level, with no key for the
	// wrapper around them.
	EXPECT_JSON_TEXT(Write(Values.Extra), TEXT("{\"any\":[1,{\"deep\":true}]}"));
}

TEST(JsonPropertyWriterTest, ObjectReferencesAreTextUnlessInstanced)
{
	UJsonTestObject* Referenced = NewObject<UJsonTestObject>();
	UJsonTestDerived* Owned = NewObject<UJsonTestDerived>();
	Owned->Value = 3;
	Owned->Extra = TEXT("x");
	FJsonTestObjects Objects;
	Objects.Instanced = Owned;
	Objects.Plain = Referenced;
	// Referenced is used twice on purpose. The plain member writes it as a path and the instanced
	// array as an object, so the member decides and not the object. A null entry becomes "None" in
	// either kind.
	Objects.InstancedArray = {Referenced, nullptr};
	Objects.Class = UJsonTestDerived::StaticClass();
	// The actual class names the object and supplies the members, its own first.
	EXPECT_JSON_TEXT(Write(Objects),
		TEXT("{\"Instanced\":{\"_ClassName\":\"JsonTestDerived\",\"Extra\":\"x\",\"Value\":3,\"Child\":\"None\"},")
		TEXT("\"Plain\":\"") + FObjectPropertyBase::GetExportPath(Referenced) + TEXT("\",")
		TEXT("\"InstancedArray\":[{\"_ClassName\":\"JsonTestObject\",\"Value\":0,\"Child\":\"None\"},\"None\"],")
		TEXT("\"OfAbstract\":\"None\",\"Class\":\"") + FObjectPropertyBase::GetExportPath(UJsonTestDerived::StaticClass()) + TEXT("\"}"));
}

TEST(JsonPropertyWriterTest, InstancedObjectsThatReferBackFailInsteadOfRecursing)
{
	UJsonTestObject* First = NewObject<UJsonTestObject>();
	UJsonTestObject* Second = NewObject<UJsonTestObject>();
	// Each object is the other's child, so following them would never end: First, Second, First
	// and so on.
	First->Child = Second;
	Second->Child = First;
	FJsonTestObjects Objects;
	// A plain member writes only a path and does not follow the object, so this field succeeds
	// even though First is part of a cycle.
	Objects.Plain = First;
	Objects.InstancedArray = {First};

	// The fields before the failing member stay.
	TMap<FString, TSharedPtr<FJsonValue>> Fields;
	// Write would return only "<failed>", so the writer is called directly to keep the fields made
	// before the failure.
	EXPECT_FALSE(FJsonPropertyWriter(EJsonKeyStyle::AuthoredName).StructToJsonFields(FJsonTestObjects::StaticStruct(), &Objects, Fields, 0, 0));
	TArray<FString> Keys;
	Fields.GetKeys(Keys);
	EXPECT_EQ(Keys, (TArray<FString>{TEXT("Instanced"), TEXT("Plain")}));

	// The shortest cycle, an object that is its own child, has to be caught too.
	First->Child = First;
	EXPECT_JSON_TEXT(Write(Objects), TEXT("<failed>"));

	// The same object twice, but not inside itself, is no cycle.
	UJsonTestObject* Shared = NewObject<UJsonTestObject>();
	First->Child = Shared;
	// Shared appears twice side by side and once more below First. An object is refused only while
	// it is itself still being written, so all three are allowed.
	Objects.InstancedArray = {Shared, Shared, First};
	EXPECT_NE(Write(Objects), TEXT("<failed>"));
}

TEST(JsonPropertyWriterTest, NestingDeeperThanTheBoundFails)
{
	const auto Chain = [](int32 Length)
	{
		FJsonTestObjects Objects;
		// Link points at the pointer to be filled next: first the struct's member, then the Child
		// of each object just made. A length of 2 gives Instanced and one Child below it.
		UJsonTestObject** Link = &Objects.Instanced;
		for (int32 Index = 0; Index < Length; ++Index)
		{
			*Link = NewObject<UJsonTestObject>();
			Link = &(*Link)->Child;
		}
		return Objects;
	};
	// The limit is the one the reader tests use, so the deepest chain that can be written can also
	// be read.
	EXPECT_NE(Write(Chain(JsonConversionMaxDepth)), TEXT("<failed>"));
	EXPECT_JSON_TEXT(Write(Chain(JsonConversionMaxDepth + 1)), TEXT("<failed>"));
}

TEST(JsonPropertyWriterTest, BlueprintStructMembersAreKeyedByAuthoredNames)
{
	// The authored name is what remains once the number and the 32 hex digits at the end are cut
	// off. Only that ending goes, so "My_Value_3_" with the digits becomes "My_Value", and
	// "Short_Name", which has no such ending, is left whole.
	const FString Guid(TEXT("0123456789ABCDEF0123456789ABCDEF"));
	UUserDefinedStruct* Struct = UUserDefinedStruct::Create(CreatePackage(TEXT("/Game/JsonWriterTest")), TEXT("BPStats"));
	FProperty* Health = Struct->AddMember<int32>(*(TEXT("Health_12_") + Guid));
	Struct->AddMember<FString>(*(TEXT("My_Value_3_") + Guid));
	FProperty* Other = Struct->AddMember<int32>(*(TEXT("HEALTH_4_") + Guid));
	Struct->AddMember<bool>(TEXT("Short_Name"));
	// Link has to follow the last AddMember, because the buffer size and the member offsets used
	// below come from it.
	Struct->Link();

	TArray<uint8> Data;
	Data.SetNumZeroed(Struct->GetPropertiesSize());
	Struct->InitializeStruct(Data.GetData());
	*Health->ContainerPtrToValuePtr<int32>(Data.GetData()) = 1;
	*Other->ContainerPtrToValuePtr<int32>(Data.GetData()) = 2;
	// Keys equal but for case make one field, in the first one's place, with the later value.
	EXPECT_JSON_TEXT(WriteStruct(Struct, Data.GetData()), TEXT("{\"HEALTH\":2,\"My_Value\":\"\",\"Short_Name\":false}"));
	// The struct holds an FString inside a plain byte array, which would not release it, so it is
	// destroyed by hand.
	Struct->DestroyStruct(Data.GetData());
}
