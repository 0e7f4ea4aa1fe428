/*
 * Checks the converter from four sides: exact text in both layouts, reading that text back,
 * agreement with the engine's own converter, and calls for a single property. Most of it runs on
 * the profile from MakeProfile, whose values are picked to show lost precision, missing escapes or
 * wrong key order. The expected texts are literals, so a change to MakeProfile or to the profile's
 * members has to be carried into both layouts. The Blueprint test builds its structs at run time
 * instead and works on a raw buffer.
 */
#include "JsonObjectConverter.h"
#include "ZkBPJsonTestHelpers.h"
#include "ZkBPJsonTestTypes.h"
#include "ZkJsonConverter.h"

#include "UObject/UserDefinedStruct.h"

#include <limits>

using ZkBPJsonTest::JsonToStruct;
using ZkBPJsonTest::StructToJson;

namespace
{
	// A profile with a value in every member, the transient and deprecated ones included.
	FZkTestProfile MakeProfile(UZkTestItem* Linked)
	{
		FZkTestProfile Profile;
		Profile.Count = 5;
		// 9007199254740993 is the first whole number a double cannot hold. If the conversion went
		// through a double, the text would end in 992 instead of 993.
		Profile.BigId = (int64(1) << 53) + 1;
		// Doubles of this size are 16 apart, so this odd number also survives only if it is
		// carried as an integer.
		Profile.PlatformId = 76561198000000001ull;
		// The nearest float to 0.1, widened to double, prints as 0.10000000149011612, which is
		// what the expected texts contain.
		Profile.Ratio = 0.1f;
		Profile.Precise = 2.5;
		Profile.bActive = true;
		Profile.Mood = EZkTestMood::Angry;
		// The quotes and the line feed have to be escaped in the text and restored on reading.
		Profile.Title = TEXT("Hero \"One\"\n");
		Profile.Tag = FName(TEXT("Knight"));
		Profile.Caption = FText::FromString(TEXT("Sir"));
		Profile.Created = FDateTime(2020, 1, 2, 3, 4, 5, 600);
		Profile.Tint = FLinearColor(1.0f, 0.5f, 0.0f, 1.0f);
		Profile.Paint = FColor(255, 0, 0, 255);
		Profile.Home = FZkTestPoint{1.5f, -2.0f};
		Profile.Path = {FZkTestPoint{0.0f, 0.0f}, FZkTestPoint{1.0f, 1.0f}};
		Profile.Extremes = {MIN_int64, MAX_int64};
		Profile.Labels = {TEXT("a"), TEXT("b")};
		// JSON keys are strings, so the ranks become "1" and "20" and have to be parsed back into
		// integers.
		Profile.ByRank = {{1, TEXT("gold")}, {20, TEXT("bronze")}};
		Profile.ByWeight = {{2.5f, true}};
		Profile.ByName = {{TEXT("max"), MAX_uint64}};
		Profile.ByMood = {{EZkTestMood::Angry, 3}};
		Profile.Slots[0] = 1;
		Profile.Slots[1] = 2;
		Profile.Slots[2] = 3;
		// The member is declared as the base class but holds a derived object. That is why the
		// text needs "_ClassName": without it a reader could not tell which class to create, and
		// Rarity would have no place.
		UZkTestRareItem* Held = NewObject<UZkTestRareItem>();
		Held->Level = 9;
		Held->Rarity = TEXT("epic");
		Profile.Held = Held;
		// Spare is not set here and stays null, which covers the "None" text beside the filled
		// Held.
		Profile.Linked = Linked;
		// These two are non-zero so that a converter that failed to skip them would be noticed,
		// both in the text and in the copy.
		Profile.Cache = 7;
		Profile.Legacy = 8;
		return Profile;
	}

	// Creates an object with a predictable path, since that path appears in the expected text:
	// "LinkedPretty" becomes /Engine/Transient.LinkedPretty. The tests pass different names so
	// that they do not ask for the same object.
	UZkTestItem* LinkedItem(const TCHAR* Name)
	{
		return NewObject<UZkTestItem>(GetTransientPackage(), FName(Name));
	}
}

TEST(ZkJsonConverterTest, SimpleStructInBothLayouts)
{
	// Count and bEnabled keep their defaults, which shows that default values are written and not
	// left out.
	FZkTestSimple Simple;
	Simple.Label = TEXT("x");
	EXPECT_JSON_TEXT(StructToJson(Simple, false), TEXT("{\"Count\":5,\"Label\":\"x\",\"bEnabled\":false}"));
	// The pretty layout uses CRLF line ends, tabs and a blank after the colon, whatever platform
	// the test runs on.
	EXPECT_JSON_TEXT(StructToJson(Simple, true), TEXT("{\r\n\t\"Count\": 5,\r\n\t\"Label\": \"x\",\r\n\t\"bEnabled\": false\r\n}"));
}

TEST(ZkJsonConverterTest, ProfileCondensed)
{
	const FZkTestProfile Profile = MakeProfile(LinkedItem(TEXT("LinkedCondensed")));
	// Paint's keys run B, G, R, A and Tint's R, G, B, A, because each follows the member order of
	// its own colour struct. Cache and Legacy must not appear, although the profile sets them.
	EXPECT_JSON_TEXT(StructToJson(Profile, false),
		TEXT("{\"Count\":5,\"BigId\":9007199254740993,\"PlatformId\":76561198000000001,\"Ratio\":0.10000000149011612,\"Precise\":2.5,")
		TEXT("\"bActive\":true,\"Mood\":\"Angry\",\"Title\":\"Hero \\\"One\\\"\\n\",\"Tag\":\"Knight\",\"Caption\":\"Sir\",")
		TEXT("\"Created\":\"2020.01.02-03.04.05\",\"Tint\":{\"R\":1,\"G\":0.5,\"B\":0,\"A\":1},\"Paint\":{\"B\":0,\"G\":0,\"R\":255,\"A\":255},")
		TEXT("\"Home\":{\"X\":1.5,\"Y\":-2},\"Path\":[{\"X\":0,\"Y\":0},{\"X\":1,\"Y\":1}],")
		TEXT("\"Extremes\":[-9223372036854775808,9223372036854775807],\"Labels\":[\"a\",\"b\"],")
		TEXT("\"ByRank\":{\"1\":\"gold\",\"20\":\"bronze\"},\"ByWeight\":{\"2.5\":true},\"ByName\":{\"max\":18446744073709551615},")
		TEXT("\"ByMood\":{\"Angry\":3},\"Slots\":[1,2,3],\"Held\":{\"_ClassName\":\"ZkTestRareItem\",\"Rarity\":\"epic\",\"Level\":9,\"Next\":\"None\"},")
		TEXT("\"Spare\":\"None\",\"Linked\":\"ZkTestItem'/Engine/Transient.LinkedCondensed'\"}"));
}

TEST(ZkJsonConverterTest, ProfilePretty)
{
	const FZkTestProfile Profile = MakeProfile(LinkedItem(TEXT("LinkedPretty")));
	// The layout depends on the kind of value: an object opens on the line below its key, an array
	// opens beside it. Arrays of numbers stay on one line, as in "[ 1, 2, 3 ]", while strings and
	// objects get lines of their own.
	EXPECT_JSON_TEXT(StructToJson(Profile, true),
		TEXT("{\r\n")
		TEXT("\t\"Count\": 5,\r\n")
		TEXT("\t\"BigId\": 9007199254740993,\r\n")
		TEXT("\t\"PlatformId\": 76561198000000001,\r\n")
		TEXT("\t\"Ratio\": 0.10000000149011612,\r\n")
		TEXT("\t\"Precise\": 2.5,\r\n")
		TEXT("\t\"bActive\": true,\r\n")
		TEXT("\t\"Mood\": \"Angry\",\r\n")
		TEXT("\t\"Title\": \"Hero \\\"One\\\"\\n\",\r\n")
		TEXT("\t\"Tag\": \"Knight\",\r\n")
		TEXT("\t\"Caption\": \"Sir\",\r\n")
		TEXT("\t\"Created\": \"2020.01.02-03.04.05\",\r\n")
		TEXT("\t\"Tint\":\r\n\t{\r\n\t\t\"R\": 1,\r\n\t\t\"G\": 0.5,\r\n\t\t\"B\": 0,\r\n\t\t\"A\": 1\r\n\t},\r\n")
		TEXT("\t\"Paint\":\r\n\t{\r\n\t\t\"B\": 0,\r\n\t\t\"G\": 0,\r\n\t\t\"R\": 255,\r\n\t\t\"A\": 255\r\n\t},\r\n")
		TEXT("\t\"Home\":\r\n\t{\r\n\t\t\"X\": 1.5,\r\n\t\t\"Y\": -2\r\n\t},\r\n")
		TEXT("\t\"Path\": [\r\n")
		TEXT("\t\t{\r\n\t\t\t\"X\": 0,\r\n\t\t\t\"Y\": 0\r\n\t\t},\r\n")
		TEXT("\t\t{\r\n\t\t\t\"X\": 1,\r\n\t\t\t\"Y\": 1\r\n\t\t}\r\n")
		TEXT("\t],\r\n")
		TEXT("\t\"Extremes\": [ -9223372036854775808, 9223372036854775807 ],\r\n")
		TEXT("\t\"Labels\": [\r\n\t\t\"a\",\r\n\t\t\"b\"\r\n\t],\r\n")
		TEXT("\t\"ByRank\":\r\n\t{\r\n\t\t\"1\": \"gold\",\r\n\t\t\"20\": \"bronze\"\r\n\t},\r\n")
		TEXT("\t\"ByWeight\":\r\n\t{\r\n\t\t\"2.5\": true\r\n\t},\r\n")
		TEXT("\t\"ByName\":\r\n\t{\r\n\t\t\"max\": 18446744073709551615\r\n\t},\r\n")
		TEXT("\t\"ByMood\":\r\n\t{\r\n\t\t\"Angry\": 3\r\n\t},\r\n")
		TEXT("\t\"Slots\": [ 1, 2, 3 ],\r\n")
		TEXT("\t\"Held\":\r\n\t{\r\n\t\t\"_ClassName\": \"ZkTestRareItem\",\r\n\t\t\"Rarity\": \"epic\",\r\n\t\t\"Level\": 9,\r\n\t\t\"Next\": \"None\"\r\n\t},\r\n")
		TEXT("\t\"Spare\": \"None\",\r\n")
		TEXT("\t\"Linked\": \"ZkTestItem'/Engine/Transient.LinkedPretty'\"\r\n")
		TEXT("}"));
}

TEST(ZkJsonConverterTest, EveryKindRoundTripsExceptTransientAndDeprecatedMembers)
{
	UZkTestItem* Linked = LinkedItem(TEXT("LinkedRoundTrip"));
	const FZkTestProfile Original = MakeProfile(Linked);
	// Starts from the defaults, so a member that the text does not carry is still at its default
	// after the read.
	FZkTestProfile Copy;
	JsonToStruct(StructToJson(Original, true), Copy);

	EXPECT_EQ(Copy.Count, Original.Count);
	EXPECT_EQ(Copy.BigId, Original.BigId);
	EXPECT_EQ(Copy.PlatformId, Original.PlatformId);
	// Exact equality is right here: the text holds the float widened to double, and narrowing that
	// gives the same float again.
	EXPECT_EQ(Copy.Ratio, Original.Ratio);
	EXPECT_EQ(Copy.Precise, Original.Precise);
	EXPECT_EQ(Copy.bActive, Original.bActive);
	EXPECT_EQ(Copy.Mood, Original.Mood);
	// FString's == ignores case, so a plain comparison would let a change of case pass.
	EXPECT_TRUE(Copy.Title.Equals(Original.Title, ESearchCase::CaseSensitive));
	EXPECT_EQ(Copy.Tag, Original.Tag);
	EXPECT_TRUE(Copy.Caption.EqualTo(Original.Caption));
	EXPECT_EQ(Copy.Created, FDateTime(2020, 1, 2, 3, 4, 5)); // the text carries whole seconds
	EXPECT_EQ(Copy.Tint, Original.Tint);
	EXPECT_EQ(Copy.Paint, Original.Paint);
	EXPECT_EQ(Copy.Home, Original.Home);
	EXPECT_EQ(Copy.Path, Original.Path);
	EXPECT_EQ(Copy.Extremes, Original.Extremes);
	// Count and membership are checked rather than positions, since a set promises no order.
	EXPECT_EQ(Copy.Labels.Num(), 2);
	EXPECT_TRUE(Copy.Labels.Contains(TEXT("a")) && Copy.Labels.Contains(TEXT("b")));
	EXPECT_TRUE(Copy.ByRank == Original.ByRank);
	EXPECT_TRUE(Copy.ByWeight == Original.ByWeight);
	EXPECT_TRUE(Copy.ByName == Original.ByName);
	EXPECT_TRUE(Copy.ByMood == Original.ByMood);
	EXPECT_EQ(Copy.Slots[0], 1);
	EXPECT_EQ(Copy.Slots[2], 3);
	// The instanced object comes back as a new object of its own class.
	const UZkTestRareItem* Held = Cast<UZkTestRareItem>(Copy.Held);
	// An assertion, because the checks below dereference Held; the failed cast of a wrong class
	// also gives null and stops here.
	ASSERT_NE(Held, nullptr);
	EXPECT_NE(Copy.Held, Original.Held);
	EXPECT_EQ(Held->Level, 9);
	EXPECT_EQ(Held->Rarity, TEXT("epic"));
	EXPECT_EQ(Copy.Spare, nullptr);
	// The same object, unlike Held: the path in the text is looked up and finds the existing one.
	EXPECT_EQ(Copy.Linked, Linked);
	// The original had 7 and 8 here, so 0 shows that neither value travelled through the text.
	EXPECT_EQ(Copy.Cache, 0);
	EXPECT_EQ(Copy.Legacy, 0);

	// 64-bit extremes the other way round, and a number JSON cannot hold.
	FZkTestProfile Extremes;
	// BigId now takes the negative end, and PlatformId a value above the int64 range.
	// 18446744073709551615 read as a signed number would saturate or wrap.
	Extremes.BigId = MIN_int64;
	Extremes.PlatformId = MAX_uint64;
	Extremes.Precise = std::numeric_limits<double>::quiet_NaN();
	FZkTestProfile Read;
	// Differs from the default 0.0, so the last check can tell a kept value from one that was
	// reset.
	Read.Precise = 1.0;
	JsonToStruct(StructToJson(Extremes, false), Read);
	EXPECT_EQ(Read.BigId, MIN_int64);
	EXPECT_EQ(Read.PlatformId, MAX_uint64);
	EXPECT_EQ(Read.Precise, 1.0); // written as null, which keeps the member's value
}

TEST(ZkJsonConverterTest, BlueprintStructMembersUseTheirAuthoredNamesAtEveryLevel)
{
	// Blueprint members carry a number and a 32-digit hexadecimal id behind the authored name:
	// "Health_12_0123..." has to appear as "Health". The digits mix lower and upper case so that
	// both are recognised.
	const FString Guid(TEXT("_0123456789abcdef0123456789ABCDEF"));
	UPackage* Package = CreatePackage(TEXT("/Game/ZkJsonConverterTest"));
	UUserDefinedStruct* Stats = UUserDefinedStruct::Create(Package, TEXT("BP_Stats"));
	FProperty* Health = Stats->AddMember<int32>(*(TEXT("Health_12") + Guid));
	// Linking settles offsets and size. Stats has to be linked before Player embeds it, and Player
	// before its size is asked for below.
	Stats->Link();
	UUserDefinedStruct* Player = UUserDefinedStruct::Create(Package, TEXT("BP_Player"));
	// The authored name contains an underscore itself, so cutting at the first one would give "My"
	// instead of "My_Name".
	FProperty* Name = Player->AddMember<FString>(*(TEXT("My_Name_3") + Guid));
	// Built by hand because Stats exists only at run time and there is no C++ type to give to
	// AddMember, as there is for Home.
	FProperty* StatsMember = new FStructProperty(nullptr, Player, FName(*(TEXT("Stats_4") + Guid)), -1, CPF_Edit | CPF_BlueprintVisible, Stats);
	Player->AddCppProperty(StatsMember);
	// A native struct inside a Blueprint one: its X and Y have no suffix and must come out
	// unchanged.
	Player->AddMember<FZkTestPoint>(*(TEXT("Home_5") + Guid));
	Player->Link();

	TArray<uint8> Data;
	// Raw storage for one Player. The bytes are not yet members; InitializeStruct constructs them,
	// and only then may the FString inside be assigned.
	Data.SetNumZeroed(Player->GetPropertiesSize());
	Player->InitializeStruct(Data.GetData());
	*Name->ContainerPtrToValuePtr<FString>(Data.GetData()) = TEXT("Ann");
	*Health->ContainerPtrToValuePtr<int32>(StatsMember->ContainerPtrToValuePtr<void>(Data.GetData())) = 50;

	const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	ASSERT_TRUE(FZkJsonConverter::StructToJsonFields(Player, Data.GetData(), Object->Values, 0, 0));
	FString Text;
	FJsonSerializer::Serialize(Object, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
	EXPECT_JSON_TEXT(Text, TEXT("{\"My_Name\":\"Ann\",\"Stats\":{\"Health\":50},\"Home\":{\"X\":0,\"Y\":0}}"));

	TSharedPtr<FJsonObject> Changed;
	// The keys differ in case from the authored names at both levels and still have to match. Home
	// is missing, which must not make the read fail.
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(TEXT("{\"my_name\":\"Bo\",\"STATS\":{\"health\":60}}")), Changed));
	EXPECT_TRUE(FZkJsonConverter::JsonFieldsToStruct(Changed->Values, Player, Data.GetData(), Player, Data.GetData(), 0, 0));
	EXPECT_EQ(*Name->ContainerPtrToValuePtr<FString>(Data.GetData()), TEXT("Bo"));
	// Reaching a nested value takes two steps: from the buffer to the Stats member, then by
	// Health's offset inside Stats.
	EXPECT_EQ(*Health->ContainerPtrToValuePtr<int32>(StatsMember->ContainerPtrToValuePtr<void>(Data.GetData())), 60);
	// The array frees bytes without knowing what they hold, so the FString has to be destroyed
	// while the buffer still exists.
	Player->DestroyStruct(Data.GetData());
}

// The module's converter and the engine's differ in their keys only.
TEST(ZkJsonConverterTest, TextEqualsTheEngineConvertersApartFromTheKeys)
{
	const FZkTestProfile Profile = MakeProfile(LinkedItem(TEXT("LinkedCompared")));
	FString EngineText;
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Profile, EngineText));
	FString OwnText = StructToJson(Profile, true);
	// Rewrites the profile's own keys into the engine's spelling, "Count" becoming "count". The
	// pattern includes the closing quote and the colon, so the same word used as a value is left
	// alone.
	for (TFieldIterator<FProperty> It(FZkTestProfile::StaticStruct()); It; ++It)
	{
		OwnText.ReplaceInline(*(TEXT("\"") + It->GetName() + TEXT("\":")), *(TEXT("\"") + FJsonObjectConverter::StandardizeCase(It->GetName()) + TEXT("\":")), ESearchCase::CaseSensitive);
	}
	// The loop above sees the profile's direct members only, so the keys of nested structs and
	// objects are listed by hand. A new member in one of those types has to be added here. Map
	// keys such as "max" are data and keep their spelling.
	for (const TCHAR* Member : {TEXT("Level"), TEXT("Next"), TEXT("Rarity"), TEXT("X"), TEXT("Y"), TEXT("R"), TEXT("G"), TEXT("B"), TEXT("A")})
	{
		OwnText.ReplaceInline(*FString::Printf(TEXT("\"%s\":"), Member), *FString::Printf(TEXT("\"%s\":"), *FJsonObjectConverter::StandardizeCase(Member)), ESearchCase::CaseSensitive);
	}
	EXPECT_JSON_TEXT(EngineText, OwnText);
}

TEST(ZkJsonConverterTest, SingleValuesConvertOnTheirOwn)
{
	FProperty* Slots = FZkTestProfile::StaticStruct()->FindPropertyByName(FName(TEXT("Slots")));
	ASSERT_NE(Slots, nullptr);
	FZkTestProfile Profile;
	// With slots 0, 4, 0 a mix-up of elements would show up below.
	Profile.Slots[1] = 4;
	void* Value = Slots->ContainerPtrToValuePtr<void>(&Profile);
	const TSharedPtr<FJsonValue> All = FZkJsonConverter::PropertyToJsonWithDim(Slots, Value, 0, 0, nullptr);
	ASSERT_TRUE(All.IsValid());
	EXPECT_EQ(All->AsArray().Num(), 3);
	// Same address, but without the dimension: it converts the one element there, slot 0, instead
	// of the array of three.
	const TSharedPtr<FJsonValue> First = FZkJsonConverter::PropertyValueToJson(Slots, Value, 0, 0, nullptr);
	ASSERT_TRUE(First.IsValid());
	EXPECT_EQ(First->AsNumber(), 0.0);

	// A lone number offered to a fixed array goes into the first slot and leaves the others alone.
	EXPECT_TRUE(FZkJsonConverter::JsonToPropertyWithDim(MakeShared<FJsonValueNumber>(8.0), Slots, Value, nullptr, nullptr, 0, 0));
	EXPECT_EQ(Profile.Slots[0], 8);
	// The address picks the element, here slot 2, and numeric text is accepted for an integer.
	// Slot 1 still being 4 shows that neither write spilled over.
	EXPECT_TRUE(FZkJsonConverter::JsonToPropertyValue(MakeShared<FJsonValueString>(FString(TEXT("9"))), Slots, Slots->ContainerPtrToValuePtr<void>(&Profile, 2), nullptr, nullptr, 0, 0));
	EXPECT_EQ(Profile.Slots[2], 9);
	EXPECT_EQ(Profile.Slots[1], 4);
	// A null pointer in place of a JSON value is refused with false, not dereferenced.
	EXPECT_FALSE(FZkJsonConverter::JsonToPropertyWithDim(nullptr, Slots, Value, nullptr, nullptr, 0, 0));
}
