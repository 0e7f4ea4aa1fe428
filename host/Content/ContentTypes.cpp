/*
 * Translates between type text, reflected properties and literal values. Type text is first parsed
 * into a tree of names and arguments, from which properties are then built, with containers
 * calling back for their inner types. GetContentTypeText goes the other way, and its spelling
 * serves both messages and the comparison of types. Faults come back as a null or false result
 * with a text in OutError, to which the caller can add the line. FPropertyValue provides storage
 * for one value of a property, and ImportContentLiteral fills such storage from text.
 */
#include "ContentTypes.h"
#include "ContentSuggestions.h"

#include "GameFramework/Actor.h"
#include "UObject/UObjectGlobals.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
	// A type as written: a name with optional template arguments.
	struct FTypeSyntax
	{
		FString Name;
		// TMap<FName, TArray<int32>> has two arguments here, and the second has int32 as its own.
		std::vector<FTypeSyntax> Arguments;
	};

	const TCHAR* SkipBlanks(const TCHAR* Cursor)
	{
		while (*Cursor == u' ' || *Cursor == u'\t')
		{
			++Cursor;
		}
		return Cursor;
	}

	// Name ['<' Type {',' Type} '>'] ['*']
	bool ParseTypeSyntax(const TCHAR*& Cursor, FTypeSyntax& Out, FString& OutError, int32 Depth = 0)
	{
		// Cursor moves with the reading and stops behind the type and the blanks after it. The
		// caller can then judge what follows: a comma or '>' after an argument, the end of the
		// text after a whole type.
		Cursor = SkipBlanks(Cursor);
		const TCHAR* Start = Cursor;
		while (FChar::IsAlnum(*Cursor) || *Cursor == u'_')
		{
			++Cursor;
		}
		Out.Name = FString(int32(Cursor - Start), Start);
		if (Out.Name.IsEmpty())
		{
			OutError = TEXT("a type name is missing");
			return false;
		}
		Cursor = SkipBlanks(Cursor);
		if (*Cursor == u'<')
		{
			// The outermost type has depth 0. The limit bounds this recursion and also the later
			// ones that walk the same tree.
			if (Depth == MaxContentTypeDepth)
			{
				OutError = FString::Printf(TEXT("type arguments nest deeper than %d levels"), MaxContentTypeDepth);
				return false;
			}
			do
			{
				// Steps over '<' on the first pass and over a comma on later ones. Empty brackets,
				// as in TArray<>, fail in the nested call because a type name is missing.
				++Cursor;
				// The nested call adds to the Arguments of the new element, not to this vector, so
				// the reference to that element stays valid while it is filled.
				if (!ParseTypeSyntax(Cursor, Out.Arguments.emplace_back(), OutError, Depth + 1))
				{
					return false;
				}
				Cursor = SkipBlanks(Cursor);
			} while (*Cursor == u',');
			if (*Cursor != u'>')
			{
				OutError = FString::Printf(TEXT("'%s<' is not closed with '>'"), *Out.Name);
				return false;
			}
			Cursor = SkipBlanks(Cursor + 1);
		}
		// Object references may be written with the pointer star of C++.
		if (*Cursor == u'*')
		{
			// The star is not recorded, so AActor* and AActor lead to the same property.
			Cursor = SkipBlanks(Cursor + 1);
		}
		return true;
	}

	struct FPrimitiveType
	{
		const TCHAR* Name;
		FProperty* (*Create)(const FPropertyParams&);
	};

	constexpr FPrimitiveType PrimitiveTypes[] = {
		{TEXT("int8"), &CreatePropertyFor<int8>},
		{TEXT("int16"), &CreatePropertyFor<int16>},
		{TEXT("int32"), &CreatePropertyFor<int32>},
		{TEXT("int64"), &CreatePropertyFor<int64>},
		{TEXT("uint8"), &CreatePropertyFor<uint8>},
		{TEXT("uint16"), &CreatePropertyFor<uint16>},
		{TEXT("uint32"), &CreatePropertyFor<uint32>},
		{TEXT("uint64"), &CreatePropertyFor<uint64>},
		{TEXT("float"), &CreatePropertyFor<float>},
		{TEXT("double"), &CreatePropertyFor<double>},
		{TEXT("bool"), &CreatePropertyFor<bool>},
		{TEXT("FString"), &CreatePropertyFor<FString>},
		{TEXT("FName"), &CreatePropertyFor<FName>},
		{TEXT("FText"), &CreatePropertyFor<FText>},
	};

	// A reflected type by its registered name, or by its C++ name with the prefix
	// the engine's registration drops (F for structs, U and A for classes).
	template <typename T>
	T* FindReflectedType(const FString& Name, T* (*Find)(const TCHAR*), const TCHAR* Prefixes)
	{
		// The name as written comes first, so a type whose own name begins with a prefix letter is
		// found before that letter is cut off.
		if (T* Found = Find(*Name))
		{
			return Found;
		}
		for (const TCHAR* Prefix = Prefixes; *Prefix; ++Prefix)
		{
			// AActor begins with one of the letters in "UA", so Actor is looked up next. The
			// length test keeps a lone prefix letter from turning into an empty name.
			if (Name.Len() > 1 && Name[0] == *Prefix)
			{
				if (T* Found = Find(*Name.Mid(1)))
				{
					return Found;
				}
			}
		}
		return nullptr;
	}


	// Describes a property inside a container: the container owns it and its offset is 0. The
	// parameter flags are dropped because they belong to the outer property; an array that is an
	// output does not make its elements parameters. Other flags are passed on.
	FPropertyParams InnerParams(FField* Container, const FPropertyParams& Params, const FName& Name)
	{
		return FPropertyParams{Container, Params.OwnerStruct, Name, 0, Params.Flags & ~CPF_ParmFlags};
	}

	// Declared ahead because containers build their inner types through it, and it builds
	// containers.
	FProperty* CreateFromSyntax(const FTypeSyntax& Type, const FPropertyParams& Params, FString& OutError);

	bool ExpectArguments(const FTypeSyntax& Type, size_t Count, FString& OutError)
	{
		// A template written without brackets has no arguments, so a bare TArray is caught here as
		// well.
		if (Type.Arguments.size() == Count)
		{
			return true;
		}
		OutError = FString::Printf(TEXT("%s takes %d type argument%s"), *Type.Name, int32(Count), Count == 1 ? TEXT("") : TEXT("s"));
		return false;
	}

	// TArray, TSet and TMap.
	FProperty* CreateContainer(const FTypeSyntax& Type, const FPropertyParams& Params, FString& OutError)
	{
		if (Type.Name.Equals(TEXT("TMap"), ESearchCase::CaseSensitive))
		{
			if (!ExpectArguments(Type, 2, OutError))
			{
				return nullptr;
			}
			// The map has to exist before its key and value, which name it as their owner. Until
			// everything has succeeded the unique pointers hold the parts, so an early return
			// frees whatever was built.
			auto Map = std::make_unique<FMapProperty>(Params.Owner, Params.OwnerStruct, Params.Name, Params.Offset, Params.Flags);
			// For a map named Scores the key property is Scores_Key, and the value property is
			// Scores like the map.
			std::unique_ptr<FProperty> Key(CreateFromSyntax(Type.Arguments[0], InnerParams(Map.get(), Params, FName(Params.Name.ToString() + TEXT("_Key"))), OutError));
			// The value is not tried after a faulty key, so OutError keeps the message about the
			// key.
			std::unique_ptr<FProperty> Value(Key ? CreateFromSyntax(Type.Arguments[1], InnerParams(Map.get(), Params, Params.Name), OutError) : nullptr);
			if (!Value)
			{
				return nullptr;
			}
			Map->SetKeyValueProperties(Key.release(), Value.release());
			return Map.release();
		}
		if (!ExpectArguments(Type, 1, OutError))
		{
			return nullptr;
		}
		if (Type.Name.Equals(TEXT("TArray"), ESearchCase::CaseSensitive))
		{
			auto Array = std::make_unique<FArrayProperty>(Params.Owner, Params.OwnerStruct, Params.Name, Params.Offset, Params.Flags);
			Array->Inner = CreateFromSyntax(Type.Arguments[0], InnerParams(Array.get(), Params, Params.Name), OutError);
			// Without an inner type the array is destroyed on return, and OutError already says
			// why.
			return Array->Inner ? Array.release() : nullptr;
		}
		// CreateFromSyntax sends three names here, and the two others are handled above, so this
		// is TSet.
		auto Set = std::make_unique<FSetProperty>(Params.Owner, Params.OwnerStruct, Params.Name, Params.Offset, Params.Flags);
		FProperty* Element = CreateFromSyntax(Type.Arguments[0], InnerParams(Set.get(), Params, Params.Name), OutError);
		if (!Element)
		{
			return nullptr;
		}
		Set->SetElementProperty(Element);
		return Set.release();
	}

	// TSubclassOf, TWeakObjectPtr, TSoftObjectPtr, TLazyObjectPtr, TScriptInterface.
	FProperty* CreateObjectTemplate(const FTypeSyntax& Type, const FPropertyParams& Params, FString& OutError)
	{
		if (!ExpectArguments(Type, 1, OutError))
		{
			return nullptr;
		}
		UClass* Class = FindContentClass(Type.Arguments[0].Name);
		// The argument must be a bare class name. A class with type arguments of its own is
		// refused too, although its name is found.
		if (!Class || !Type.Arguments[0].Arguments.empty())
		{
			OutError = FString::Printf(TEXT("%s needs a class, and \"%s\" is none"), *Type.Name, *Type.Arguments[0].Name);
			return nullptr;
		}
		const FPropertyParams& P = Params;
		if (Type.Name.Equals(TEXT("TSubclassOf"), ESearchCase::CaseSensitive))
		{
			return new FClassProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags, Class);
		}
		if (Type.Name.Equals(TEXT("TWeakObjectPtr"), ESearchCase::CaseSensitive))
		{
			return new FWeakObjectProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags, Class);
		}
		if (Type.Name.Equals(TEXT("TSoftObjectPtr"), ESearchCase::CaseSensitive))
		{
			return new FSoftObjectProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags, Class);
		}
		if (Type.Name.Equals(TEXT("TLazyObjectPtr"), ESearchCase::CaseSensitive))
		{
			return new FLazyObjectProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags, Class);
		}
		// Of the five names that CreateFromSyntax sends here, TScriptInterface is the one left.
		return new FInterfaceProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags, Class);
	}

	bool IsOneOf(const FString& Name, std::initializer_list<const TCHAR*> Names)
	{
		for (const TCHAR* Candidate : Names)
		{
			if (Name.Equals(Candidate, ESearchCase::CaseSensitive))
			{
				return true;
			}
		}
		return false;
	}

	// What a type may be named, for suggestions.
	TArray<FString> KnownTypeNames()
	{
		TArray<FString> Names;
		for (const FPrimitiveType& Primitive : PrimitiveTypes)
		{
			Names.Add(Primitive.Name);
		}
		ForEachObjectOfClass(UEnum::StaticClass(), [&Names](UObject* Object) { Names.Add(Object->GetName()); });
		// Structs are listed under their registered names, without the F. FVectr is two edits from
		// Vector, which is still below the limit of 3 for six letters.
		ForEachObjectOfClass(UScriptStruct::StaticClass(), [&Names](UObject* Object) { Names.Add(Object->GetName()); });
		Names.Append(ContentNames::Classes());
		return Names;
	}

	FString UnknownTypeMessage(const FString& Name)
	{
		TArray<FString> Known = KnownTypeNames();
		// The template names are matched by hand in CreateFromSyntax and are not part of
		// reflection. A new template has to be entered both there and here to be suggested.
		Known.Append({TEXT("TArray"), TEXT("TSet"), TEXT("TMap"), TEXT("TSubclassOf"), TEXT("TWeakObjectPtr"), TEXT("TSoftObjectPtr"), TEXT("TLazyObjectPtr"), TEXT("TScriptInterface")});
		return FString::Printf(TEXT("unknown type \"%s\" (not a built-in type, nor a reflected enum, struct or class)%s"), *Name, *SuggestName(Name, Known));
	}

	FProperty* CreateFromSyntax(const FTypeSyntax& Type, const FPropertyParams& Params, FString& OutError)
	{
		// The templates are sorted out first, as they are the types that take arguments; whatever
		// gets past these two tests must have none.
		if (IsOneOf(Type.Name, {TEXT("TArray"), TEXT("TSet"), TEXT("TMap")}))
		{
			return CreateContainer(Type, Params, OutError);
		}
		if (IsOneOf(Type.Name, {TEXT("TSubclassOf"), TEXT("TWeakObjectPtr"), TEXT("TSoftObjectPtr"), TEXT("TLazyObjectPtr"), TEXT("TScriptInterface")}))
		{
			return CreateObjectTemplate(Type, Params, OutError);
		}
		if (!Type.Arguments.empty())
		{
			// Tells two faults apart: int32<float> names a known type that takes no arguments,
			// while TArry<float> is unknown and can be answered with TArray.
			const bool bKnown = KnownTypeNames().Contains(Type.Name);
			OutError = bKnown ? FString::Printf(TEXT("%s takes no type arguments"), *Type.Name) : UnknownTypeMessage(Type.Name);
			return nullptr;
		}
		const FPropertyParams& P = Params;
		// The order settles a name that exists in several kinds: built-in types win over enums,
		// enums over structs, and structs over classes.
		for (const FPrimitiveType& Primitive : PrimitiveTypes)
		{
			if (Type.Name.Equals(Primitive.Name, ESearchCase::CaseSensitive))
			{
				return Primitive.Create(P);
			}
		}
		// Blueprint enums are bytes that show the enum's names.
		if (UEnum* Enum = FindEnumByName(*Type.Name))
		{
			return new FByteProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags, Enum);
		}
		if (UScriptStruct* Struct = FindReflectedType<UScriptStruct>(Type.Name, &FindStructByName, TEXT("F")))
		{
			return new FStructProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags, Struct);
		}
		if (UClass* Class = FindContentClass(Type.Name))
		{
			return new FObjectProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags, Class);
		}
		OutError = UnknownTypeMessage(Type.Name);
		return nullptr;
	}

	FString ClassArgument(const TCHAR* Template, const UClass* Class)
	{
		return FString(Template) + TEXT("<") + GetPrefixedClassName(Class) + TEXT(">");
	}

	// Delegate types are named after their signature, "F" + name.
	FString DelegateTypeText(const UFunction* Signature)
	{
		// OnDone__DelegateSignature reads as FOnDone. A delegate without a signature reads as
		// FDelegate.
		FString Name = Signature ? Signature->GetName() : FString(TEXT("Delegate"));
		Name.RemoveFromEnd(TEXT("__DelegateSignature"));
		return TEXT("F") + Name;
	}
}

FProperty* CreatePropertyFromTypeText(const FString& TypeText, const FPropertyParams& Params, FString& OutError)
{
	FTypeSyntax Type;
	const TCHAR* Cursor = *TypeText;
	if (!ParseTypeSyntax(Cursor, Type, OutError))
	{
		OutError = FString::Printf(TEXT("the type \"%s\" is malformed: %s"), *TypeText, *OutError);
		return nullptr;
	}
	// The parser stops at the first character it has no use for, so the text must be used up here.
	// For "int32 x" it stops at the x, which ends up in the message.
	if (*Cursor)
	{
		OutError = FString::Printf(TEXT("the type \"%s\" is malformed: unexpected \"%s\""), *TypeText, Cursor);
		return nullptr;
	}
	return CreateFromSyntax(Type, Params, OutError);
}

UClass* FindContentClass(const FString& Name)
{
	return FindReflectedType<UClass>(Name, &FindClassByName, TEXT("UA"));
}

// Compares whole words. Item is found in TArray<FItem>, since FItem is F plus Item, but not in
// TArray<ItemList>.
bool TypeTextNames(const FString& TypeText, const FString& Name)
{
	FString Word;
	// Runs one step past the last character. The zero used there ends the final word like any
	// separator; without it a name at the very end of the text would be missed.
	for (int32 Index = 0; Index <= TypeText.Len(); ++Index)
	{
		const TCHAR Char = Index < TypeText.Len() ? TypeText[Index] : TCHAR(0);
		if (FChar::IsAlnum(Char) || Char == u'_')
		{
			Word.AppendChar(Char);
			continue;
		}
		// Structs may be named with the F of C++ as well.
		if (Word == Name || Word == TEXT("F") + Name)
		{
			return true;
		}
		Word.Empty();
	}
	return false;
}

FString GetPrefixedClassName(const UClass* Class)
{
	if (!Class)
	{
		return TEXT("UObject");
	}
	const UClass* Actor = AActor::StaticClass();
	// Registered class names carry no prefix, so it is worked out from the ancestry: AActor and
	// its subclasses get A, other classes U. FindContentClass accepts the result again.
	return (Actor && Class->IsChildOf(Actor) ? TEXT("A") : TEXT("U")) + Class->GetName();
}

// Containers are spelt by calling this again for their inner properties. Property must not be
// null: the casts would let it pass, but the last line reads from it.
FString GetContentTypeText(const FProperty* Property)
{
	// A byte without an enum is a plain number and goes on to the C++ spelling at the end.
	if (const FByteProperty* Byte = CastField<FByteProperty>(Property); Byte && Byte->Enum)
	{
		return Byte->Enum->GetName();
	}
	if (const FEnumProperty* Enum = CastField<FEnumProperty>(Property))
	{
		return Enum->GetEnum() ? Enum->GetEnum()->GetName() : Enum->GetUnderlyingProperty()->GetCPPType();
	}
	if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
	{
		return Struct->Struct->GetName();
	}
	// Has to be asked before FObjectProperty, its base class. The other way round, a TSubclassOf
	// variable would read as a reference to an ordinary object.
	if (const FClassProperty* Class = CastField<FClassProperty>(Property))
	{
		return ClassArgument(TEXT("TSubclassOf"), Class->MetaClass);
	}
	if (const FObjectProperty* Object = CastField<FObjectProperty>(Property))
	{
		return GetPrefixedClassName(Object->PropertyClass);
	}
	if (const FWeakObjectProperty* Weak = CastField<FWeakObjectProperty>(Property))
	{
		return ClassArgument(TEXT("TWeakObjectPtr"), Weak->PropertyClass);
	}
	if (const FSoftObjectProperty* Soft = CastField<FSoftObjectProperty>(Property))
	{
		return ClassArgument(TEXT("TSoftObjectPtr"), Soft->PropertyClass);
	}
	if (const FLazyObjectProperty* Lazy = CastField<FLazyObjectProperty>(Property))
	{
		return ClassArgument(TEXT("TLazyObjectPtr"), Lazy->PropertyClass);
	}
	if (const FInterfaceProperty* Interface = CastField<FInterfaceProperty>(Property))
	{
		return ClassArgument(TEXT("TScriptInterface"), Interface->InterfaceClass);
	}
	if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		return TEXT("TArray<") + GetContentTypeText(Array->Inner) + TEXT(">");
	}
	if (const FSetProperty* Set = CastField<FSetProperty>(Property))
	{
		return TEXT("TSet<") + GetContentTypeText(Set->ElementProp) + TEXT(">");
	}
	if (const FMapProperty* Map = CastField<FMapProperty>(Property))
	{
		return TEXT("TMap<") + GetContentTypeText(Map->KeyProp) + TEXT(", ") + GetContentTypeText(Map->ValueProp) + TEXT(">");
	}
	if (const FDelegateProperty* Delegate = CastField<FDelegateProperty>(Property))
	{
		return DelegateTypeText(Delegate->SignatureFunction);
	}
	if (const FMulticastDelegateProperty* Event = CastField<FMulticastDelegateProperty>(Property))
	{
		return DelegateTypeText(Event->SignatureFunction);
	}
	// Numbers, bool, FString, FName and FText are spelt as in C++.
	return Property->GetCPPType();
}

bool CanBindVariable(const FProperty* Pin, const FProperty* Variable, bool bOutput)
{
	const FObjectProperty* PinObject = CastField<FObjectProperty>(Pin);
	const FObjectProperty* VariableObject = CastField<FObjectProperty>(Variable);
	// Object references may differ in class as long as one derives from the other. Both must be
	// the same kind of property, so a class reference never matches an object reference here.
	if (PinObject && VariableObject && PinObject->GetClass() == VariableObject->GetClass())
	{
		const FClassProperty* PinClass = CastField<FClassProperty>(Pin);
		const UClass* PinType = PinClass ? PinClass->MetaClass : PinObject->PropertyClass;
		// The kinds are equal at this point, so when the pin is a class property the cast of the
		// variable succeeds as well.
		const UClass* VariableType = PinClass ? CastField<FClassProperty>(Variable)->MetaClass : VariableObject->PropertyClass;
		// The value flows in opposite directions. An input pin of type AActor takes a variable of
		// a subclass; an output pin of a subclass can be stored in an AActor variable.
		return bOutput ? PinType->IsChildOf(VariableType) : VariableType->IsChildOf(PinType);
	}
	// Everything else needs the same type text. The size is compared too, because enum properties
	// read as the enum's name whatever the width they are stored in.
	return Pin->ElementSize == Variable->ElementSize && GetContentTypeText(Pin).Equals(GetContentTypeText(Variable), ESearchCase::CaseSensitive);
}

bool IsWildcardStructPin(const FProperty* Pin)
{
	const UFunction* Function = Pin ? Cast<UFunction>(Pin->GetOwnerStruct()) : nullptr;
	// A pin with an owner field sits inside a container and is not itself a parameter of the
	// function, so the metadata cannot mean it.
	if (!Function || Pin->GetOwnerField())
	{
		return false;
	}
	TArray<FString> Names;
	Function->GetMetaData(FName(FunctionMetaData::CustomStructureParam)).ParseIntoArray(Names, TEXT(","));
	for (const FString& Name : Names)
	{
		// The metadata is one text with commas between the names. Blanks around a name and its
		// case do not count.
		if (Name.TrimStartAndEnd().Equals(Pin->GetName(), ESearchCase::IgnoreCase))
		{
			return true;
		}
	}
	return false;
}

FString GetPinTypeText(const FProperty* Pin)
{
	return IsWildcardStructPin(Pin) ? FString(TEXT("any struct")) : GetContentTypeText(Pin);
}

FPropertyValue::FPropertyValue(const FProperty* InProperty)
	: Property(InProperty)
{
	// An empty value still gets one byte. The size is rounded up because aligned_alloc is to be
	// given a multiple of the alignment: 20 bytes become (20 + 15) / 16 * 16 = 32.
	const size_t Size = size_t(Property->GetSize() > 0 ? Property->GetSize() : 1);
	Data = std::aligned_alloc(16, (Size + 15) / 16 * 16);
	FMemory::Memzero(Data, Size);
	Property->InitializeValue(Data);
}

FPropertyValue::~FPropertyValue()
{
	// The value is destroyed before its memory is released, since a string or an array has memory
	// of its own to give back.
	Property->DestroyValue(Data);
	std::free(Data);
}

bool ImportContentLiteral(const FProperty* Property, const FString& Text, void* OutValue, FString& OutError)
{
	const FString TypeText = GetContentTypeText(Property);
	// The engine reads a bare word or number as text too; content quotes its
	// texts, so that 42 given where text is wanted shows as the slip it is.
	const bool bText = CastField<FStrProperty>(Property) || CastField<FNameProperty>(Property);
	const FString Trimmed = Text.TrimStartAndEnd();
	// None is the one bare word that passes, and only for an FName, where it means the empty name.
	// For an FString it needs quotes.
	if (bText && !Trimmed.StartsWith(TEXT("\"")) && !(CastField<FNameProperty>(Property) && Trimmed == TEXT("None")))
	{
		OutError = FString::Printf(TEXT("%s takes text in quotes, such as \"%s\", not %s"), *TypeText, *Trimmed, *Trimmed);
		return false;
	}
	// ImportText returns the place where it stopped reading, or null when it could not read a
	// value. OutValue may already be changed when the check of the rest fails.
	const TCHAR* End = Property->ImportText(*Text, OutValue, PPF_None, nullptr);
	if (!End)
	{
		OutError = FString::Printf(TEXT("%s cannot be read as %s"), *Text, *TypeText);
		return false;
	}
	const FString Rest = FString(End).TrimStartAndEnd();
	// Only blanks may follow the value, so text such as "42 7" is not quietly taken as 42.
	if (!Rest.IsEmpty())
	{
		OutError = FString::Printf(TEXT("unexpected \"%s\" after the %s value in %s"), *Rest, *TypeText, *Text);
		return false;
	}
	return true;
}

FMulticastDelegateProperty* FindBlueprintEvent(const UClass* Class, FName Name)
{
	FMulticastDelegateProperty* Event = Class ? CastField<FMulticastDelegateProperty>(Class->FindPropertyByName(Name)) : nullptr;
	// A delegate that is not assignable from Blueprint counts as absent. The compiler and the
	// library functions both look events up here, so they agree on what an event is.
	return Event && Event->HasAnyPropertyFlags(CPF_BlueprintAssignable) ? Event : nullptr;
}

FString FormatParameterList(const UFunction* Function)
{
	TArray<FString> Params;
	for (TFieldIterator<FProperty> It(Function); It; ++It)
	{
		// The fields of a function include its local variables, which lack CPF_Parm. The return
		// value is left out as well.
		if (!It->HasAnyPropertyFlags(CPF_Parm) || It->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			continue;
		}
		const bool bConst = It->HasAnyPropertyFlags(CPF_ConstParm);
		// A const reference carries the out flag too, yet it only brings a value in, so it is
		// listed without a direction.
		const bool bOut = It->HasAnyPropertyFlags(CPF_OutParm) && !bConst;
		const TCHAR* Direction = !bOut ? TEXT("") : It->HasAnyPropertyFlags(CPF_ReferenceParm) ? TEXT("ref ") : TEXT("out ");
		Params.Add(FString::Printf(TEXT("%s%s: %s"), Direction, *It->GetName(), *GetPinTypeText(*It)));
	}
	return FString::Join(Params, TEXT(", "));
}
