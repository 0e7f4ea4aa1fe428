/*
 * Checks the text form of property values in both directions: ExportTextItem writes it, and
 * ImportText reads it and returns where it stopped, or null if it could not. FEveryKind supplies
 * members of many kinds, MakeFilled gives them telling values, and the tests reach them through
 * reflection. Object references are written as paths, so reading them back needs the target object
 * to exist under its name. The last tests use structs built at run time, whose stored member names
 * differ from the authored ones.
 */
#include "TestTypes.h"

#include "UObject/UserDefinedStruct.h"

#include <gtest/gtest.h>

#include <regex>

namespace
{
	UScriptStruct* EveryKindStruct() { return FEveryKind::StaticStruct(); }

	FProperty* Member(const TCHAR* Name)
	{
		FProperty* Property = EveryKindStruct()->FindPropertyByName(FName(Name));
		// An EXPECT because gtest's ASSERT macros can only be used in functions that return void.
		// The message names the member that was not found.
		EXPECT_NE(Property, nullptr) << FTCHARToUTF8(Name).Get();
		return Property;
	}

	// Gives the text of one member. PPF_Delimited asks for the quoted and escaped form of a
	// string.
	FString ExportMember(const FEveryKind& Value, const TCHAR* Name, int32 PortFlags = 0)
	{
		FString Text;
		FProperty* Property = Member(Name);
		Property->ExportTextItem(Text, Property->ContainerPtrToValuePtr(&Value), nullptr, nullptr, PortFlags);
		return Text;
	}

	// Nearly all members get a value other than their default, so an import that silently does
	// nothing is noticed when the result is compared with the source.
	FEveryKind MakeFilled(UObject* Target)
	{
		FEveryKind Value;
		Value.I8 = -8;
		Value.I16 = -1600;
		Value.I32 = -320000;
		// Needs more than 32 bits, so a detour through int32 would lose it. The unsigned values
		// below likewise exceed the signed range of their width: 65000 is above 32767.
		Value.I64 = -(int64(1) << 40);
		Value.U8 = 200;
		Value.U16 = 65000;
		Value.U32 = 4000000000u;
		Value.U64 = 18000000000000000000ull;
		// This and the -1.5 below are exact in binary and short in decimal, so six decimals of
		// text bring back the same value.
		Value.F = 0.25f;
		Value.D = -1.5;
		Value.bFlag = true;
		// bBitA stays clear, which shows whether the two flags are kept apart.
		Value.bBitB = 1;
		Value.Color = ETestColor::Blue;
		Value.Legacy = ETestLegacy::Second;
		// Quotes, a comma, parentheses and a line break all mean something in the text format, so
		// they have to be escaped or quoted to come back unharmed.
		Value.Str = TEXT("say \"hi\", (twice)\n");
		Value.Name = FName(TEXT("Some_Name"));
		Value.Text = FText::FromString(TEXT("Shown"));
		Value.Point = FTestPoint{3, 4.5f, TEXT("p")};
		Value.Numbers = {1, 2, 3};
		Value.Tags = {TEXT("red"), TEXT("green")};
		Value.Scores.Add(TEXT("alice"), 10);
		Value.Scores.Add(TEXT("bob"), 20);
		Value.Object = Target;
		Value.Class = UTestObject::StaticClass();
		Value.Weak = Target;
		Value.Soft = Target;
		Value.Lazy = Target;
		Value.Interface = FScriptInterface(Target);
		Value.Delegate.BindUFunction(Target, FName(TEXT("IsEven")));
		Value.Event.AddUniqueDynamic(Target, FName(TEXT("HandleEvent")));
		// The 678 milliseconds are there to be lost: the text form ends at whole seconds.
		Value.When = FDateTime(2020, 1, 2, 3, 4, 5, 678);
		Value.Fixed[0] = 7;
		Value.Fixed[2] = 9;
		return Value;
	}
}

TEST(PropertyTextTest, ExportsTheEngineFormats)
{
	// The name is given so that the paths in the expected texts are known.
	UTestObject* Target = NewObject<UTestObject>(nullptr, FName(TEXT("TextTarget")));
	const FEveryKind Value = MakeFilled(Target);
	const struct
	{
		const TCHAR* Member;
		const TCHAR* Expected;
		// Applies to the outermost value. With 0 the Str member comes out bare, while strings
		// inside a struct, array or map are quoted all the same, since the commas around them
		// would otherwise be ambiguous.
		int32 PortFlags;
	} Cases[] = {
		{TEXT("I32"), TEXT("-320000"), 0},
		{TEXT("U64"), TEXT("18000000000000000000"), 0},
		{TEXT("F"), TEXT("0.250000"), 0},
		{TEXT("bFlag"), TEXT("True"), 0},
		{TEXT("bBitA"), TEXT("False"), 0},
		{TEXT("bBitB"), TEXT("True"), 0},
		{TEXT("Color"), TEXT("Blue"), 0},
		{TEXT("Legacy"), TEXT("Second"), 0},
		{TEXT("Str"), TEXT("say \"hi\", (twice)\n"), 0},
		{TEXT("Str"), TEXT("\"say \\\"hi\\\", (twice)\\n\""), PPF_Delimited},
		{TEXT("Name"), TEXT("Some_Name"), 0},
		{TEXT("Text"), TEXT("INVTEXT(\"Shown\")"), 0},
		{TEXT("Point"), TEXT("(X=3,Y=4.500000,Label=\"p\")"), 0},
		{TEXT("Numbers"), TEXT("(1,2,3)"), 0},
		{TEXT("Tags"), TEXT("(\"red\",\"green\")"), 0},
		{TEXT("Scores"), TEXT("((\"alice\",10),(\"bob\",20))"), 0},
		{TEXT("Object"), TEXT("TestObject'/Engine/Transient.TextTarget'"), 0},
		{TEXT("Class"), TEXT("Class'/Script/CoreUObjectTests.TestObject'"), 0},
		{TEXT("Soft"), TEXT("/Engine/Transient.TextTarget"), 0},
		{TEXT("Delegate"), TEXT("/Engine/Transient.TextTarget.IsEven"), 0},
		{TEXT("Event"), TEXT("(/Engine/Transient.TextTarget.HandleEvent)"), 0},
		{TEXT("When"), TEXT("2020.01.02-03.04.05"), 0},
	};
	for (const auto& Case : Cases)
	{
		// Compared with case, as FString's == would accept "true" for "True".
		EXPECT_TRUE(ExportMember(Value, Case.Member, Case.PortFlags).Equals(Case.Expected, ESearchCase::CaseSensitive))
			<< FTCHARToUTF8(Case.Member).Get() << ": " << ExportMember(Value, Case.Member, Case.PortFlags).ToUtf8();
	}

	FEveryKind Empty;
	// A null object and an unbound delegate are both written as None, while an empty array keeps
	// its parentheses.
	EXPECT_EQ(ExportMember(Empty, TEXT("Object")), TEXT("None"));
	EXPECT_EQ(ExportMember(Empty, TEXT("Delegate")), TEXT("None"));
	EXPECT_EQ(ExportMember(Empty, TEXT("Numbers")), TEXT("()"));
}

TEST(PropertyTextTest, EveryKindRoundTripsThroughText)
{
	UTestObject* Target = NewObject<UTestObject>(nullptr, FName(TEXT("RoundTripTarget")));
	const FEveryKind Source = MakeFilled(Target);
	// Goes through the properties by reflection, so a member added to FEveryKind is covered
	// without a change here. It needs a value in MakeFilled to be tested in earnest.
	for (TFieldIterator<FProperty> It(EveryKindStruct()); It; ++It)
	{
		for (int32 Flags : {0, int32(PPF_Delimited)})
		{
			FString Text;
			It->ExportTextItem(Text, It->ContainerPtrToValuePtr(&Source), nullptr, nullptr, Flags);
			// Made anew on each pass, so nothing is left over from the import with the other
			// flags.
			FEveryKind Imported;
			const TCHAR* End = It->ImportText(*Text, It->ContainerPtrToValuePtr(&Imported), Flags, nullptr);
			// Stops the test on null, because End is dereferenced next.
			ASSERT_NE(End, nullptr) << It->GetName().ToUtf8() << " could not read " << Text.ToUtf8();
			// The import must use up the whole text; an end pointer short of the terminator means
			// that part of it was not understood.
			EXPECT_EQ(*End, 0) << It->GetName().ToUtf8();
			// Identical would fail here because of the lost 678 milliseconds, so the value is
			// compared with the whole second instead.
			if (It->GetFName() == FName(TEXT("When")))
			{
				// Parts of a second are not part of the text.
				EXPECT_EQ(Imported.When, FDateTime(2020, 1, 2, 3, 4, 5));
				continue;
			}
			EXPECT_TRUE(It->Identical(It->ContainerPtrToValuePtr(&Source), It->ContainerPtrToValuePtr(&Imported)))
				<< It->GetName().ToUtf8() << " from " << Text.ToUtf8();
		}
	}
}

TEST(PropertyTextTest, WholeStructRoundTripsAndBadTextChangesNothing)
{
	UTestObject* Target = NewObject<UTestObject>(nullptr, FName(TEXT("StructTarget")));
	const FEveryKind Source = MakeFilled(Target);
	// Wraps the struct in one property, so that all members are written and read as a single
	// value.
	FStructProperty Property(nullptr, nullptr, FName(TEXT("Value")), 0, CPF_None, EveryKindStruct());
	FString Text;
	Property.ExportTextItem(Text, &Source, nullptr, nullptr, 0);
	FEveryKind Imported;
	ASSERT_NE(Property.ImportText(*Text, &Imported, 0, nullptr), nullptr) << Text.ToUtf8();
	// The last element of a fixed-size array, to show that the text of the struct covers more than
	// the first one.
	EXPECT_EQ(Imported.Fixed[2], 9);
	EXPECT_EQ(Imported.Scores.FindRef(TEXT("bob")), 20);
	EXPECT_EQ(Imported.Point, Source.Point);

	// Wrong in different ways: an unknown member, a value that is no number, a missing bracket at
	// either end or inside, an unknown enum name, an object that does not exist, no text at all,
	// and a string without its closing quote.
	const TCHAR* BadTexts[] = {
		TEXT("(I32=5,Unknown=1)"), TEXT("(I32=notanumber)"), TEXT("(I32=5"), TEXT("I32=5)"), TEXT("(Numbers=(1,2)"),
		TEXT("(Color=Purple)"), TEXT("(Object=TestObject'/Engine/Transient.Missing')"), TEXT(""), TEXT("(Str=\"unterminated)"),
	};
	for (const TCHAR* Bad : BadTexts)
	{
		FEveryKind Untouched = MakeFilled(Target);
		EXPECT_EQ(Property.ImportText(Bad, &Untouched, 0, nullptr), nullptr) << FTCHARToUTF8(Bad).Get();
		// In "(I32=5,Unknown=1)" the 5 is good and the fault comes after it, yet I32 must still be
		// -320000. A failed import may not leave the members it had already read behind.
		EXPECT_EQ(Untouched.I32, Source.I32) << FTCHARToUTF8(Bad).Get();
		EXPECT_EQ(Untouched.Numbers, Source.Numbers);
	}
}

TEST(PropertyTextTest, NumbersAndBoolsReadTheirTextForms)
{
	// Shared by all cases, so the order of the table matters for the checks after the loop.
	FEveryKind Value;
	const struct
	{
		const TCHAR* Member;
		const TCHAR* Text;
		bool bAccepted;
	} Cases[] = {
		{TEXT("I32"), TEXT("  -17"), true}, {TEXT("I32"), TEXT("x1"), false}, {TEXT("F"), TEXT("1e3"), true},
		{TEXT("F"), TEXT(".5"), true}, {TEXT("F"), TEXT("."), false}, {TEXT("bFlag"), TEXT("Yes"), true},
		{TEXT("bFlag"), TEXT("maybe"), false}, {TEXT("Color"), TEXT("ETestColor::Green"), true}, {TEXT("Color"), TEXT("1"), true},
		{TEXT("Legacy"), TEXT("ETestLegacy::First"), true},
	};
	for (const auto& Case : Cases)
	{
		FProperty* Property = Member(Case.Member);
		const bool bAccepted = Property->ImportText(Case.Text, Property->ContainerPtrToValuePtr(&Value), 0, nullptr) != nullptr;
		EXPECT_EQ(bAccepted, Case.bAccepted) << FTCHARToUTF8(Case.Member).Get() << " <- " << FTCHARToUTF8(Case.Text).Get();
	}
	// 1e3 was read first, then .5, and the lone "." was refused and left the 0.5 in place.
	EXPECT_EQ(Value.F, 0.5f);
	// Set twice, by the qualified name and then by the number 1, which is Green as well.
	EXPECT_EQ(Value.Color, ETestColor::Green);
}

TEST(PropertyTextTest, UserDefinedStructMembersHaveAuthoredNames)
{
	UUserDefinedStruct* Struct = UUserDefinedStruct::Create(CreatePackage(TEXT("/Game/Structs")), TEXT("S_Player"));
	const FString Guid = TEXT("0123456789ABCDEF0123456789ABCDEF");
	// A stored name is the authored name, a number and 32 hex digits. Cutting the last two parts
	// off gives Health.
	FProperty* Health = Struct->AddMember<int32>(*(TEXT("Health_12_") + Guid));
	// Underscores can be part of the authored name, so the cut is made from the end: My_Value_3_
	// and the GUID give My_Value.
	FProperty* MyValue = Struct->AddMember<FString>(*(TEXT("My_Value_3_") + Guid));
	// Ends in a number but has no GUID, so it is not of the stored form and stays as it is.
	FProperty* Short = Struct->AddMember<bool>(TEXT("Plain_1"));
	// Has a GUID but no number in front of it, so nothing is cut here either.
	FProperty* Leading = Struct->AddMember<float>(*(TEXT("_X_") + Guid));
	Struct->Link();

	EXPECT_EQ(Health->GetAuthoredName(), TEXT("Health"));
	EXPECT_TRUE(MyValue->GetAuthoredName().Equals(TEXT("My_Value"), ESearchCase::CaseSensitive));
	EXPECT_EQ(Short->GetAuthoredName(), TEXT("Plain_1"));
	EXPECT_EQ(Leading->GetAuthoredName(), Leading->GetName());
	EXPECT_TRUE(Member(TEXT("I32"))->GetAuthoredName().Equals(TEXT("I32"), ESearchCase::CaseSensitive));

	// Members laid out at run time can hold values.
	TArray<uint8> Memory;
	Memory.AddZeroed(Struct->GetPropertiesSize());
	// The zeroed bytes become a struct value here, which must happen before a string is assigned
	// into them.
	Struct->InitializeStruct(Memory.GetData());
	*MyValue->ContainerPtrToValuePtr<FString>(Memory.GetData()) = TEXT("kept");
	FString Text;
	FStructProperty(nullptr, nullptr, FName(TEXT("V")), 0, CPF_None, Struct).ExportTextItem(Text, Memory.GetData(), nullptr, nullptr, 0);
	EXPECT_TRUE(Text.Contains(TEXT("\"kept\"")));
	// The byte array frees its memory but knows nothing of the string inside it, so the struct's
	// members are destroyed first.
	Struct->DestroyStruct(Memory.GetData());
}

// A content struct's members are named by MakeMemberName. Another spelling of the
// same word already in the name table must not change the authored spelling.
TEST(PropertyTextTest, MadeMemberNamesKeepTheAuthoredSpelling)
{
	// FName treats spellings that differ in case as one name. These have to come before the
	// members are made, so that the table already holds the other spelling.
	const FName SeenBefore[] = {FName(TEXT("url")), FName(TEXT("VALUE"))};
	(void)SeenBefore;
	UUserDefinedStruct* Struct = UUserDefinedStruct::Create(CreatePackage(TEXT("/Game/Structs")), TEXT("S_Request"));
	FProperty* Url = Struct->AddMember<FString>(*Struct->MakeMemberName(TEXT("Url")).ToString());
	FProperty* Value = Struct->AddMember<int32>(*Struct->MakeMemberName(TEXT("value")).ToString());
	Struct->Link();

	EXPECT_TRUE(Url->GetAuthoredName().Equals(TEXT("Url"), ESearchCase::CaseSensitive)) << Url->GetName().ToUtf8();
	EXPECT_TRUE(Value->GetAuthoredName().Equals(TEXT("value"), ESearchCase::CaseSensitive)) << Value->GetName().ToUtf8();
	// The number counts the members from 0, so Url gets 0 and value gets 1, and the GUID is in
	// upper case.
	EXPECT_TRUE(std::regex_match(Url->GetName().ToUtf8(), std::regex("Url_0_[0-9A-F]{32}"))) << Url->GetName().ToUtf8();
	EXPECT_TRUE(std::regex_match(Value->GetName().ToUtf8(), std::regex("value_1_[0-9A-F]{32}"))) << Value->GetName().ToUtf8();
	// Lookup by authored name ignores case but wants the whole name: "Url_0" is a piece of the
	// stored name and finds nothing.
	EXPECT_EQ(Struct->FindPropertyByAuthoredName(TEXT("URL")), Url);
	EXPECT_EQ(Struct->FindPropertyByAuthoredName(TEXT("Value")), Value);
	EXPECT_EQ(Struct->FindPropertyByAuthoredName(TEXT("Url_0")), nullptr);

	// The same declaration gives the same GUID in every run; another struct another one.
	const FString Guid = Url->GetName().Right(32);
	// Just the last 32 characters are compared, which leaves the member number out of it.
	EXPECT_TRUE(Struct->MakeMemberName(TEXT("Url")).ToString().EndsWith(Guid, ESearchCase::CaseSensitive));
	UUserDefinedStruct* Other = UUserDefinedStruct::Create(CreatePackage(TEXT("/Game/Structs")), TEXT("S_Other"));
	EXPECT_FALSE(Other->MakeMemberName(TEXT("Url")).ToString().EndsWith(Guid));

	// Text for people names members as authored; the engine's text by stored names.
	// Import reads either.
	TArray<uint8> Memory;
	Memory.AddZeroed(Struct->GetPropertiesSize());
	Struct->InitializeStruct(Memory.GetData());
	const FStructProperty Property(nullptr, nullptr, FName(TEXT("V")), 0, CPF_None, Struct);
	// The member is written URL here although it was declared as Url; the export below must still
	// give the declared spelling.
	ASSERT_NE(Property.ImportText(TEXT("(URL=\"a\",value=3)"), Memory.GetData(), 0, nullptr), nullptr);
	FString ForPeople;
	Property.ExportTextItem(ForPeople, Memory.GetData(), nullptr, nullptr, PPF_ExternalEditor);
	EXPECT_TRUE(ForPeople.Equals(TEXT("(Url=\"a\",value=3)"), ESearchCase::CaseSensitive)) << ForPeople.ToUtf8();
	FString ForEngine;
	Property.ExportTextItem(ForEngine, Memory.GetData(), nullptr, nullptr, PPF_None);
	EXPECT_TRUE(ForEngine.StartsWith(TEXT("(") + Url->GetName() + TEXT("=\"a\","), ESearchCase::CaseSensitive)) << ForEngine.ToUtf8();
	// The GUIDs contain no equals sign, so "=3" occurs once, at the value member. Reading back 4
	// shows that the import found the member by its stored name and wrote it, and did not just
	// leave the earlier 3.
	ASSERT_NE(Property.ImportText(*ForEngine.Replace(TEXT("=3"), TEXT("=4")), Memory.GetData(), 0, nullptr), nullptr);
	EXPECT_EQ(*Value->ContainerPtrToValuePtr<int32>(Memory.GetData()), 4);
	Struct->DestroyStruct(Memory.GetData());
}
