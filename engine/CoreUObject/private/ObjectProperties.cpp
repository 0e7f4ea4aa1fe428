/*
 * Converts references to objects, classes, interfaces and delegates to text and back. Importers
 * parse into locals, look the target up with StaticFindObject, and write to the property only once
 * that has worked; a null return means failure and leaves the value unchanged. Soft references are
 * the exception to the lookup, as they store just the path. Import finds only objects that already
 * exist and loads nothing.
 */
#include "PropertyText.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

using namespace PropertyText;

namespace
{
	// Reads "None", "Class'/Path.Name'", "'/Path.Name'" or a bare path, and finds
	// the object. Returns the text after the reference, or null when it is not one
	// or names no object of the expected class.
	const TCHAR* ImportObjectReference(const TCHAR* Buffer, UClass* ExpectedClass, UObject*& OutObject)
	{
		Buffer = SkipWhitespace(Buffer);
		FString Path;
		const TCHAR* End = nullptr;
		if (*Buffer == u'"')
		{
			End = ReadQuoted(Buffer, Path);
		}
		else
		{
			const TCHAR* Cursor = Buffer;
			// A bare word ends at a quote, comma, closing bracket, space or the end of the text,
			// so a reference inside a struct or list stops where its element does.
			while (*Cursor && *Cursor != u'\'' && *Cursor != u',' && *Cursor != u')' && *Cursor != u' ')
			{
				++Cursor;
			}
			if (*Cursor == u'\'')
			{
				// In "Texture'/Game/A.B'" the scan stopped at the first quote, so the path runs
				// from there to the closing quote. The class prefix is skipped and not compared
				// with the object's real class.
				const TCHAR* PathStart = Cursor + 1;
				const TCHAR* PathEnd = PathStart;
				while (*PathEnd && *PathEnd != u'\'')
				{
					++PathEnd;
				}
				// Without a closing quote the end of the path is unknown, so the whole reference
				// is refused.
				if (!*PathEnd)
				{
					return nullptr;
				}
				Path = FString(int32(PathEnd - PathStart), PathStart);
				End = PathEnd + 1;
			}
			else
			{
				Path = FString(int32(Cursor - Buffer), Buffer);
				End = Cursor;
			}
		}
		if (!End)
		{
			return nullptr;
		}
		// An empty path counts as "None". This is a success with a null object, unlike the null
		// return used for failure.
		if (Path.IsEmpty() || Path == TEXT("None"))
		{
			OutObject = nullptr;
			return End;
		}
		// The lookup runs without a class filter, and the class is tested afterwards with IsA, so
		// an object of a derived class is accepted.
		UObject* Found = StaticFindObject(nullptr, nullptr, *Path);
		if (!Found || (ExpectedClass && !Found->IsA(ExpectedClass)))
		{
			return nullptr;
		}
		OutObject = Found;
		return End;
	}
}

FString FObjectPropertyBase::GetExportPath(const UObject* Object)
{
	if (!Object)
	{
		return TEXT("None");
	}
	// The result has the form that ImportObjectReference reads, for example Texture'/Game/A.B'.
	return Object->GetClass()->GetName() + TEXT("'") + Object->GetPathName() + TEXT("'");
}

void FObjectPropertyBase::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	ValueStr += GetExportPath(GetObjectPropertyValue(PropertyValue));
}

const TCHAR* FObjectPropertyBase::ImportText_Internal(const TCHAR* Buffer, void* Data, int32, UObject*) const
{
	UObject* Object = nullptr;
	const TCHAR* End = ImportObjectReference(Buffer, PropertyClass, Object);
	if (End)
	{
		SetObjectPropertyValue(Data, Object);
	}
	return End;
}

FString FObjectProperty::GetCPPType() const
{
	return FString(TEXT("U")) + (PropertyClass ? PropertyClass->GetName() : FString(TEXT("Object"))) + TEXT("*");
}

// The value held is itself a class, so the base property expects UClass. MetaClass then narrows
// which classes may be assigned.
FClassProperty::FClassProperty(FField* InOwner, UStruct* InOwnerStruct, const FName& InName, int32 InOffset, EPropertyFlags InFlags, UClass* InMetaClass)
	: FObjectProperty(InOwner, InOwnerStruct, InName, InOffset, InFlags, UClass::StaticClass())
	, MetaClass(InMetaClass)
{
}

FString FClassProperty::GetCPPType() const
{
	return TEXT("TSubclassOf<U") + (MetaClass ? MetaClass->GetName() : FString(TEXT("Object"))) + TEXT(">");
}

const TCHAR* FClassProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32, UObject*) const
{
	UObject* Object = nullptr;
	const TCHAR* End = ImportObjectReference(Buffer, UClass::StaticClass(), Object);
	// "None" is accepted whatever MetaClass says, because there is no class to test. Otherwise the
	// class found must descend from MetaClass.
	if (!End || (Object && MetaClass && !static_cast<UClass*>(Object)->IsChildOf(MetaClass)))
	{
		return nullptr;
	}
	SetObjectPropertyValue(Data, Object);
	return End;
}

FString FWeakObjectProperty::GetCPPType() const
{
	return TEXT("TWeakObjectPtr<U") + PropertyClass->GetName() + TEXT(">");
}

FString FLazyObjectProperty::GetCPPType() const
{
	return TEXT("TLazyObjectPtr<U") + PropertyClass->GetName() + TEXT(">");
}

FString FSoftObjectProperty::GetCPPType() const
{
	return TEXT("TSoftObjectPtr<U") + PropertyClass->GetName() + TEXT(">");
}

void FSoftObjectProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags, UObject*) const
{
	const FString& Path = static_cast<const FSoftObjectPtr*>(PropertyValue)->ToSoftObjectPath().ToString();
	// Inside a struct or container the path is always quoted, even when empty. On its own an empty
	// path is written as "None", which import turns back into an empty reference.
	ValueStr += (PortFlags & PPF_Delimited) ? Quote(Path) : (Path.IsEmpty() ? FString(TEXT("None")) : Path);
}

const TCHAR* FSoftObjectProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32, UObject*) const
{
	FString Path;
	const TCHAR* End = ReadToken(Buffer, Path);
	if (!End)
	{
		return nullptr;
	}
	FSoftObjectPtr& Value = *static_cast<FSoftObjectPtr*>(Data);
	// The old target is cleared before the new path is stored. No lookup happens, so the path may
	// name an object that does not exist yet.
	Value = static_cast<const UObject*>(nullptr);
	if (Path != TEXT("None"))
	{
		Value.ObjectPath = FSoftObjectPath(Path);
	}
	return End;
}

void FInterfaceProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	ValueStr += FObjectPropertyBase::GetExportPath(static_cast<const FScriptInterface*>(PropertyValue)->GetObject());
}

const TCHAR* FInterfaceProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32, UObject*) const
{
	UObject* Object = nullptr;
	const TCHAR* End = ImportObjectReference(Buffer, nullptr, Object);
	if (End)
	{
		static_cast<FScriptInterface*>(Data)->SetObject(Object);
	}
	return End;
}

void FInterfaceProperty::CollectReferences(void* Value, FReferenceCollector& Collector) const
{
	for (int32 I = 0; I < ArrayDim; ++I)
	{
		FScriptInterface& Interface = static_cast<FScriptInterface*>(Value)[I];
		Collector.AddReferencedObject(Interface.ObjectPointer);
		// The collector takes the pointer by reference and may have cleared it because the object
		// is pending kill. The interface pointer belongs to that same object, so it has to go too.
		if (!Interface.ObjectPointer)
		{
			Interface.InterfacePointer = nullptr;
		}
	}
}

FString FInterfaceProperty::GetCPPType() const
{
	return TEXT("TScriptInterface<I") + (InterfaceClass ? InterfaceClass->GetName() : FString(TEXT("Interface"))) + TEXT(">");
}

// Delegates -------------------------------------------------------------------------------

namespace
{
	// "/Path.To.Object.FunctionName": the function name follows the last ".".
	const TCHAR* ImportScriptDelegate(const TCHAR* Buffer, FScriptDelegate& Out)
	{
		FString Token;
		const TCHAR* End = ReadToken(Buffer, Token);
		if (!End)
		{
			return nullptr;
		}
		if (Token.IsEmpty() || Token == TEXT("None"))
		{
			Out.Unbind();
			return End;
		}
		FString ObjectPath;
		FString FunctionName;
		// Object paths contain dots themselves, so the search runs from the end. "/Game/A.B.OnHit"
		// splits into "/Game/A.B" and "OnHit". Text without a dot names no function and fails.
		if (!Token.Split(TEXT("."), &ObjectPath, &FunctionName, ESearchCase::CaseSensitive, ESearchDir::FromEnd))
		{
			return nullptr;
		}
		UObject* Object = StaticFindObject(nullptr, nullptr, *ObjectPath);
		if (!Object)
		{
			return nullptr;
		}
		// The function is bound by name only, and this importer does not look it up on the object.
		Out.BindUFunction(Object, FName(*FunctionName));
		return End;
	}
}

void FDelegateProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	ValueStr += static_cast<const FScriptDelegate*>(PropertyValue)->ToString();
}

const TCHAR* FDelegateProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32, UObject*) const
{
	FScriptDelegate Delegate;
	const TCHAR* End = ImportScriptDelegate(Buffer, Delegate);
	if (End)
	{
		*static_cast<FScriptDelegate*>(Data) = Delegate;
	}
	return End;
}

void FMulticastDelegateProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	ValueStr += static_cast<const FMulticastScriptDelegate*>(PropertyValue)->ToString();
}

const TCHAR* FMulticastDelegateProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32, UObject*) const
{
	const TCHAR* Cursor = Expect(Buffer, u'(');
	if (!Cursor)
	{
		return nullptr;
	}
	// Entries gather in a local list, so a bad entry halfway through leaves the property's old
	// bindings in place.
	FMulticastScriptDelegate Result;
	Cursor = SkipWhitespace(Cursor);
	// "()" skips the loop and yields an empty list.
	while (*Cursor != u')')
	{
		FScriptDelegate Delegate;
		Cursor = ImportScriptDelegate(Cursor, Delegate);
		if (!Cursor)
		{
			return nullptr;
		}
		Result.Add(Delegate);
		Cursor = SkipWhitespace(Cursor);
		if (*Cursor == u',')
		{
			// After a comma the loop test runs again, so a trailing comma before ")" is accepted.
			// Anything other than "," or ")" after an entry is refused.
			Cursor = SkipWhitespace(Cursor + 1);
		}
		else if (*Cursor != u')')
		{
			return nullptr;
		}
	}
	*static_cast<FMulticastScriptDelegate*>(Data) = Result;
	return Cursor + 1;
}
