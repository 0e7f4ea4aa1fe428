// Types named in content text: every type a module's function uses reads back
// from its own text, and text that names no type is refused.
#include "Content/ContentTypes.h"

#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
	// Builds a property with no owner, named Value, from a type's text. The result is null when
	// the text is refused, with the reason in OutError, and the caller owns the property
	// otherwise.
	std::unique_ptr<FProperty> FromText(const TCHAR* Text, FString& OutError)
	{
		return std::unique_ptr<FProperty>(CreatePropertyFromTypeText(Text, {nullptr, nullptr, FName(TEXT("Value")), 0, CPF_None}, OutError));
	}
}

// Goes through the functions that are loaded instead of a fixed list, so a module with a new
// parameter type is covered as soon as it is linked.
TEST(ContentTypesTest, EveryParameterTypeOfTheGameReadsBackFromItsText)
{
	int32 Checked = 0;
	ForEachObjectOfClass(UFunction::StaticClass(), [&Checked](UObject* Object)
	{
		UFunction* Function = static_cast<UFunction*>(Object);
		// Only functions from native modules live in packages under /Script/; others are left out.
		if (!Function->GetOutermost()->GetName().StartsWith(TEXT("/Script/")))
		{
			return;
		}
		for (TFieldIterator<FProperty> It(Function); It; ++It)
		{
			// Content passes the name of a function to a delegate parameter, not a variable, so
			// these need no readable type text.
			if (CastField<FDelegateProperty>(*It) || CastField<FMulticastDelegateProperty>(*It))
			{
				continue;
			}
			// The round trip goes from property to text, to a new property and to text again. Both
			// texts must agree.
			const FString Text = GetContentTypeText(*It);
			FString Error;
			std::unique_ptr<FProperty> ReadBack(CreatePropertyFromTypeText(Text, {nullptr, nullptr, It->GetFName(), 0, CPF_None}, Error));
			// A failure here leaves only the lambda, so the remaining functions are still checked.
			ASSERT_TRUE(ReadBack) << Function->GetName().ToUtf8() << "." << It->GetName().ToUtf8() << ": " << Error.ToUtf8();
			// FString's == ignores case, so the comparison asks for exact case explicitly.
			EXPECT_TRUE(GetContentTypeText(ReadBack.get()).Equals(Text, ESearchCase::CaseSensitive)) << Text.ToUtf8();
			// Equal text is not enough: a different size would mean another memory layout for the
			// same name.
			EXPECT_EQ(ReadBack->ElementSize, It->ElementSize) << Text.ToUtf8();
			EXPECT_TRUE(CanBindVariable(*It, ReadBack.get(), false) && CanBindVariable(*It, ReadBack.get(), true)) << Text.ToUtf8();
			++Checked;
		}
	});
	// Guards against a walk that finds few or no functions and so passes without testing much.
	EXPECT_GT(Checked, 20);
}

TEST(ContentTypesTest, TypesAreNamedAsTheEngineSpellsThem)
{
	// Each pair is the text as written and the spelling it must come back with. Prefixes and
	// spacing may vary on input: FVector and Vector both give Vector, and Actor gives AActor.
	const std::pair<const TCHAR*, const TCHAR*> Cases[] = {
		{TEXT("TMap<FString,TArray<int32>>"), TEXT("TMap<FString, TArray<int32>>")},
		{TEXT("FVector"), TEXT("Vector")},
		{TEXT("Vector"), TEXT("Vector")},
		{TEXT("UObject*"), TEXT("UObject")},
		{TEXT("AActor"), TEXT("AActor")},
		{TEXT("Actor"), TEXT("AActor")},
		{TEXT("TSubclassOf<AActor>"), TEXT("TSubclassOf<AActor>")},
		{TEXT("TWeakObjectPtr<UObject>"), TEXT("TWeakObjectPtr<UObject>")},
		{TEXT("TSoftObjectPtr<AActor>"), TEXT("TSoftObjectPtr<AActor>")},
		{TEXT("TSet<FName>"), TEXT("TSet<FName>")},
		{TEXT("ESearchCase"), TEXT("ESearchCase")},
		{TEXT(" double "), TEXT("double")},
		{TEXT("FText"), TEXT("FText")},
		{TEXT("TArray<uint8>"), TEXT("TArray<uint8>")},
	};
	for (const auto& [Text, Expected] : Cases)
	{
		FString Error;
		const std::unique_ptr<FProperty> Property = FromText(Text, Error);
		ASSERT_TRUE(Property) << FString(Text).ToUtf8() << ": " << Error.ToUtf8();
		EXPECT_TRUE(GetContentTypeText(Property.get()).Equals(Expected, ESearchCase::CaseSensitive)) << GetContentTypeText(Property.get()).ToUtf8();
	}
}

TEST(ContentTypesTest, TextThatNamesNoTypeIsRefused)
{
	// The faults lie at different depths, so an unknown name inside TMap must be reported as
	// clearly as one standing alone.
	const std::pair<const TCHAR*, const char*> Cases[] = {
		{TEXT(""), "a type name is missing"},
		{TEXT("Nonexistent"), "unknown type \"Nonexistent\""},
		{TEXT("TArray<>"), "a type name is missing"},
		{TEXT("TArray<int32"), "not closed with '>'"},
		{TEXT("TArray<int32, int32>"), "TArray takes 1 type argument"},
		{TEXT("int32 int32"), "unexpected \"int32\""},
		{TEXT("int32<bool>"), "int32 takes no type arguments"},
		{TEXT("TSubclassOf<int32>"), "TSubclassOf needs a class"},
		{TEXT("TMap<FString, Nonexistent>"), "unknown type \"Nonexistent\""},
	};
	for (const auto& [Text, Message] : Cases)
	{
		FString Error;
		EXPECT_FALSE(FromText(Text, Error)) << FString(Text).ToUtf8();
		EXPECT_NE(Error.ToUtf8().find(Message), std::string::npos) << Error.ToUtf8();
	}
}

TEST(ContentTypesTest, LiteralsAreReadInTheEngineTextFormatAndWhole)
{
	FString Error;
	const std::unique_ptr<FProperty> Numbers = FromText(TEXT("TArray<int32>"), Error);
	// Declared after Numbers and so destroyed before it, while the property that describes the
	// value still exists.
	FPropertyValue Value(Numbers.get());
	EXPECT_TRUE(ImportContentLiteral(Numbers.get(), TEXT("(1, 2,3)"), Value.Get(), Error)) << Error.ToUtf8();
	EXPECT_EQ(static_cast<TArray<int32>*>(Value.Get())->Num(), 3);
	// "(1,2)" is a valid array by itself, but the text left after it makes the whole literal fail.
	EXPECT_FALSE(ImportContentLiteral(Numbers.get(), TEXT("(1,2) (3)"), Value.Get(), Error));
	EXPECT_NE(Error.ToUtf8().find("unexpected \"(3)\""), std::string::npos) << Error.ToUtf8();

	const std::unique_ptr<FProperty> Text = FromText(TEXT("FString"), Error);
	FPropertyValue String(Text.get());
	EXPECT_TRUE(ImportContentLiteral(Text.get(), TEXT("\"quoted \\\"text\\\"\""), String.Get(), Error));
	// The outer quotes are gone and each \" has become a plain quote.
	EXPECT_TRUE(static_cast<FString*>(String.Get())->Equals(TEXT("quoted \"text\""), ESearchCase::CaseSensitive));
}
