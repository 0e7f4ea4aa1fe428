/*
 * Describes structs, functions, enums and classes at run time. Properties are appended to a
 * struct's owned list; Link then places those without an offset, settles size and alignment and
 * threads the chains that the member-wise initialise, destroy, copy, compare and hash calls walk,
 * so it has to run before them. Script structs use native operations where they hold some and fall
 * back to their members otherwise. Functions and classes add parameter counts and native sizes to
 * the same Link step, while enums keep a list of name and value pairs.
 */
#include "ObjectInternals.h"
#include "UObject/UnrealType.h"

namespace
{
	// Rounds up to a multiple of Alignment, which must not be zero: 13 with alignment 8 gives (13
	// + 7) / 8 * 8 = 16, and 16 stays 16.
	int32 Align(int32 Value, int32 Alignment)
	{
		return (Value + Alignment - 1) / Alignment * Alignment;
	}
}

// UField -------------------------------------------------------------------------

void UField::SetMetaData(FName Key, const FString& Value)
{
	MetaData.Add(Key, Value);
}

const FString& UField::GetMetaData(FName Key) const
{
	// Static so that the returned reference stays valid after a miss; a key set to an empty string
	// looks the same as a missing one.
	static const FString NotSet;
	const FString* Value = MetaData.Find(Key);
	return Value ? *Value : NotSet;
}

// UStruct ------------------------------------------------------------------------

UStruct::~UStruct()
{
	for (FField* Field = ChildProperties; Field;)
	{
		FField* Next = Field->Next;
		delete Field;
		Field = Next;
	}
}

bool UStruct::IsChildOf(const UStruct* Other) const
{
	for (const UStruct* Struct = this; Struct; Struct = Struct->GetSuperStruct())
	{
		if (Struct == Other)
		{
			return true;
		}
	}
	return false;
}

// Takes ownership, as the destructor deletes the list. Appending keeps declaration order, the
// order in which Link places members.
void UStruct::AddCppProperty(FProperty* Property)
{
	FField** Tail = &ChildProperties;
	while (*Tail)
	{
		Tail = &(*Tail)->Next;
	}
	*Tail = Property;
	bLinked = false;
}

FProperty* UStruct::FindPropertyByName(FName Name) const
{
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		if (It->GetFName() == Name)
		{
			return *It;
		}
	}
	return nullptr;
}

FProperty* UStruct::FindPropertyByAuthoredName(const FString& Name) const
{
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		if (It->GetAuthoredName().Equals(Name, ESearchCase::IgnoreCase))
		{
			return *It;
		}
	}
	return nullptr;
}

// Lays out the members and rebuilds the chains. With a base of size 12 and alignment 4, an 8-byte
// member aligned to 8 goes to offset 16 and ends at 24; a single byte after it ends at 25, and the
// size is rounded up to 32.
void UStruct::Link()
{
	if (SuperStruct && !SuperStruct->IsLinked())
	{
		SuperStruct->Link();
	}
	// Members without a native offset (script classes, editor-made structs,
	// function parameters and locals) are laid out after the base's members.
	int32 Cursor = SuperStruct ? SuperStruct->GetPropertiesSize() : 0;
	int32 Alignment = SuperStruct ? SuperStruct->GetMinAlignment() : 1;
	for (FField* Field = ChildProperties; Field; Field = Field->Next)
	{
		FProperty* Property = static_cast<FProperty*>(Field);
		// A negative offset means not placed yet. One already set, native or from an earlier Link,
		// is kept, so linking twice does not move members.
		if (Property->GetOffset_ForInternal() < 0)
		{
			Property->SetOffset_Internal(Align(Cursor, Property->GetMinAlignment()));
		}
		const int32 End = Property->GetOffset_ForInternal() + Property->GetSize();
		Cursor = End > Cursor ? End : Cursor;
		Alignment = Property->GetMinAlignment() > Alignment ? Property->GetMinAlignment() : Alignment;
	}
	MinAlignment = Alignment > MinAlignment ? Alignment : MinAlignment;
	const int32 Size = Align(Cursor, MinAlignment);
	// Size and alignment only grow here, because an override may have put native values in first:
	// a native size of 40 stands when the members end at 24.
	PropertiesSize = Size > PropertiesSize ? Size : PropertiesSize;

	PropertyLink = nullptr;
	RefLink = nullptr;
	// Both chains run through pointers inside the properties, which may still hold links from an
	// earlier Link; the null written at each tail after the loop cuts those off.
	FProperty** LinkTail = &PropertyLink;
	FProperty** RefTail = &RefLink;
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		*LinkTail = *It;
		LinkTail = &It->PropertyLinkNext;
		if (It->ContainsObjectReference())
		{
			*RefTail = *It;
			RefTail = &It->NextRef;
		}
	}
	*LinkTail = nullptr;
	*RefTail = nullptr;
	bLinked = true;
}

void UStruct::InitializeMembers(void* Data) const
{
	for (FProperty* Property = PropertyLink; Property; Property = Property->PropertyLinkNext)
	{
		Property->InitializeValue_InContainer(Data);
	}
}

void UStruct::DestroyMembers(void* Data) const
{
	for (FProperty* Property = PropertyLink; Property; Property = Property->PropertyLinkNext)
	{
		Property->DestroyValue_InContainer(Data);
	}
}

void UStruct::CopyMembers(void* Dest, const void* Src) const
{
	for (FProperty* Property = PropertyLink; Property; Property = Property->PropertyLinkNext)
	{
		Property->CopyCompleteValue(Property->ContainerPtrToValuePtr(Dest), Property->ContainerPtrToValuePtr(Src));
	}
}

FString UStruct::GetAuthoredNameForField(const FField* Field) const
{
	return Field ? Field->GetName() : FString();
}

// UScriptStruct -------------------------------------------------------------------

UScriptStruct::~UScriptStruct()
{
	delete CppStructOps;
}

void UScriptStruct::SetCppStructOps(ICppStructOps* Ops)
{
	delete CppStructOps;
	CppStructOps = Ops;
	if (Ops)
	{
		StructFlags |= STRUCT_Native;
		if (Ops->HasExportTextItem())
		{
			StructFlags |= STRUCT_ExportTextItemNative;
		}
		if (Ops->HasImportTextItem())
		{
			StructFlags |= STRUCT_ImportTextItemNative;
		}
	}
}

// Native size and alignment go in before the base Link, which can raise but not lower them. The
// layout flags come after it, because computing them walks the PropertyLink chain it builds.
void UScriptStruct::Link()
{
	if (CppStructOps)
	{
		PropertiesSize = CppStructOps->GetSize();
		MinAlignment = CppStructOps->GetAlignment();
	}
	UStruct::Link();
	StructFlags = (StructFlags & ~StructLayoutFlags) | ComputeLayoutFlags();
}

EStructFlags UScriptStruct::ComputeLayoutFlags() const
{
	if (CppStructOps)
	{
		return CppStructOps->GetLayoutFlags();
	}
	// A struct made of members alone has what all of its members have.
	EStructFlags Flags = StructLayoutFlags;
	// One member without CPF_NoDestructor clears STRUCT_NoDestructor for the whole struct but
	// leaves the other flags alone. A struct without members keeps them all.
	for (FProperty* Property = PropertyLink; Property; Property = Property->PropertyLinkNext)
	{
		if (!Property->HasAnyPropertyFlags(CPF_IsPlainOldData))
		{
			Flags &= ~STRUCT_IsPlainOldData;
		}
		if (!Property->HasAnyPropertyFlags(CPF_ZeroConstructor))
		{
			Flags &= ~STRUCT_ZeroConstructor;
		}
		if (!Property->HasAnyPropertyFlags(CPF_NoDestructor))
		{
			Flags &= ~STRUCT_NoDestructor;
		}
	}
	return Flags;
}

void UScriptStruct::InitializeStruct(void* Dest, int32 ArrayDim) const
{
	uint8* Bytes = static_cast<uint8*>(Dest);
	for (int32 I = 0; I < ArrayDim; ++I)
	{
		uint8* Element = Bytes + SIZE_T(I) * PropertiesSize;
		if (StructFlags & STRUCT_ZeroConstructor)
		{
			FMemory::Memzero(Element, SIZE_T(PropertiesSize));
		}
		else if (CppStructOps)
		{
			CppStructOps->Construct(Element);
		}
		else
		{
			// Zeroing first also gives padding and bytes without a property a defined value.
			FMemory::Memzero(Element, SIZE_T(PropertiesSize));
			InitializeMembers(Element);
		}
	}
}

void UScriptStruct::DestroyStruct(void* Dest, int32 ArrayDim) const
{
	if (StructFlags & STRUCT_NoDestructor)
	{
		return;
	}
	uint8* Bytes = static_cast<uint8*>(Dest);
	for (int32 I = 0; I < ArrayDim; ++I)
	{
		uint8* Element = Bytes + SIZE_T(I) * PropertiesSize;
		if (CppStructOps)
		{
			CppStructOps->Destruct(Element);
		}
		else
		{
			DestroyMembers(Element);
		}
	}
}

// Unless the structs are plain old data, Dest must already hold initialised ones, since member
// copies replace live values.
void UScriptStruct::CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim) const
{
	if (Dest == Src)
	{
		return;
	}
	if (StructFlags & STRUCT_IsPlainOldData)
	{
		// Both factors are widened before the product: 70,000 structs of 40,000 bytes make 2.8
		// billion bytes, more than int32 holds.
		FMemory::Memcpy(Dest, Src, SIZE_T(ArrayDim) * SIZE_T(PropertiesSize));
		return;
	}
	if (CppStructOps)
	{
		CppStructOps->Copy(Dest, Src, ArrayDim);
		return;
	}
	for (int32 I = 0; I < ArrayDim; ++I)
	{
		CopyMembers(static_cast<uint8*>(Dest) + SIZE_T(I) * PropertiesSize, static_cast<const uint8*>(Src) + SIZE_T(I) * PropertiesSize);
	}
}

bool UScriptStruct::CompareScriptStruct(const void* A, const void* B, uint32 PortFlags) const
{
	if (CppStructOps && CppStructOps->HasIdentical())
	{
		bool bResult = false;
		// The return value says whether the native code gave a verdict; without one, the members
		// decide below.
		if (CppStructOps->Identical(A, B, PortFlags, bResult))
		{
			return bResult;
		}
	}
	for (FProperty* Property = PropertyLink; Property; Property = Property->PropertyLinkNext)
	{
		for (int32 I = 0; I < Property->ArrayDim; ++I)
		{
			// A null B is passed on as null, so each property type decides what equals it; the
			// container properties treat it as empty.
			if (!Property->Identical(Property->ContainerPtrToValuePtr(A, I), B ? Property->ContainerPtrToValuePtr(B, I) : nullptr, PortFlags))
			{
				return false;
			}
		}
	}
	return true;
}

uint32 UScriptStruct::GetStructTypeHash(const void* Src) const
{
	if (CppStructOps && CppStructOps->HasGetTypeHash())
	{
		return CppStructOps->GetStructTypeHash(Src);
	}
	uint32 Hash = 0;
	for (FProperty* Property = PropertyLink; Property; Property = Property->PropertyLinkNext)
	{
		for (int32 I = 0; I < Property->ArrayDim; ++I)
		{
			Hash = HashCombine(Hash, Property->GetValueTypeHash(Property->ContainerPtrToValuePtr(Src, I)));
		}
	}
	return Hash;
}

// UFunction -----------------------------------------------------------------------

FProperty* UFunction::GetReturnProperty() const
{
	for (FField* Field = ChildProperties; Field; Field = Field->Next)
	{
		FProperty* Property = static_cast<FProperty*>(Field);
		if (Property->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			return Property;
		}
	}
	return nullptr;
}

UClass* UFunction::GetOuterUClass() const
{
	return Cast<UClass>(GetOuter());
}

// The base Link sets the offsets and this pass sums up the parameters. A 4-byte one at 0, a 1-byte
// one at 4 and an 8-byte return value at 8 give NumParms 3, ParmsSize 16 and ReturnValueOffset 8.
void UFunction::Link()
{
	UStruct::Link();
	NumParms = 0;
	ParmsSize = 0;
	ReturnValueOffset = MAX_uint16;
	for (FField* Field = ChildProperties; Field; Field = Field->Next)
	{
		FProperty* Property = static_cast<FProperty*>(Field);
		if (!Property->HasAnyPropertyFlags(CPF_Parm))
		{
			continue;
		}
		++NumParms;
		// Overwritten by each parameter, so it ends as the end of the last one listed; locals were
		// skipped above.
		ParmsSize = uint16(Property->GetOffset_ForInternal() + Property->GetSize());
		if (Property->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			ReturnValueOffset = uint16(Property->GetOffset_ForInternal());
		}
	}
}

// UEnum ----------------------------------------------------------------------------

void UEnum::SetEnums(const TArray<TPair<FString, int64>>& InNames, ECppForm InForm, bool bAddMaxKeyIfMissing)
{
	CppForm = InForm;
	Names.Empty();
	// Starting at -1 makes the added _MAX entry 0 for an empty list; values 0, 1 and 5 make it 6.
	int64 MaxValue = -1;
	bool bHasMax = false;
	for (const TPair<FString, int64>& Entry : InNames)
	{
		Names.Add(TPair<FName, int64>(FName(*GenerateFullEnumName(*Entry.Key)), Entry.Value));
		MaxValue = Entry.Value > MaxValue ? Entry.Value : MaxValue;
		bHasMax |= Entry.Key.EndsWith(TEXT("_MAX"));
	}
	if (bAddMaxKeyIfMissing && !bHasMax)
	{
		const FString MaxName = GetName() + TEXT("_MAX");
		Names.Add(TPair<FName, int64>(FName(*GenerateFullEnumName(*MaxName)), MaxValue + 1));
	}
}

FString UEnum::GenerateFullEnumName(const TCHAR* InEnumName) const
{
	if (CppForm == ECppForm::Regular)
	{
		return InEnumName;
	}
	return GetName() + TEXT("::") + InEnumName;
}

FName UEnum::GetNameByIndex(int32 Index) const
{
	return Names.IsValidIndex(Index) ? Names[Index].Key : NAME_None;
}

int64 UEnum::GetValueByIndex(int32 Index) const
{
	return Names.IsValidIndex(Index) ? Names[Index].Value : INDEX_NONE;
}

int32 UEnum::GetIndexByValue(int64 Value) const
{
	for (int32 I = 0; I < Names.Num(); ++I)
	{
		if (Names[I].Value == Value)
		{
			return I;
		}
	}
	return INDEX_NONE;
}

FName UEnum::GetNameByValue(int64 Value) const
{
	return GetNameByIndex(GetIndexByValue(Value));
}

FString UEnum::GetNameStringByIndex(int32 Index) const
{
	if (!Names.IsValidIndex(Index))
	{
		return FString();
	}
	FString Name = Names[Index].Key.ToString();
	int32 Separator = Name.Find(TEXT("::"), ESearchCase::CaseSensitive);
	return Separator == INDEX_NONE ? Name : Name.Mid(Separator + 2);
}

FString UEnum::GetNameStringByValue(int64 Value) const
{
	return GetNameStringByIndex(GetIndexByValue(Value));
}

int32 UEnum::GetIndexByName(FName Name) const
{
	const FString Text = Name.ToString();
	const bool bHasPrefix = Text.Contains(TEXT("::"));
	for (int32 I = 0; I < Names.Num(); ++I)
	{
		if (Names[I].Key == Name)
		{
			return I;
		}
		// A name without :: is also tried against the short form, so Red and EColor::Red find the
		// same entry. Regular names are stored short, so the test above covers them.
		if (!bHasPrefix && CppForm != ECppForm::Regular && GetNameStringByIndex(I) == Text)
		{
			return I;
		}
	}
	return INDEX_NONE;
}

int64 UEnum::GetValueByName(FName Name) const
{
	const int32 Index = GetIndexByName(Name);
	return Index == INDEX_NONE ? INDEX_NONE : Names[Index].Value;
}

int64 UEnum::GetMaxEnumValue() const
{
	int64 Max = 0;
	for (const TPair<FName, int64>& Entry : Names)
	{
		Max = Entry.Value > Max ? Entry.Value : Max;
	}
	return Max;
}

// UClass ----------------------------------------------------------------------------

void UClass::AddFunctionToFunctionMap(UFunction* Function, FName Name)
{
	FuncMap.Add(Name, Function);
	Functions.Add(Function);
}

// Starts at this class and moves up, so an override hides the super class's function.
UFunction* UClass::FindFunctionByName(FName Name, bool bIncludeSuper) const
{
	for (const UClass* Class = this; Class; Class = bIncludeSuper ? Class->GetSuperClass() : nullptr)
	{
		if (UFunction* const* Found = Class->FuncMap.Find(Name))
		{
			return *Found;
		}
	}
	return nullptr;
}

// The native size goes in before the base Link, which only enlarges it, so C++ members without a
// property still fit.
void UClass::Link()
{
	if (NativeSize > PropertiesSize)
	{
		PropertiesSize = NativeSize;
	}
	UStruct::Link();
}

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded)
{
	if (!ClassDefaultObject && bCreateIfNeeded)
	{
		// The walk only checks that this class or a super class has a constructor; the object is
		// still built for this class. Without one, the result is null.
		UClass* Native = this;
		while (Native && !Native->ClassConstructor)
		{
			Native = Native->GetSuperClass();
		}
		if (!Native)
		{
			return nullptr;
		}
		const FName Name(*(FString(TEXT("Default__")) + GetName()));
		ClassDefaultObject = FObjectAllocator::Construct(this, GetOuter(), Name, RF_Public | RF_ClassDefaultObject);
	}
	return ClassDefaultObject;
}
