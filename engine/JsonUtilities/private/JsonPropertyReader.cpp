#include "JsonPropertyReader.h"

#include "JsonNestingLevel.h"
#include "JsonNumericValues.h"
#include "JsonObjectConverter.h"
#include "JsonObjectWrapper.h"
#include "JsonStructFromString.h"
#include "ScopedPropertyValue.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	bool IsContainerProperty(const FProperty* Property)
	{
		return Property->IsA<FArrayProperty>() || Property->IsA<FSetProperty>();
	}

	// A null entry of a field, array, set or map leaves the value it stands for as it was.
	bool IsJsonNull(const TSharedPtr<FJsonValue>& Value)
	{
		return Value && Value->IsNull();
	}

	// A loaded class of that name or path, or null. Only looks up: a name the name
	// table does not hold cannot name a class, and asking for it as a name would add it.
	UClass* FindLoadedClass(const FString& ClassName)
	{
		int32 Dot = INDEX_NONE;
		int32 Colon = INDEX_NONE;
		ClassName.FindLastChar(u'.', Dot);
		ClassName.FindLastChar(u':', Colon);
		const FString LeafName = ClassName.RightChop((Dot > Colon ? Dot : Colon) + 1);
		if (LeafName.IsEmpty() || FName(*LeafName, FNAME_Find).IsNone())
		{
			return nullptr;
		}
		return FindClassByName(*ClassName);
	}

	// The class of an object to create for a member declared with DeclaredClass: the
	// named class when it is a concrete child of the declared one, else the declared
	// class when it is concrete, else none.
	UClass* ChooseClass(UClass* DeclaredClass, const FString& ClassName)
	{
		const auto IsConcrete = [](const UClass* Class) { return Class && !Class->HasAnyClassFlags(CLASS_Abstract); };
		UClass* Named = ClassName.IsEmpty() ? nullptr : FindLoadedClass(ClassName);
		if (IsConcrete(Named) && DeclaredClass && Named->IsChildOf(DeclaredClass))
		{
			return Named;
		}
		return IsConcrete(DeclaredClass) ? DeclaredClass : nullptr;
	}
}

bool FJsonPropertyReader::JsonFieldsToStruct(const TMap<FString, TSharedPtr<FJsonValue>>& Fields, const UStruct* Type, void* Data,
	const UStruct* ContainerType, void* ContainerData, int64 CheckFlags, int64 SkipFlags)
{
	if (Type == FJsonObjectWrapper::StaticStruct())
	{
		const TSharedRef<FJsonObject> Wrapped = MakeShared<FJsonObject>();
		Wrapped->Values = Fields;
		static_cast<FJsonObjectWrapper*>(Data)->JsonObject = Wrapped;
		return true;
	}
	// Once every field has found its member, the remaining members have nothing to read.
	int32 UnmatchedFields = Fields.Num();
	for (const FJsonMemberKeys::FMember& Member : MemberKeys.Of(Type))
	{
		if (UnmatchedFields == 0)
		{
			break;
		}
		const FProperty* Property = Member.Property;
		if (!JsonPropertyFlags::IsMemberIncluded(*Property, CheckFlags, SkipFlags))
		{
			continue;
		}
		const TSharedPtr<FJsonValue>* Value = Fields.Find(Member.Key);
		if (!Value)
		{
			continue;
		}
		--UnmatchedFields;
		if (!IsJsonNull(*Value) && !JsonToPropertyWithDim(*Value, Property, Property->ContainerPtrToValuePtr<void>(Data), ContainerType, ContainerData, CheckFlags, SkipFlags))
		{
			return false;
		}
	}
	return true;
}

bool FJsonPropertyReader::EnumeratorFromName(const FString& Name, const UEnum* Enum, const FNumericProperty& Property, void* Data)
{
	const TMap<FString, int64>* Values = EnumeratorsByEnum.Find(Enum);
	if (!Values)
	{
		Values = &EnumeratorsByEnum.Add(Enum, JsonNumericValues::EnumeratorValuesByName(Enum));
	}
	const int64* Value = Values->Find(Name);
	if (!Value)
	{
		return false;
	}
	Property.SetIntPropertyValue(Data, *Value);
	return true;
}

bool FJsonPropertyReader::JsonToPropertyWithDim(const TSharedPtr<FJsonValue>& Value, const FProperty* Property, void* Data,
	const UStruct* ContainerType, void* ContainerData, int64 CheckFlags, int64 SkipFlags)
{
	if (!Value)
	{
		return false;
	}
	if (Value->Type != EJson::Array)
	{
		return !IsContainerProperty(Property) && JsonToPropertyValue(Value, Property, Data, ContainerType, ContainerData, CheckFlags, SkipFlags);
	}
	if (Property->ArrayDim == 1 && IsContainerProperty(Property))
	{
		return JsonToPropertyValue(Value, Property, Data, ContainerType, ContainerData, CheckFlags, SkipFlags);
	}
	const TArray<TSharedPtr<FJsonValue>>& Entries = Value->AsArray();
	const int32 Count = Entries.Num() < Property->ArrayDim ? Entries.Num() : Property->ArrayDim;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		void* Element = static_cast<uint8*>(Data) + SIZE_T(Index) * Property->ElementSize;
		if (!JsonToPropertyValue(Entries[Index], Property, Element, ContainerType, ContainerData, CheckFlags, SkipFlags))
		{
			return false;
		}
	}
	return true;
}

bool FJsonPropertyReader::JsonToPropertyValue(const TSharedPtr<FJsonValue>& Value, const FProperty* Property, void* Data,
	const UStruct* ContainerType, void* ContainerData, int64 CheckFlags, int64 SkipFlags)
{
	if (!Value)
	{
		return false;
	}
	if (Value->IsNull())
	{
		return true;
	}
	const FNestedRead Nested{ContainerType, ContainerData, JsonPropertyFlags::NestedCheckFlags(CheckFlags), SkipFlags};
	if (const FEnumProperty* EnumProperty = CastField<FEnumProperty>(Property))
	{
		const FNumericProperty& Underlying = *EnumProperty->GetUnderlyingProperty();
		if (Value->Type == EJson::String)
		{
			return EnumeratorFromName(Value->AsString(), EnumProperty->GetEnum(), Underlying, Data);
		}
		// A number is stored as it is, whether or not an enumerator has that value.
		JsonNumericValues::JsonToInteger(*Value, Underlying, Data);
		return true;
	}
	if (const FNumericProperty* NumericProperty = CastField<FNumericProperty>(Property))
	{
		if (NumericProperty->GetIntPropertyEnum() && Value->Type == EJson::String)
		{
			return EnumeratorFromName(Value->AsString(), NumericProperty->GetIntPropertyEnum(), *NumericProperty, Data);
		}
		return JsonNumericValues::JsonToNumber(*Value, *NumericProperty, Data);
	}
	if (const FBoolProperty* BoolProperty = CastField<FBoolProperty>(Property))
	{
		BoolProperty->SetPropertyValue(Data, Value->AsBool());
		return true;
	}
	if (Property->IsA<FStrProperty>())
	{
		// Straight into the member, which keeps its storage when it is large enough;
		// a value that is no text empties it.
		FString& String = FStrProperty::GetPropertyValue(Data);
		if (!Value->TryGetString(String))
		{
			String.Empty();
		}
		return true;
	}
	if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
	{
		return JsonToArray(*Value, ArrayProperty, Data, Nested);
	}
	if (const FMapProperty* MapProperty = CastField<FMapProperty>(Property))
	{
		return JsonToMap(*Value, MapProperty, Data, Nested);
	}
	if (const FSetProperty* SetProperty = CastField<FSetProperty>(Property))
	{
		return JsonToSet(*Value, SetProperty, Data, Nested);
	}
	if (Property->IsA<FTextProperty>())
	{
		FText& Text = FTextProperty::GetPropertyValue(Data);
		if (Value->Type == EJson::String)
		{
			Text = FText::FromString(Value->AsString());
			return true;
		}
		return Value->Type == EJson::Object && Value->AsObject() && FJsonObjectConverter::GetTextFromObject(Value->AsObject().ToSharedRef(), Text);
	}
	if (const FStructProperty* StructProperty = CastField<FStructProperty>(Property))
	{
		return JsonToStruct(*Value, StructProperty, Data, Nested);
	}
	if (const FObjectProperty* ObjectProperty = CastField<FObjectProperty>(Property))
	{
		return JsonToObject(*Value, ObjectProperty, Data, Nested);
	}
	return Property->ImportText(*Value->AsString(), Data, PPF_None, nullptr) != nullptr;
}

bool FJsonPropertyReader::JsonToArray(const FJsonValue& Value, const FArrayProperty* Property, void* Data, const FNestedRead& Nested)
{
	const FJsonNestingLevel Level(Depth);
	const TArray<TSharedPtr<FJsonValue>>* Entries = nullptr;
	if (!Level.IsWithinBound() || !Value.TryGetArray(Entries))
	{
		return false;
	}
	FScriptArrayHelper Helper(Property, Data);
	Helper.Resize(Entries->Num());
	for (int32 Index = 0; Index < Entries->Num(); ++Index)
	{
		const TSharedPtr<FJsonValue>& Entry = (*Entries)[Index];
		if (!IsJsonNull(Entry) && !JsonToPropertyWithDim(Entry, Property->Inner, Helper.GetRawPtr(Index), Nested))
		{
			return false;
		}
	}
	return true;
}

bool FJsonPropertyReader::JsonToSet(const FJsonValue& Value, const FSetProperty* Property, void* Data, const FNestedRead& Nested)
{
	const FJsonNestingLevel Level(Depth);
	const TArray<TSharedPtr<FJsonValue>>* Entries = nullptr;
	if (!Level.IsWithinBound() || !Value.TryGetArray(Entries))
	{
		return false;
	}
	// The elements already there stay; new ones equal to them merge into them.
	FScriptSetHelper Helper(Property, Data);
	FScopedPropertyValue Element(*Property->ElementProp);
	for (const TSharedPtr<FJsonValue>& Entry : *Entries)
	{
		if (IsJsonNull(Entry))
		{
			continue;
		}
		Element.Reset();
		if (!JsonToPropertyWithDim(Entry, Property->ElementProp, Element.Get(), Nested))
		{
			return false;
		}
		Helper.AddElement(Element.Get());
	}
	return true;
}

bool FJsonPropertyReader::JsonToMap(const FJsonValue& Value, const FMapProperty* Property, void* Data, const FNestedRead& Nested)
{
	const FJsonNestingLevel Level(Depth);
	const TSharedPtr<FJsonObject>* Object = nullptr;
	if (!Level.IsWithinBound() || !Value.TryGetObject(Object) || !*Object)
	{
		return false;
	}
	// A map is replaced, not merged. Keys are read from the field names as strings (an
	// integer key from the name's digits); a key equal to an earlier one replaces its pair.
	FScriptMapHelper Helper(Property, Data);
	Helper.EmptyValues((*Object)->Values.Num());
	FScopedPropertyValue Key(*Property->KeyProp);
	FScopedPropertyValue PairValue(*Property->ValueProp);
	for (const auto& Field : (*Object)->Values)
	{
		if (IsJsonNull(Field.Value))
		{
			continue;
		}
		Key.Reset();
		PairValue.Reset();
		if (!JsonToPropertyWithDim(MakeShared<FJsonValueString>(Field.Key), Property->KeyProp, Key.Get(), Nested)
			|| !JsonToPropertyWithDim(Field.Value, Property->ValueProp, PairValue.Get(), Nested))
		{
			return false;
		}
		Helper.AddPair(Key.Get(), PairValue.Get());
	}
	return true;
}

bool FJsonPropertyReader::JsonToStruct(const FJsonValue& Value, const FStructProperty* Property, void* Data, const FNestedRead& Nested)
{
	if (Value.Type == EJson::String)
	{
		return JsonStringToStruct(Value.AsString(), *Property, Data);
	}
	const FJsonNestingLevel Level(Depth);
	const TSharedPtr<FJsonObject>* Object = nullptr;
	return Level.IsWithinBound() && Value.TryGetObject(Object) && *Object
		&& JsonFieldsToStruct((*Object)->Values, Property->Struct, Data, Nested.ContainerType, Nested.ContainerData, Nested.CheckFlags, Nested.SkipFlags);
}

bool FJsonPropertyReader::JsonToObject(const FJsonValue& Value, const FObjectProperty* Property, void* Data, const FNestedRead& Nested)
{
	switch (Value.Type)
	{
	case EJson::Object:
		// A class reference cannot be filled from fields: it stays as it is.
		return Property->IsA<FClassProperty>() || !Value.AsObject() || JsonToNewObject(*Value.AsObject(), Property, Data, Nested);
	case EJson::String:
		// Object references are only looked up, never loaded.
		return Property->ImportText(*Value.AsString(), Data, PPF_None, nullptr) != nullptr;
	default:
		return true;
	}
}

bool FJsonPropertyReader::JsonToNewObject(const FJsonObject& Json, const FObjectProperty* Property, void* Data, const FNestedRead& Nested)
{
	const FJsonNestingLevel Level(Depth);
	UClass* Class = ChooseClass(Property->PropertyClass, Json.GetStringField(JsonClassNameKey));
	if (!Level.IsWithinBound() || !Class)
	{
		return false;
	}
	UObject* Outer = Nested.ContainerType && Nested.ContainerType->IsChildOf(UObject::StaticClass()) ? static_cast<UObject*>(Nested.ContainerData) : GetTransientPackage();
	// Always a new object, even when the member held one: the JSON describes the whole
	// object, not changes to an existing one. It is referenced before its fields are
	// read, so a failure part-way leaves it in the member, partly read.
	UObject* Object = StaticConstructObject(Class, Outer, NAME_None, RF_NoFlags);
	Property->SetObjectPropertyValue(Data, Object);
	// The class name is no member; the caller's JSON object is left as it was.
	TMap<FString, TSharedPtr<FJsonValue>> Fields = Json.Values;
	Fields.Remove(JsonClassNameKey);
	return JsonFieldsToStruct(Fields, Class, Object, Class, Object, Nested.CheckFlags, Nested.SkipFlags);
}
