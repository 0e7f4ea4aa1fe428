/*
 * Lets a struct act as the value of a property: comparison, garbage collector references and text
 * form are each delegated to the struct or to its members. Where the native type supplies its own
 * operations for references or text, those are used as well or instead. Text import is the
 * involved path: it parses into a temporary instance and copies that back only once the closing
 * parenthesis is reached. Export writes the form that import reads, so a change to one needs the
 * other.
 */
#include "PropertyText.h"
#include "UObject/UnrealType.h"

using namespace PropertyText;

namespace
{
	void* Align(void* Pointer, int32 Alignment)
	{
		const UPTRINT Bits = reinterpret_cast<UPTRINT>(Pointer);
		// Rounds up to the next multiple: with alignment 16, address 0x1008 gives 0x1010, and
		// 0x1010 stays as it is.
		return reinterpret_cast<void*>((Bits + UPTRINT(Alignment) - 1) / UPTRINT(Alignment) * UPTRINT(Alignment));
	}

	// Text names a member by its stored name, as the engine exports it, or by its
	// authored name, as a person writes it.
	FProperty* FindMemberForImport(const UScriptStruct& Struct, const FString& Name)
	{
		// FNAME_Find looks the name up without adding it to the name table, so unknown text leaves
		// no entry behind. A stored name wins over an authored one.
		FProperty* Member = Struct.FindPropertyByName(FName(*Name, FNAME_Find));
		return Member ? Member : Struct.FindPropertyByAuthoredName(Name);
	}
}

// Size, alignment and layout flags are read from the struct here and not refreshed, so it must
// already be laid out.
FStructProperty::FStructProperty(FField* InOwner, UStruct* InOwnerStruct, const FName& InName, int32 InOffset, EPropertyFlags InFlags, UScriptStruct* InStruct)
	: FProperty(InOwner, InOwnerStruct, InName, InOffset, InFlags, InStruct->GetPropertiesSize(), InStruct->GetMinAlignment())
	, Struct(InStruct)
{
	const EStructFlags Layout = InStruct->StructFlags;
	SetPropertyFlags((Layout & STRUCT_IsPlainOldData ? CPF_IsPlainOldData : CPF_None)
		| (Layout & STRUCT_ZeroConstructor ? CPF_ZeroConstructor : CPF_None)
		| (Layout & STRUCT_NoDestructor ? CPF_NoDestructor : CPF_None));
}

bool FStructProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	return Struct->CompareScriptStruct(A, B, PortFlags);
}

bool FStructProperty::ContainsObjectReference() const
{
	// RefLink is filled when the struct is linked. Both sources tested here are the ones
	// CollectReferences visits; keep the two in step.
	if (Struct->RefLink)
	{
		return true;
	}
	const ICppStructOps* Ops = Struct->GetCppStructOps();
	return Ops && Ops->HasAddStructReferencedObjects();
}

void FStructProperty::CollectReferences(void* Value, FReferenceCollector& Collector) const
{
	for (int32 I = 0; I < ArrayDim; ++I)
	{
		uint8* Element = static_cast<uint8*>(Value) + SIZE_T(I) * ElementSize;
		for (FProperty* Property = Struct->RefLink; Property; Property = Property->NextRef)
		{
			Property->CollectReferences(Property->ContainerPtrToValuePtr(Element), Collector);
		}
		if (ICppStructOps* Ops = Struct->GetCppStructOps(); Ops && Ops->HasAddStructReferencedObjects())
		{
			Ops->AddStructReferencedObjects(Element, Collector);
		}
	}
}

FString FStructProperty::GetCPPType() const
{
	return TEXT("F") + Struct->GetName();
}

// "(Member=Value,Other=Value)", members in iteration order; fixed arrays as
// "Member(0)=Value,Member(1)=Value". Members go by their stored names, or by their
// authored names for PPF_ExternalEditor.
void FStructProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	if (ICppStructOps* Ops = Struct->GetCppStructOps(); Ops && Ops->HasExportTextItem())
	{
		// A false result falls through to the member-wise form, so a native type can decline a
		// value.
		if (Ops->ExportTextItem(ValueStr, PropertyValue, DefaultValue, Parent, PortFlags, ExportRootScope))
		{
			return;
		}
	}
	ValueStr += TEXT("(");
	bool bFirst = true;
	for (TFieldIterator<FProperty> It(Struct); It; ++It)
	{
		for (int32 Index = 0; Index < It->ArrayDim; ++Index)
		{
			if (!bFirst)
			{
				ValueStr += TEXT(",");
			}
			bFirst = false;
			ValueStr += (PortFlags & PPF_ExternalEditor) ? It->GetAuthoredName() : It->GetName();
			if (It->ArrayDim > 1)
			{
				ValueStr += FString::Printf(TEXT("(%d)"), Index);
			}
			ValueStr += TEXT("=");
			// Members get no default to compare with, so each one is written whatever its value.
			It->ExportTextItem(ValueStr, It->ContainerPtrToValuePtr(PropertyValue, Index), nullptr, Parent, PortFlags | PPF_Delimited, ExportRootScope);
		}
	}
	ValueStr += TEXT(")");
}

const TCHAR* FStructProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject) const
{
	if (ICppStructOps* Ops = Struct->GetCppStructOps(); Ops && Ops->HasImportTextItem())
	{
		const TCHAR* Cursor = SkipWhitespace(Buffer);
		// Unlike export, there is no fallback: when the native reader fails, the import fails. It
		// also works on Data directly, without the scratch copy.
		return Ops->ImportTextItem(Cursor, Data, PortFlags, OwnerObject, nullptr) ? Cursor : nullptr;
	}
	const TCHAR* Cursor = Expect(Buffer, u'(');
	if (!Cursor)
	{
		return nullptr;
	}
	// Read into a copy, so that a failure leaves the value as it was.
	TArray<uint8> Scratch;
	// The extra alignment bytes leave room for moving the start up to an aligned address.
	Scratch.AddZeroed(Struct->GetPropertiesSize() + Struct->GetMinAlignment());
	void* Temp = Align(Scratch.GetData(), Struct->GetMinAlignment());
	Struct->InitializeStruct(Temp);
	// Starting from the current value lets members the text does not name keep theirs, so Data
	// must hold a live instance.
	Struct->CopyScriptStruct(Temp, Data);
	bool bOk = true;
	Cursor = SkipWhitespace(Cursor);
	while (bOk && *Cursor != u')')
	{
		const TCHAR* NameStart = SkipWhitespace(Cursor);
		for (Cursor = NameStart; FChar::IsAlnum(*Cursor) || *Cursor == u'_'; ++Cursor)
		{
		}
		const FString MemberName(int32(Cursor - NameStart), NameStart);
		int32 Index = 0;
		if (Cursor && *Cursor == u'(')
		{
			// For "Tags(1)=4" this reads 1 and then steps past the parenthesis. Without an index
			// the element is 0, and a missing ")" makes the import fail.
			Index = FCString::Atoi(Cursor + 1);
			while (*Cursor && *Cursor != u')')
			{
				++Cursor;
			}
			Cursor = *Cursor ? Cursor + 1 : nullptr;
		}
		Cursor = Cursor ? Expect(Cursor, u'=') : nullptr;
		FProperty* Member = Cursor ? FindMemberForImport(*Struct, MemberName) : nullptr;
		if (!Member || Index < 0 || Index >= Member->ArrayDim)
		{
			bOk = false;
			break;
		}
		Cursor = Member->ImportText(SkipWhitespace(Cursor), Member->ContainerPtrToValuePtr(Temp, Index), PortFlags | PPF_Delimited, OwnerObject);
		if (!Cursor)
		{
			bOk = false;
			break;
		}
		Cursor = SkipWhitespace(Cursor);
		if (*Cursor == u',')
		{
			// The loop condition looks at what follows the comma, so "(A=1,)" is accepted.
			Cursor = SkipWhitespace(Cursor + 1);
		}
		else if (*Cursor != u')')
		{
			bOk = false;
		}
	}
	if (bOk)
	{
		Struct->CopyScriptStruct(Data, Temp);
	}
	// Reached on failure too, which is why the loop breaks instead of returning: Scratch frees
	// only bytes and would not destroy the members.
	Struct->DestroyStruct(Temp);
	return bOk ? Cursor + 1 : nullptr;
}
