/*
 * Checks FJsonObject as a keyed, ordered collection of JSON values. One test fills an object
 * through the setters and watches its field order, one reads a parsed object through the typed
 * getters, and one writes a filled object out as condensed text. The getters come in two styles
 * whose answers differ on a miss: Get calls return an empty value, while TryGet calls report
 * failure through their result.
 */
#include "JsonTestHelpers.h"

#include <gtest/gtest.h>

using namespace JsonTest;

namespace
{
	TArray<FString> FieldNames(const FJsonObject& Object)
	{
		TArray<FString> Names;
		Object.Values.GetKeys(Names);
		return Names;
	}

	void ExpectNames(const FJsonObject& Object, std::initializer_list<const TCHAR*> Expected)
	{
		const TArray<FString> Names = FieldNames(Object);
		// Must come before the loop, which indexes Names once per expected name. A failed ASSERT
		// leaves only this helper, so the calling test carries on.
		ASSERT_EQ(Names.Num(), int32(Expected.size()));
		int32 Index = 0;
		for (const TCHAR* Name : Expected)
		{
			// Compares with case, since a plain FString comparison would let "Name" pass for
			// "NAME".
			EXPECT_JSON_TEXT(Names[Index++], FString(Name));
		}
	}
}

TEST(JsonObjectTest, NamesIgnoreCaseAndReplacingKeepsThePlace)
{
	FJsonObject Object;
	Object.SetStringField(TEXT("Name"), TEXT("first"));
	Object.SetNumberField(TEXT("Count"), 1);
	Object.SetBoolField(TEXT("Flag"), true);
	// Finds the entry stored as "Name": the string gives way to the number 2 and the key takes the
	// new spelling, but the entry stays first, ahead of Count and Flag.
	Object.SetNumberField(TEXT("NAME"), 2);

	ExpectNames(Object, { TEXT("NAME"), TEXT("Count"), TEXT("Flag") });
	EXPECT_EQ(Object.GetNumberField(TEXT("name")), 2);
	EXPECT_TRUE(Object.HasField(TEXT("count")));
	EXPECT_TRUE(Object.HasTypedField<EJson::Number>(TEXT("nAmE")));
	EXPECT_FALSE(Object.HasTypedField<EJson::String>(TEXT("name")));

	Object.RemoveField(TEXT("COUNT"));
	ExpectNames(Object, { TEXT("NAME"), TEXT("Flag") });
	EXPECT_FALSE(Object.HasField(TEXT("Count")));
}

TEST(JsonObjectTest, TypedGettersConvertOrGiveEmptyValues)
{
	const TSharedPtr<FJsonObject> Object = ParseObject(TEXT(
		R"({"number": 2.5, "text": "7", "flag": true, "list": ["a", 1, false], "mixed": ["a", {}], "child": {"x": 1}, "none": null})"));
	// The lines below dereference Object, so a failed parse has to end the test here.
	ASSERT_TRUE(Object);

	EXPECT_JSON_TEXT(Object->GetStringField(TEXT("number")), FString(TEXT("2.5")));
	EXPECT_EQ(Object->GetNumberField(TEXT("text")), 7);
	// Rounded, not cut off: 2.5 gives 3.
	EXPECT_EQ(Object->GetIntegerField(TEXT("number")), 3);
	EXPECT_TRUE(Object->GetBoolField(TEXT("flag")));
	EXPECT_EQ(Object->GetArrayField(TEXT("list")).Num(), 3);
	EXPECT_EQ(Object->GetObjectField(TEXT("child"))->GetNumberField(TEXT("X")), 1);

	// Missing fields and fields of another kind.
	EXPECT_JSON_TEXT(Object->GetStringField(TEXT("missing")), FString());
	EXPECT_EQ(Object->GetNumberField(TEXT("missing")), 0);
	EXPECT_TRUE(Object->GetArrayField(TEXT("child")).IsEmpty());
	EXPECT_FALSE(Object->GetObjectField(TEXT("list")).IsValid());
	// A field of the wrong kind yields a value object of type Null, not a null pointer, so reading
	// Type through it works.
	EXPECT_EQ(Object->GetField<EJson::String>(TEXT("number"))->Type, EJson::Null);
	// None as the wanted kind matches whatever is there, here the number.
	EXPECT_EQ(Object->GetField<EJson::None>(TEXT("number"))->Type, EJson::Number);
	EXPECT_FALSE(Object->TryGetField(TEXT("missing")).IsValid());
	EXPECT_TRUE(Object->HasTypedField<EJson::Null>(TEXT("none")));

	FString Text;
	int32 Integer = 0;
	bool bFlag = false;
	const TArray<TSharedPtr<FJsonValue>>* List = nullptr;
	const TSharedPtr<FJsonObject>* Child = nullptr;
	EXPECT_TRUE(Object->TryGetStringField(TEXT("flag"), Text));
	EXPECT_JSON_TEXT(Text, FString(TEXT("true")));
	EXPECT_FALSE(Object->TryGetStringField(TEXT("list"), Text));
	EXPECT_TRUE(Object->TryGetNumberField(TEXT("text"), Integer));
	EXPECT_EQ(Integer, 7);
	EXPECT_FALSE(Object->TryGetNumberField(TEXT("missing"), Integer));
	// The number 2.5 counts as true because it is not zero.
	EXPECT_TRUE(Object->TryGetBoolField(TEXT("number"), bFlag));
	EXPECT_TRUE(bFlag);
	EXPECT_TRUE(Object->TryGetArrayField(TEXT("list"), List));
	EXPECT_FALSE(Object->TryGetArrayField(TEXT("child"), List));
	EXPECT_TRUE(Object->TryGetObjectField(TEXT("CHILD"), Child));
	EXPECT_FALSE(Object->TryGetObjectField(TEXT("none"), Child));

	TArray<FString> Strings;
	// Each element is converted on its own: "a", 1 and false become "a", "1" and "false".
	EXPECT_TRUE(Object->TryGetStringArrayField(TEXT("list"), Strings));
	ASSERT_EQ(Strings.Num(), 3);
	EXPECT_JSON_TEXT(Strings[1], FString(TEXT("1")));
	EXPECT_JSON_TEXT(Strings[2], FString(TEXT("false")));
	// The {} in "mixed" has no string form, and one such element fails the whole call.
	EXPECT_FALSE(Object->TryGetStringArrayField(TEXT("mixed"), Strings));
	EXPECT_EQ(Strings.Num(), 3); // left as it was
}

TEST(JsonObjectTest, SettersStoreEachKind)
{
	FJsonObject Object;
	const TSharedPtr<FJsonObject> Child = MakeShared<FJsonObject>();
	Child->SetStringField(TEXT("inner"), TEXT("v"));
	Object.SetArrayField(TEXT("list"), { MakeShared<FJsonValueNumber>(1.0), MakeShared<FJsonValueNull>() });
	Object.SetObjectField(TEXT("child"), Child);
	Object.SetField(TEXT("raw"), MakeShared<FJsonValueString>(FString(TEXT("r"))));

	// FJsonValueObject takes a shared pointer, so the local object is copied into one first. The
	// expected text also fixes the order of the fields as the order in which they were set.
	EXPECT_JSON_TEXT(WriteCondensed(MakeShared<FJsonValueObject>(MakeShared<FJsonObject>(Object))),
		FString(TEXT(R"({"list":[1,null],"child":{"inner":"v"},"raw":"r"})")));
}
