/*
 * Implements how reflected properties copy, compare, initialise and convert their values to and
 * from text. Callers enter through FProperty's ImportText and ExportText_Direct, which reject null
 * pointers and hand over to the virtual ImportText_Internal and ExportTextItem of the concrete
 * type. Importers return the position after the text they consumed, so a surrounding parser can go
 * on from there; on failure they return null and leave the stored value as it was. Numbers, enums
 * and strings share file-local helpers, and PPF_Delimited must agree between export and import for
 * strings and names.
 */
#include "PropertyText.h"
#include "UObject/UnrealType.h"

#include <cmath>
#include <limits>

using namespace PropertyText;

// A field without a struct of its own reports that of the nearest enclosing field that has one,
// found by walking OwnerField outwards. The result is null when the chain ends without one.
UStruct* FField::GetOwnerStruct() const
{
	for (const FField* Field = this; Field; Field = Field->OwnerField)
	{
		if (Field->OwnerStruct)
		{
			return Field->OwnerStruct;
		}
	}
	return nullptr;
}

// FProperty ------------------------------------------------------------------------

FProperty::FProperty(FField* InOwner, UStruct* InOwnerStruct, const FName& InName, int32 InOffset, EPropertyFlags InFlags, int32 InElementSize, int32 InAlignment)
	: FField(InOwner, InOwnerStruct, InName)
	, ElementSize(InElementSize)
	, PropertyFlags(InFlags)
	, Offset_Internal(InOffset)
	, Alignment(InAlignment)
{
}

FString FProperty::GetAuthoredName() const
{
	const UStruct* Owner = GetOwnerStruct();
	return Owner ? Owner->GetAuthoredNameForField(this) : GetName();
}

void FProperty::CopyCompleteValue(void* Dest, const void* Src) const
{
	// Plain data is copied as one block of GetSize() bytes. Memcpy does not allow overlapping
	// ranges, hence the test for copying a value onto itself.
	if (HasAnyPropertyFlags(CPF_IsPlainOldData))
	{
		if (Dest != Src)
		{
			FMemory::Memcpy(Dest, Src, SIZE_T(GetSize()));
		}
		return;
	}
	// Other types go element by element, ElementSize bytes apart: with ElementSize 16 and ArrayDim
	// 3 the offsets are 0, 16 and 32.
	for (int32 I = 0; I < ArrayDim; ++I)
	{
		CopySingleValue(static_cast<uint8*>(Dest) + SIZE_T(I) * ElementSize, static_cast<const uint8*>(Src) + SIZE_T(I) * ElementSize);
	}
}

const TCHAR* FProperty::ImportText(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject) const
{
	// The null checks here let the ImportText_Internal overrides dereference both pointers
	// directly. Null is also the result for text that cannot be parsed.
	return Buffer && Data ? ImportText_Internal(Buffer, Data, PortFlags, OwnerObject) : nullptr;
}

bool FProperty::ExportText_Direct(FString& ValueStr, const void* Data, const void* Delta, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	// False means there was no value to read, and ValueStr is left alone. Otherwise the text is
	// appended to what ValueStr already holds.
	if (!Data)
	{
		return false;
	}
	ExportTextItem(ValueStr, Data, Delta, Parent, PortFlags, ExportRootScope);
	return true;
}

// Numbers --------------------------------------------------------------------------

namespace
{
	// A number at the start of Buffer: digits, and for floating point a fraction
	// and an exponent. Returns the text after it, or null when there is none.
	template <typename T>
	const TCHAR* ReadNumber(const TCHAR* Buffer, T& Out)
	{
		Buffer = SkipWhitespace(Buffer);
		const TCHAR* Start = Buffer;
		if (*Buffer == u'+' || *Buffer == u'-')
		{
			++Buffer;
		}
		// Remembers where the digits should begin, so that a sign with nothing behind it can be
		// told from a number.
		const TCHAR* Digits = Buffer;
		while (FChar::IsDigit(*Buffer))
		{
			++Buffer;
		}
		if constexpr (std::is_floating_point_v<T>)
		{
			if (*Buffer == u'.')
			{
				++Buffer;
				while (FChar::IsDigit(*Buffer))
				{
					++Buffer;
				}
			}
			// The exponent is consumed only if a digit follows it. "2e+x" therefore reads as 2,
			// and the returned text starts at the "e".
			if (Buffer > Digits && (*Buffer == u'e' || *Buffer == u'E'))
			{
				const TCHAR* Exponent = Buffer + 1;
				if (*Exponent == u'+' || *Exponent == u'-')
				{
					++Exponent;
				}
				if (FChar::IsDigit(*Exponent))
				{
					Buffer = Exponent;
					while (FChar::IsDigit(*Buffer))
					{
						++Buffer;
					}
				}
			}
		}
		// Rejects an empty match and a lone dot, with or without a sign: "-" and "+." fail, while
		// "5." and ".5" pass for floating point.
		if (Buffer == Digits || (Buffer == Digits + 1 && *Digits == u'.'))
		{
			return nullptr;
		}
		// Converts a copy of just the matched characters, so the conversion functions cannot read
		// further than the scan above did.
		const FString Text(int32(Buffer - Start), Start);
		if constexpr (std::is_floating_point_v<T>)
		{
			Out = T(FCString::Atod(*Text));
		}
		else if constexpr (std::is_signed_v<T>)
		{
			Out = T(FCString::Atoi64(*Text));
		}
		else
		{
			// Negative text goes through the signed conversion and wraps, so "-1" gives 255 for
			// uint8. The unsigned conversion is needed for uint64 values above the int64 maximum.
			Out = T(*Start == u'-' ? uint64(FCString::Atoi64(*Text)) : FCString::Strtoui64(*Text, nullptr, 10));
		}
		if constexpr (std::is_floating_point_v<T>)
		{
			// Accept a trailing "f" as C++ literals have.
			if (*Buffer == u'f' || *Buffer == u'F')
			{
				++Buffer;
			}
		}
		return Buffer;
	}

	template <typename T>
	FString NumberToString(T Value)
	{
		// Floating point is written in fixed notation with six decimals, so 0.5 becomes
		// "0.500000". Integers are widened to 64 bits, which lets one format per signedness serve
		// the different widths.
		if constexpr (std::is_floating_point_v<T>)
		{
			return FString::Printf(TEXT("%f"), double(Value));
		}
		else if constexpr (std::is_signed_v<T>)
		{
			return FString::Printf(TEXT("%lld"), static_cast<long long>(Value));
		}
		else
		{
			return FString::Printf(TEXT("%llu"), static_cast<unsigned long long>(Value));
		}
	}

	// The general template has no body, so using a type without a specialisation below breaks the
	// build instead of yielding a wrong name.
	template <typename T> const TCHAR* CppTypeName();
	template <> const TCHAR* CppTypeName<int8>() { return TEXT("int8"); }
	template <> const TCHAR* CppTypeName<int16>() { return TEXT("int16"); }
	template <> const TCHAR* CppTypeName<int32>() { return TEXT("int32"); }
	template <> const TCHAR* CppTypeName<int64>() { return TEXT("int64"); }
	template <> const TCHAR* CppTypeName<uint8>() { return TEXT("uint8"); }
	template <> const TCHAR* CppTypeName<uint16>() { return TEXT("uint16"); }
	template <> const TCHAR* CppTypeName<uint32>() { return TEXT("uint32"); }
	template <> const TCHAR* CppTypeName<uint64>() { return TEXT("uint64"); }
	template <> const TCHAR* CppTypeName<float>() { return TEXT("float"); }
	template <> const TCHAR* CppTypeName<double>() { return TEXT("double"); }
}

template <typename T>
void TNumericProperty<T>::SetNumericPropertyValueFromString(void* Data, const TCHAR* Value) const
{
	// Unlike ImportText_Internal, this stores zero when no number is found, and it ignores text
	// after the number: "abc" stores 0 and "12abc" stores 12.
	T Parsed{};
	*static_cast<T*>(Data) = ReadNumber(Value, Parsed) ? Parsed : T{};
}

template <typename T>
FString TNumericProperty<T>::GetNumericPropertyValueToString(const void* Data) const
{
	return NumberToString(*static_cast<const T*>(Data));
}

template <typename T>
void TNumericProperty<T>::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	ValueStr += NumberToString(*static_cast<const T*>(PropertyValue));
}

template <typename T>
FString TNumericProperty<T>::GetCPPType() const
{
	return CppTypeName<T>();
}

template <typename T>
const TCHAR* TNumericProperty<T>::ImportText_Internal(const TCHAR* Buffer, void* Data, int32, UObject*) const
{
	// Parsed into a local first, so a failed read leaves Data unchanged.
	T Parsed{};
	const TCHAR* End = ReadNumber(Buffer, Parsed);
	if (End)
	{
		*static_cast<T*>(Data) = Parsed;
	}
	return End;
}

// The member templates are defined in this source file, so other files can only link against the
// instantiations listed here. A further number type needs a line here and a CppTypeName
// specialisation.
template class TNumericProperty<int8>;
template class TNumericProperty<int16>;
template class TNumericProperty<int32>;
template class TNumericProperty<int64>;
template class TNumericProperty<uint8>;
template class TNumericProperty<uint16>;
template class TNumericProperty<uint32>;
template class TNumericProperty<uint64>;
template class TNumericProperty<float>;
template class TNumericProperty<double>;

// Enums ------------------------------------------------------------------------------

namespace
{
	void ExportEnumValue(FString& ValueStr, const UEnum* Enum, int64 Value)
	{
		// A value without an enumerator name, or a property without an enum, is written as a
		// decimal number, which ImportEnumValue can read back.
		const FString Name = Enum ? Enum->GetNameStringByValue(Value) : FString();
		ValueStr += Name.IsEmpty() ? FString::Printf(TEXT("%lld"), static_cast<long long>(Value)) : Name;
	}

	// An enumerator name (with or without the "EFoo::" prefix) or a number.
	const TCHAR* ImportEnumValue(const TCHAR* Buffer, const UEnum* Enum, int64& OutValue)
	{
		FString Token;
		const TCHAR* End = ReadToken(Buffer, Token);
		if (!End || Token.IsEmpty())
		{
			return nullptr;
		}
		if (Enum)
		{
			// Names are tried before numbers, so a token that names an enumerator never reaches
			// ReadNumber.
			const FName Name(*Token);
			if (Enum->GetIndexByName(Name) != INDEX_NONE)
			{
				OutValue = Enum->GetValueByName(Name);
				return End;
			}
		}
		int64 Number = 0;
		const TCHAR* NumberEnd = ReadNumber(*Token, Number);
		// The number must fill the whole token: "3" is accepted, "3abc" is not. NumberEnd points
		// into the local Token and is only good for this test; the caller gets End, which points
		// into its own buffer.
		if (!NumberEnd || *NumberEnd)
		{
			return nullptr;
		}
		OutValue = Number;
		return End;
	}
}

void FByteProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	// Without an enum the byte is an ordinary number, and the uint8 base class handles it.
	if (!Enum)
	{
		TNumericProperty<uint8>::ExportTextItem(ValueStr, PropertyValue, DefaultValue, Parent, PortFlags, ExportRootScope);
		return;
	}
	ExportEnumValue(ValueStr, Enum, *static_cast<const uint8*>(PropertyValue));
}

const TCHAR* FByteProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject) const
{
	if (!Enum)
	{
		return TNumericProperty<uint8>::ImportText_Internal(Buffer, Data, PortFlags, OwnerObject);
	}
	int64 Value = 0;
	const TCHAR* End = ImportEnumValue(Buffer, Enum, Value);
	if (End)
	{
		*static_cast<uint8*>(Data) = uint8(Value);
	}
	return End;
}

FString FByteProperty::GetCPPType() const
{
	return Enum ? TEXT("TEnumAsByte<") + Enum->GetName() + TEXT(">") : FString(TEXT("uint8"));
}

// Size and alignment come from InUnderlying, which is dereferenced in the initialiser list and so
// must not be null. The new property takes ownership of it.
FEnumProperty::FEnumProperty(FField* InOwner, UStruct* InOwnerStruct, const FName& InName, int32 InOffset, EPropertyFlags InFlags, UEnum* InEnum, FNumericProperty* InUnderlying)
	: FProperty(InOwner, InOwnerStruct, InName, InOffset, InFlags, InUnderlying->ElementSize, InUnderlying->GetMinAlignment())
	, Enum(InEnum)
	, UnderlyingProp(InUnderlying)
{
	// An integer underneath.
	SetPropertyFlags(ValueLayoutFlagsFor<int64>());
}

FEnumProperty::~FEnumProperty()
{
	// Since it is deleted here, the underlying property must come from new and must not be shared
	// with another owner.
	delete UnderlyingProp;
}

void FEnumProperty::InitializeValue(void* Dest) const
{
	// Clears GetSize() bytes at once, whereas CopySingleValue handles one element of ElementSize.
	// The start value is zero even if the enum has no enumerator for it.
	FMemory::Memzero(Dest, SIZE_T(GetSize()));
}

void FEnumProperty::CopySingleValue(void* Dest, const void* Src) const
{
	// Memmove also allows Dest and Src to be the same address, which the element loop in
	// CopyCompleteValue does not filter out.
	FMemory::Memmove(Dest, Src, SIZE_T(ElementSize));
}

bool FEnumProperty::Identical(const void* A, const void* B, uint32) const
{
	// Both sides are read through the underlying property, which knows the stored width. A null B
	// stands for zero, the value InitializeValue writes.
	const int64 Left = UnderlyingProp->GetSignedIntPropertyValue(A);
	return Left == (B ? UnderlyingProp->GetSignedIntPropertyValue(B) : 0);
}

uint32 FEnumProperty::GetValueTypeHash(const void* Src) const
{
	return UnderlyingProp->GetValueTypeHash(Src);
}

void FEnumProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	ExportEnumValue(ValueStr, Enum, UnderlyingProp->GetSignedIntPropertyValue(PropertyValue));
}

const TCHAR* FEnumProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32, UObject*) const
{
	int64 Value = 0;
	const TCHAR* End = ImportEnumValue(Buffer, Enum, Value);
	if (End)
	{
		// The parsed value is 64 bits wide; the underlying property stores it in the enum's real
		// width.
		UnderlyingProp->SetIntPropertyValue(Data, Value);
	}
	return End;
}

FString FEnumProperty::GetCPPType() const
{
	return Enum ? Enum->GetName() : FString(TEXT("enum"));
}

// Booleans -----------------------------------------------------------------------------

FBoolProperty::FBoolProperty(FField* InOwner, UStruct* InOwnerStruct, const FName& InName, int32 InOffset, EPropertyFlags InFlags)
	: FProperty(InOwner, InOwnerStruct, InName, InOffset, InFlags, int32(sizeof(bool)), int32(alignof(bool)))
{
	SetPropertyFlags(ValueLayoutFlagsFor<bool>());
}

// InByteMask selects the bit within the byte at the property's address. Alignment is 1 because the
// value is accessed as a single byte, whatever the field size.
FBoolProperty::FBoolProperty(FField* InOwner, UStruct* InOwnerStruct, const FName& InName, int32 InOffset, EPropertyFlags InFlags, uint8 InByteMask, int32 InFieldSize)
	: FProperty(InOwner, InOwnerStruct, InName, InOffset, InFlags, InFieldSize, 1)
	, FieldSize(uint8(InFieldSize))
	, ByteMask(InByteMask)
	, FieldMask(InByteMask)
{
	// One bit of a shared byte: copied and cleared bit by bit, never as a block.
	SetPropertyFlags(CPF_NoDestructor);
}

void FBoolProperty::SetPropertyValue(void* Address, bool bValue) const
{
	uint8& Byte = *static_cast<uint8*>(Address);
	if (IsNativeBool())
	{
		Byte = bValue ? 1 : 0;
	}
	else
	{
		// Only the masked bit changes, as other properties may live in the same byte. With mask
		// 0x04, clearing 0x05 gives 0x01 and setting it again gives 0x05.
		Byte = uint8(bValue ? (Byte | ByteMask) : (Byte & ~ByteMask));
	}
}

void FBoolProperty::InitializeValue(void* Dest) const
{
	// Goes through SetPropertyValue instead of zeroing memory, so initialising one bit leaves its
	// neighbours in the byte intact.
	for (int32 I = 0; I < ArrayDim; ++I)
	{
		SetPropertyValue(static_cast<uint8*>(Dest) + I * ElementSize, false);
	}
}

bool FBoolProperty::Identical(const void* A, const void* B, uint32) const
{
	// A null B counts as false, matching the value InitializeValue sets.
	return GetPropertyValue(A) == (B ? GetPropertyValue(B) : false);
}

void FBoolProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	ValueStr += GetPropertyValue(PropertyValue) ? TEXT("True") : TEXT("False");
}

const TCHAR* FBoolProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32, UObject*) const
{
	FString Token;
	const TCHAR* End = ReadToken(Buffer, Token);
	if (!End)
	{
		return nullptr;
	}
	// Export writes only "True" or "False"; the other spellings are accepted on input alone.
	for (const TCHAR* Word : {TEXT("True"), TEXT("Yes"), TEXT("On"), TEXT("1")})
	{
		if (Token == Word)
		{
			SetPropertyValue(Data, true);
			return End;
		}
	}
	for (const TCHAR* Word : {TEXT("False"), TEXT("No"), TEXT("Off"), TEXT("0")})
	{
		if (Token == Word)
		{
			SetPropertyValue(Data, false);
			return End;
		}
	}
	// An unknown word is an error, not false, and the stored value stays as it was.
	return nullptr;
}

FString FBoolProperty::GetCPPType() const
{
	return IsNativeBool() ? TEXT("bool") : TEXT("uint8");
}

// Strings, names and texts ------------------------------------------------------------------

namespace
{
	// Inside structs and containers (PPF_Delimited) a text is a quoted token;
	// on its own it is the whole remaining text.
	const TCHAR* ImportPlainText(const TCHAR* Buffer, int32 PortFlags, FString& Out)
	{
		// Here the text must end where its token ends, so that the surrounding struct or container
		// can parse what follows.
		if (PortFlags & PPF_Delimited)
		{
			return ReadToken(Buffer, Out);
		}
		// A well-formed quoted string is unquoted, and the result points behind its closing quote.
		// If the quoting is broken, the text is taken literally instead, replacing whatever the
		// attempt left in Out. This undelimited path therefore never fails.
		if (*Buffer == u'"')
		{
			if (const TCHAR* End = ReadQuoted(Buffer, Out))
			{
				return End;
			}
		}
		Out = Buffer;
		return Buffer + FCString::Strlen(Buffer);
	}
}

void FStrProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags, UObject*) const
{
	const FString& Value = *static_cast<const FString*>(PropertyValue);
	// Quotes are added only in delimited mode, mirroring ImportPlainText. A bare value there could
	// contain characters that the surrounding syntax uses as separators.
	ValueStr += (PortFlags & PPF_Delimited) ? Quote(Value) : Value;
}

const TCHAR* FStrProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject*) const
{
	FString Value;
	const TCHAR* End = ImportPlainText(Buffer, PortFlags, Value);
	if (End)
	{
		*static_cast<FString*>(Data) = std::move(Value);
	}
	return End;
}

void FNameProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags, UObject*) const
{
	const FString Value = static_cast<const FName*>(PropertyValue)->ToString();
	ValueStr += (PortFlags & PPF_Delimited) ? Quote(Value) : Value;
}

const TCHAR* FNameProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject*) const
{
	FString Value;
	const TCHAR* End = ImportPlainText(Buffer, PortFlags, Value);
	if (End)
	{
		*static_cast<FName*>(Data) = FName(*Value);
	}
	return End;
}

void FTextProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	const FText& Value = *static_cast<const FText*>(PropertyValue);
	// The string is quoted regardless of PortFlags, because ImportText_Internal parses the macro
	// form the same way in both modes.
	ValueStr += TEXT("INVTEXT(") + Quote(Value.ToString()) + TEXT(")");
}

const TCHAR* FTextProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject*) const
{
	// INVTEXT("source"), NSLOCTEXT("namespace", "key", "source"), LOCTEXT("key",
	// "source"), or a plain string.
	const TCHAR* Cursor = SkipWhitespace(Buffer);
	for (const TCHAR* Macro : {TEXT("INVTEXT"), TEXT("NSLOCTEXT"), TEXT("LOCTEXT")})
	{
		const int32 MacroLength = FCString::Strlen(Macro);
		// The parenthesis must follow the name directly, so plain text that merely begins with
		// "INVTEXT" is not mistaken for a macro. Reading Cursor[MacroLength] stays within the
		// string: after a full match it is at worst the terminator.
		if (FCString::Strncmp(Cursor, Macro, SIZE_T(MacroLength)) != 0 || Cursor[MacroLength] != u'(')
		{
			continue;
		}
		// The first letter tells the macros apart: "I" takes one argument, "N" three and "L" two.
		const int32 Arguments = Macro[0] == u'I' ? 1 : Macro[0] == u'N' ? 3 : 2;
		const TCHAR* Inner = Cursor + MacroLength + 1;
		FString Source;
		// The source string comes last in each form, so earlier arguments are parsed only to step
		// over them. Source is reused on every pass, which needs ReadQuoted to replace its
		// content, not append. For three arguments the expected separators are comma, comma,
		// closing parenthesis.
		for (int32 Index = 0; Index < Arguments; ++Index)
		{
			Inner = ReadQuoted(SkipWhitespace(Inner), Source);
			if (!Inner || !(Inner = Expect(Inner, Index + 1 < Arguments ? u',' : u')')))
			{
				// Once a macro name and its parenthesis have matched, bad arguments fail the
				// import; there is no return to reading it as plain text.
				return nullptr;
			}
		}
		*static_cast<FText*>(Data) = Macro[0] == u'I' ? FText::AsCultureInvariant(Source) : FText::FromString(Source);
		return Inner;
	}
	FString Value;
	// Starts again from Buffer, not Cursor, so undelimited plain text keeps its leading
	// whitespace.
	const TCHAR* End = ImportPlainText(Buffer, PortFlags, Value);
	if (End)
	{
		*static_cast<FText*>(Data) = FText::FromString(Value);
	}
	return End;
}
