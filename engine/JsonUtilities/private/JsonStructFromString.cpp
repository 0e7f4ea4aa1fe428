/*
 * Turns one JSON string into a struct value, written directly to the caller's memory. Colours and
 * date-times are matched by type first, then the struct's native text import is tried, then the
 * property's member-wise import. Only the date-time branch can report failure.
 */
#include "JsonStructFromString.h"

#include "Math/Color.h"
#include "Misc/DateTime.h"

namespace
{
	bool ParseDateTime(const FString& Text, FDateTime& OutDateTime)
	{
		if (FCString::Stricmp(*Text, TEXT("min")) == 0)
		{
			OutDateTime = FDateTime::MinValue();
			return true;
		}
		if (FCString::Stricmp(*Text, TEXT("max")) == 0)
		{
			OutDateTime = FDateTime::MaxValue();
			return true;
		}
		if (FCString::Stricmp(*Text, TEXT("now")) == 0)
		{
			OutDateTime = FDateTime::UtcNow();
			return true;
		}
		// Parsing goes into a local, so text that neither format accepts leaves the caller's value
		// untouched.
		FDateTime Parsed;
		if (FDateTime::ParseIso8601(*Text, Parsed) || FDateTime::Parse(Text, Parsed))
		{
			OutDateTime = Parsed;
			return true;
		}
		return false;
	}
}

bool JsonStringToStruct(const FString& Text, const FStructProperty& Property, void* Data)
{
	// The types are compared, not their names: a Blueprint struct named like one of
	// these has another layout.
	const UScriptStruct* Struct = Property.Struct;
	if (Struct == TBaseStructure<FLinearColor>::Get())
	{
		*static_cast<FLinearColor*>(Data) = FLinearColor::FromSRGBColor(FColor::FromHex(Text));
		return true;
	}
	if (Struct == TBaseStructure<FColor>::Get())
	{
		*static_cast<FColor*>(Data) = FColor::FromHex(Text);
		return true;
	}
	if (Struct == TBaseStructure<FDateTime>::Get())
	{
		return ParseDateTime(Text, *static_cast<FDateTime*>(Data));
	}
	// Null for a struct without a native type, such as a Blueprint one, which then takes the
	// member-wise import at the end.
	ICppStructOps* Ops = Struct->GetCppStructOps();
	if (Ops && Ops->HasImportTextItem())
	{
		const TCHAR* Buffer = *Text;
		if (!Ops->ImportTextItem(Buffer, Data, PPF_None, nullptr, nullptr))
		{
			Property.ImportText(Buffer, Data, PPF_None, nullptr);
		}
		return true;
	}
	Property.ImportText(*Text, Data, PPF_None, nullptr);
	return true;
}
