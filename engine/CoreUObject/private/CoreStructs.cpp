// Reflection of the Core module's value types and enums, which Core itself cannot declare.
#include "PropertyText.h"
#include "UObject/Registration.h"

#include "Math/Color.h"
#include "Misc/DateTime.h"
#include "Misc/Guid.h"
#include "Misc/Timespan.h"

namespace
{
	// Reads the value text up to the "," or ")" that ends it inside a struct or
	// container, or to the end.
	FString ReadValueText(const TCHAR*& Buffer)
	{
		// Callers cannot tell a failed read from an empty value, because both come back as an
		// empty string. On failure Buffer also stays where it was.
		FString Text;
		const TCHAR* End = PropertyText::ReadElement(Buffer, Text);
		if (!End)
		{
			return FString();
		}
		// The position moves past the whole element before the quotes are looked at, so the caller
		// resumes at the "," or ")" whether or not the value was quoted.
		Buffer = End;
		FString Unquoted;
		// A value may come quoted or bare. When ReadQuoted finds no quoted string, the element is
		// used exactly as it was read.
		return PropertyText::ReadQuoted(*Text, Unquoted) ? Unquoted : Text;
	}
}

// A date-time's text is "YYYY.MM.DD-HH.MM.SS"; parts of a second are not written.
template <>
struct TStructOpsTypeTraits<FDateTime> : TStructOpsTypeTraitsBase2<FDateTime>
{
	static constexpr bool WithExportTextItem = true;
	static constexpr bool WithImportTextItem = true;
	static constexpr bool WithIdenticalViaEquality = true;
	static constexpr bool WithGetTypeHash = true;
	static bool ExportText(const FDateTime& Value, FString& Out)
	{
		Out += Value.ToString();
		return true;
	}
	static bool ImportText(FDateTime& Value, const TCHAR*& Buffer)
	{
		// Parsing works on a copy of the position and on a local value, so rejected text leaves
		// both Value and Buffer as they were.
		const TCHAR* Cursor = Buffer;
		const FString Text = ReadValueText(Cursor);
		FDateTime Parsed;
		// The empty string that marks a failed read is refused first. The form that ToString
		// writes is tried next, and ISO 8601 is only the fallback.
		if (Text.IsEmpty() || !(FDateTime::Parse(Text, Parsed) || FDateTime::ParseIso8601(*Text, Parsed)))
		{
			return false;
		}
		Value = Parsed;
		Buffer = Cursor;
		return true;
	}
};

template <>
struct TStructOpsTypeTraits<FGuid> : TStructOpsTypeTraitsBase2<FGuid>
{
	static constexpr bool WithExportTextItem = true;
	static constexpr bool WithImportTextItem = true;
	static constexpr bool WithIdenticalViaEquality = true;
	static constexpr bool WithGetTypeHash = true;
	static bool ExportText(const FGuid& Value, FString& Out)
	{
		Out += Value.ToString();
		return true;
	}
	static bool ImportText(FGuid& Value, const TCHAR*& Buffer)
	{
		const TCHAR* Cursor = Buffer;
		FGuid Parsed;
		// As with FDateTime, the result goes into Parsed and Cursor, and both are handed to the
		// caller only after the parse succeeds.
		if (!FGuid::Parse(ReadValueText(Cursor), Parsed))
		{
			return false;
		}
		Value = Parsed;
		Buffer = Cursor;
		return true;
	}
};

// Colours compare and hash by value, so sets and maps of them work through reflection.
template <>
struct TStructOpsTypeTraits<FColor> : TStructOpsTypeTraitsBase2<FColor>
{
	static constexpr bool WithIdenticalViaEquality = true;
	static constexpr bool WithGetTypeHash = true;
};

template <>
struct TStructOpsTypeTraits<FLinearColor> : TStructOpsTypeTraitsBase2<FLinearColor>
{
	static constexpr bool WithIdenticalViaEquality = true;
	static constexpr bool WithGetTypeHash = true;
};

template <>
struct TStructOpsTypeTraits<FTimespan> : TStructOpsTypeTraitsBase2<FTimespan>
{
	static constexpr bool WithIdenticalViaEquality = true;
};

// The lambda is handed over during static initialisation. The trait specialisations stay above it
// because C++ wants a specialisation declared before anything instantiates it.
static FPackageRegistrant CoreStructsRegistrant(TEXT("/Script/CoreUObject"), [](FPackageBuilder& Package)
{
	// The names and numbers are written out by hand, so a change to the C++ enumerators has to be
	// repeated here.
	Package.EnumWithForm<ESearchCase::Type>(TEXT("ESearchCase"), UEnum::ECppForm::Namespaced, {{TEXT("CaseSensitive"), 0}, {TEXT("IgnoreCase"), 1}});
	Package.EnumWithForm<ESearchDir::Type>(TEXT("ESearchDir"), UEnum::ECppForm::Namespaced, {{TEXT("FromStart"), 0}, {TEXT("FromEnd"), 1}});
	// These three structs list no properties, so reflection sees no members in them. FDateTime and
	// FGuid get their text from the traits above.
	Package.Struct<FDateTime>(TEXT("DateTime"));
	Package.Struct<FGuid>(TEXT("Guid"));
	Package.Struct<FTimespan>(TEXT("Timespan"));
	Package.Struct<FColor>(TEXT("Color"))
		.Property(TEXT("B"), &FColor::B)
		.Property(TEXT("G"), &FColor::G)
		.Property(TEXT("R"), &FColor::R)
		.Property(TEXT("A"), &FColor::A);
	Package.Struct<FLinearColor>(TEXT("LinearColor"))
		.Property(TEXT("R"), &FLinearColor::R)
		.Property(TEXT("G"), &FLinearColor::G)
		.Property(TEXT("B"), &FLinearColor::B)
		.Property(TEXT("A"), &FLinearColor::A);
});
