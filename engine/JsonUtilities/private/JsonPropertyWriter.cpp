/*
 * Turns reflected members and values into JSON values by recursion. StructToJsonFields walks a
 * type's members, and ValueToJsonWithDim and ValueToJson convert each one by its FValueKind;
 * containers, structs and instanced objects lead back into the same functions. A null pointer
 * means failure and travels up until a container may drop the entry or the whole conversion fails,
 * while a JSON null is an ordinary result. The calls share the nesting depth, the list of objects
 * being written, the arena that makes the JSON values, and caches of member keys, member kinds and
 * enumerator names.
 */
#include "JsonPropertyWriter.h"

#include "JsonNestingLevel.h"
#include "JsonNumericValues.h"
#include "JsonObjectWrapper.h"

#include <cmath>
#include <utility>

namespace
{
	// The field name of a map pair: the key's JSON value as text, or, for a key that
	// is an array or object, the key's exported text, or, failing that, its slot.
	FString MapFieldName(const FJsonValue& KeyJson, const FProperty* KeyProperty, const void* Key, int32 StorageIndex)
	{
		FString Name;
		if (KeyJson.TryGetString(Name))
		{
			return Name;
		}
		KeyProperty->ExportTextItem(Name, Key, nullptr, nullptr, PPF_None);
		// The number is the pair's storage slot, not a running count, so it differs for each pair
		// and may skip values after removals: slot 3 gives "Unparsed Key 3".
		return Name.IsEmpty() ? FString::Printf(TEXT("Unparsed Key %d"), StorageIndex) : Name;
	}

	// An object on the list of objects being written for as long as it lives.
	class FObjectBeingWritten
	{
	public:
		FObjectBeingWritten(TArray<const UObject*>& InObjects, const UObject* Object) : Objects(InObjects) { Objects.Add(Object); }
		// Removes the last entry, whichever it is, so guards must end in the reverse order of
		// their creation. As locals of nested calls they do.
		~FObjectBeingWritten() { Objects.Pop(); }
		FObjectBeingWritten(const FObjectBeingWritten&) = delete;
		FObjectBeingWritten& operator=(const FObjectBeingWritten&) = delete;

	private:
		TArray<const UObject*>& Objects;
	};
}

bool FJsonPropertyWriter::StructToJsonFields(const UStruct* Type, const void* Data, TMap<FString, TSharedPtr<FJsonValue>>& OutFields, int64 CheckFlags, int64 SkipFlags)
{
	// Zero stands for the default set. Nested values receive the effective flags, so the whole
	// tree is filtered alike.
	const int64 EffectiveSkipFlags = SkipFlags != 0 ? SkipFlags : JsonPropertyFlags::DefaultWriteSkipFlags;
	if (Type == FJsonObjectWrapper::StaticStruct())
	{
		// The wrapped object stands for the struct; its text member is not consulted.
		if (const TSharedPtr<FJsonObject>& Wrapped = static_cast<const FJsonObjectWrapper*>(Data)->JsonObject)
		{
			// Replaces what OutFields held, whereas the member loop below adds to it. With no
			// wrapped object OutFields stays as it was and the call still succeeds.
			OutFields = Wrapped->Values;
		}
		return true;
	}
	const std::span<const FJsonMemberKeys::FMember> Members = MemberKeys.Of(Type);
	// Kinds and Members run in parallel: entry N of both describes the same member, because the
	// kinds are built from this list in its order.
	const std::span<const FValueKind> Kinds = MemberKinds(Type, Members);
	OutFields.Reserve(OutFields.Num() + int32(Members.size()));
	for (size_t Index = 0; Index < Members.size(); ++Index)
	{
		const FProperty* Property = Members[Index].Property;
		if (!JsonPropertyFlags::IsMemberIncluded(*Property, CheckFlags, EffectiveSkipFlags))
		{
			continue;
		}
		// The null outer property says that the member sits in no container, so an object
		// reference is judged by its own flags alone.
		TSharedPtr<FJsonValue> Value = ValueToJsonWithDim(Kinds[Index], Property->ContainerPtrToValuePtr<void>(Data), CheckFlags, EffectiveSkipFlags, nullptr);
		if (!Value)
		{
			// One member that fails ends the struct; the fields added before it remain in
			// OutFields.
			return false;
		}
		OutFields.Add(Members[Index].Key, std::move(Value));
	}
	return true;
}

// Classifies a type's members once and keeps the result by type. Members must be the full list for
// Type, since later calls return the stored kinds without looking at it.
std::span<const FJsonPropertyWriter::FValueKind> FJsonPropertyWriter::MemberKinds(const UStruct* Type, std::span<const FJsonMemberKeys::FMember> Members)
{
	const TArray<FValueKind>* Kinds = MemberKindsByType.Find(Type);
	if (!Kinds)
	{
		TArray<FValueKind> Found;
		Found.Reserve(int32(Members.size()));
		for (const FJsonMemberKeys::FMember& Member : Members)
		{
			Found.Add(KindOf(Member.Property));
		}
		Kinds = &MemberKindsByType.Add(Type, std::move(Found));
	}
	// As with the keys, the kinds' storage stays where it is while the map grows.
	return std::span(Kinds->GetData(), size_t(Kinds->Num()));
}

// Makes one JSON string per enum and value and hands out the same pointer on every repeat, so
// changing such a value in place would change it in all the fields that share it. A value without
// an enumerator gives an empty string, which is cached too.
TSharedPtr<FJsonValue> FJsonPropertyWriter::EnumeratorToJson(const UEnum* Enum, int64 Value)
{
	// This reference points into the outer map, so nothing may add another enum to that map before
	// the last use of Names.
	TMap<int64, TSharedPtr<FJsonValue>>& Names = EnumeratorsByEnum.FindOrAdd(Enum);
	if (const TSharedPtr<FJsonValue>* Known = Names.Find(Value))
	{
		return *Known;
	}
	return Names.Add(Value, Arena.MakeShared<FJsonValueString>(JsonNumericValues::EnumeratorName(Enum, Value)));
}

TSharedPtr<FJsonValue> FJsonPropertyWriter::ExportedTextToJson(const FProperty* Property, const void* Value)
{
	FString Text;
	Property->ExportTextItem(Text, Value, nullptr, nullptr, PPF_None);
	return Arena.MakeShared<FJsonValueString>(std::move(Text));
}

// Classifies the property on each call; struct members use the kinds cached by MemberKinds
// instead.
TSharedPtr<FJsonValue> FJsonPropertyWriter::PropertyToJsonWithDim(const FProperty* Property, const void* Value, int64 CheckFlags, int64 SkipFlags, const FProperty* OuterProperty)
{
	return ValueToJsonWithDim(KindOf(Property), Value, CheckFlags, SkipFlags, OuterProperty);
}

TSharedPtr<FJsonValue> FJsonPropertyWriter::PropertyValueToJson(const FProperty* Property, const void* Value, int64 CheckFlags, int64 SkipFlags, const FProperty* OuterProperty)
{
	return ValueToJson(KindOf(Property), Value, CheckFlags, SkipFlags, OuterProperty);
}

// Settles how a property is converted, so that the casts run once and not for each value. The enum
// tests come before the integer ones: a byte property with an enum is written by name, one without
// as an unsigned number.
FJsonPropertyWriter::FValueKind FJsonPropertyWriter::KindOf(const FProperty* Property)
{
	using EKind = FValueKind::EKind;
	if (const FEnumProperty* EnumProperty = CastField<FEnumProperty>(Property))
	{
		// The underlying property is kept as the number because it is the one that can read the
		// stored value.
		return FValueKind{EKind::Enumerator, Property, EnumProperty->GetEnum(), EnumProperty->GetUnderlyingProperty()};
	}
	if (const FNumericProperty* NumericProperty = CastField<FNumericProperty>(Property))
	{
		if (const UEnum* Enum = NumericProperty->GetIntPropertyEnum())
		{
			return FValueKind{EKind::Enumerator, Property, Enum, NumericProperty};
		}
		if (NumericProperty->IsFloatingPoint())
		{
			return FValueKind{EKind::FloatingPoint, Property, nullptr, NumericProperty};
		}
		if (NumericProperty->IsInteger())
		{
			// Unsigned kinds are read as unsigned, so that no 64-bit value turns negative.
			const EKind Kind = JsonNumericValues::IsUnsignedInteger(*NumericProperty) ? EKind::UnsignedInteger : EKind::SignedInteger;
			return FValueKind{Kind, Property, nullptr, NumericProperty};
		}
		// A numeric kind that is neither floating point nor integer fails in ValueToJson; it does
		// not fall back to exported text.
		return FValueKind{EKind::Unconvertible, Property};
	}
	const auto KindFor = [Property]() -> EKind
	{
		if (Property->IsA<FBoolProperty>()) return EKind::Boolean;
		if (Property->IsA<FStrProperty>()) return EKind::String;
		if (Property->IsA<FTextProperty>()) return EKind::Text;
		if (Property->IsA<FArrayProperty>()) return EKind::Array;
		if (Property->IsA<FSetProperty>()) return EKind::Set;
		if (Property->IsA<FMapProperty>()) return EKind::Map;
		if (Property->IsA<FStructProperty>()) return EKind::Struct;
		if (Property->IsA<FObjectProperty>()) return EKind::Object;
		return EKind::ExportedText;
	};
	return FValueKind{KindFor(), Property};
}

// Writes a fixed-size member as a JSON array and a single value bare. An int32 member with
// ArrayDim 3 gives three elements, read at byte offsets 0, 4 and 8.
TSharedPtr<FJsonValue> FJsonPropertyWriter::ValueToJsonWithDim(const FValueKind& Kind, const void* Value, int64 CheckFlags, int64 SkipFlags, const FProperty* OuterProperty)
{
	const FProperty* Property = Kind.Property;
	if (Property->ArrayDim == 1)
	{
		return ValueToJson(Kind, Value, CheckFlags, SkipFlags, OuterProperty);
	}
	// The JSON writers need a value for every entry, so an element that cannot be
	// converted fails the whole member rather than leaving a hole.
	TArray<TSharedPtr<FJsonValue>> Elements;
	Elements.Reserve(Property->ArrayDim);
	for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
	{
		TSharedPtr<FJsonValue> Element = ValueToJson(Kind, static_cast<const uint8*>(Value) + SIZE_T(Index) * Property->ElementSize, CheckFlags, SkipFlags, OuterProperty);
		if (!Element)
		{
			return nullptr;
		}
		Elements.Add(std::move(Element));
	}
	return Arena.MakeShared<FJsonValueArray>(std::move(Elements));
}

TSharedPtr<FJsonValue> FJsonPropertyWriter::ValueToJson(const FValueKind& Kind, const void* Value, int64 CheckFlags, int64 SkipFlags, const FProperty* OuterProperty)
{
	using EKind = FValueKind::EKind;
	const FProperty* Property = Kind.Property;
	switch (Kind.Kind)
	{
	case EKind::Enumerator:
		return EnumeratorToJson(Kind.Enum, Kind.Number->GetSignedIntPropertyValue(Value));
	case EKind::FloatingPoint:
	{
		// JSON holds no NaN or infinity: those are written as null.
		const double Number = Kind.Number->GetFloatingPointPropertyValue(Value);
		if (!std::isfinite(Number))
		{
			return Arena.MakeShared<FJsonValueNull>();
		}
		return Arena.MakeShared<FJsonValueNumber>(Number);
	}
	case EKind::SignedInteger:
		// Kept as an exact integer, since a double would round values such as 9007199254740993.
		return Arena.MakeShared<FJsonValueNumber>(FJsonExactInteger(Kind.Number->GetSignedIntPropertyValue(Value)));
	case EKind::UnsignedInteger:
		// Read as signed, 18446744073709551615 would come out as -1.
		return Arena.MakeShared<FJsonValueNumber>(FJsonExactInteger(Kind.Number->GetUnsignedIntPropertyValue(Value)));
	case EKind::Unconvertible:
		return nullptr;
	case EKind::Boolean:
		// The static casts in this switch rely on KindOf having tested the property's type.
		return Arena.MakeShared<FJsonValueBoolean>(static_cast<const FBoolProperty*>(Property)->GetPropertyValue(Value));
	case EKind::String:
		return Arena.MakeShared<FJsonValueString>(FStrProperty::GetPropertyValue(Value));
	case EKind::Text:
		return Arena.MakeShared<FJsonValueString>(FTextProperty::GetPropertyValue(Value).ToString());
	case EKind::Array:
		return ArrayToJson(static_cast<const FArrayProperty*>(Property), Value, JsonPropertyFlags::NestedCheckFlags(CheckFlags), SkipFlags);
	case EKind::Set:
		return SetToJson(static_cast<const FSetProperty*>(Property), Value, JsonPropertyFlags::NestedCheckFlags(CheckFlags), SkipFlags);
	case EKind::Map:
		return MapToJson(static_cast<const FMapProperty*>(Property), Value, JsonPropertyFlags::NestedCheckFlags(CheckFlags), SkipFlags);
	case EKind::Struct:
		return StructToJson(static_cast<const FStructProperty*>(Property), Value, JsonPropertyFlags::NestedCheckFlags(CheckFlags), SkipFlags);
	case EKind::Object:
		// Unlike containers and structs, an object gets the check flags unchanged. It also needs
		// the outer property, because the container may carry the instanced flag.
		return ObjectToJson(static_cast<const FObjectProperty*>(Property), Value, CheckFlags, SkipFlags, OuterProperty);
	case EKind::ExportedText:
		break;
	}
	return ExportedTextToJson(Property, Value);
}

TSharedPtr<FJsonValue> FJsonPropertyWriter::ArrayToJson(const FArrayProperty* Property, const void* Value, int64 CheckFlags, int64 SkipFlags)
{
	// Must be a named local declared before the test: its destructor lowers the depth again on
	// every return, including the one at the limit.
	const FJsonNestingLevel Level(Depth);
	if (!Level.IsWithinBound())
	{
		return FailAtLimit();
	}
	FScriptArrayHelper Helper(Property, Value);
	// All elements share one inner property, so it is classified once, outside the loop.
	const FValueKind Inner = KindOf(Property->Inner);
	TArray<TSharedPtr<FJsonValue>> Elements;
	Elements.Reserve(Helper.Num());
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		TSharedPtr<FJsonValue> Element = ValueToJsonWithDim(Inner, Helper.GetRawPtr(Index), CheckFlags, SkipFlags, Property);
		// Where MayDropEntry allows it, a failed element is left out and later ones move up: if
		// the second of three fails, the third is written at index 1.
		if (Element)
		{
			Elements.Add(std::move(Element));
		}
		else if (!MayDropEntry())
		{
			return nullptr;
		}
	}
	return Arena.MakeShared<FJsonValueArray>(std::move(Elements));
}

TSharedPtr<FJsonValue> FJsonPropertyWriter::SetToJson(const FSetProperty* Property, const void* Value, int64 CheckFlags, int64 SkipFlags)
{
	const FJsonNestingLevel Level(Depth);
	if (!Level.IsWithinBound())
	{
		return FailAtLimit();
	}
	FScriptSetHelper Helper(Property, Value);
	const FValueKind ElementKind = KindOf(Property->ElementProp);
	TArray<TSharedPtr<FJsonValue>> Elements;
	Elements.Reserve(Helper.Num());
	// Slots can be empty after removals, so the loop runs to the highest index and not to the
	// count. With elements in slots 0 and 2, Num is 2, and stopping there would miss the second
	// element.
	for (int32 Index = 0; Index < Helper.GetMaxIndex(); ++Index)
	{
		if (!Helper.IsValidIndex(Index))
		{
			continue;
		}
		TSharedPtr<FJsonValue> Element = ValueToJsonWithDim(ElementKind, Helper.GetElementPtr(Index), CheckFlags, SkipFlags, Property);
		if (Element)
		{
			Elements.Add(std::move(Element));
		}
		else if (!MayDropEntry())
		{
			return nullptr;
		}
	}
	return Arena.MakeShared<FJsonValueArray>(std::move(Elements));
}

TSharedPtr<FJsonValue> FJsonPropertyWriter::MapToJson(const FMapProperty* Property, const void* Value, int64 CheckFlags, int64 SkipFlags)
{
	const FJsonNestingLevel Level(Depth);
	if (!Level.IsWithinBound())
	{
		return FailAtLimit();
	}
	FScriptMapHelper Helper(Property, Value);
	const FValueKind KeyKind = KindOf(Property->KeyProp);
	const FValueKind ValueKind = KindOf(Property->ValueProp);
	// Pairs are collected in a JSON object, so every key must become a field name, whatever its
	// type.
	const TSharedRef<FJsonObject> Object = Arena.MakeShared<FJsonObject>();
	for (int32 Index = 0; Index < Helper.GetMaxIndex(); ++Index)
	{
		if (!Helper.IsValidIndex(Index))
		{
			continue;
		}
		const TSharedPtr<FJsonValue> KeyJson = ValueToJsonWithDim(KeyKind, Helper.GetKeyPtr(Index), CheckFlags, SkipFlags, Property);
		TSharedPtr<FJsonValue> ValueJson = ValueToJsonWithDim(ValueKind, Helper.GetValuePtr(Index), CheckFlags, SkipFlags, Property);
		// A pair needs both halves; if either fails, the pair is dropped or the whole map fails.
		if (KeyJson && ValueJson)
		{
			// Keys that give the same field name share one field, and the pair in the later slot
			// wins.
			Object->SetField(MapFieldName(*KeyJson, Property->KeyProp, Helper.GetKeyPtr(Index), Index), ValueJson);
		}
		else if (!MayDropEntry())
		{
			return nullptr;
		}
	}
	return Arena.MakeShared<FJsonValueObject>(Object);
}

TSharedPtr<FJsonValue> FJsonPropertyWriter::StructToJson(const FStructProperty* Property, const void* Value, int64 CheckFlags, int64 SkipFlags)
{
	const UScriptStruct* Struct = Property->Struct;
	ICppStructOps* Ops = Struct->GetCppStructOps();
	// A struct with its own text export is written as a string, before any nesting is counted, as
	// its members are not visited. The wrapper is excepted so that its JSON object is written as
	// JSON.
	if (Struct != FJsonObjectWrapper::StaticStruct() && Ops && Ops->HasExportTextItem())
	{
		FString Text;
		Ops->ExportTextItem(Text, Value, nullptr, nullptr, PPF_None, nullptr);
		return Arena.MakeShared<FJsonValueString>(std::move(Text));
	}
	const FJsonNestingLevel Level(Depth);
	if (!Level.IsWithinBound())
	{
		return FailAtLimit();
	}
	const TSharedRef<FJsonObject> Object = Arena.MakeShared<FJsonObject>();
	if (!StructToJsonFields(Struct, Value, Object->Values, CheckFlags, SkipFlags))
	{
		return nullptr;
	}
	return Arena.MakeShared<FJsonValueObject>(Object);
}

TSharedPtr<FJsonValue> FJsonPropertyWriter::ObjectToJson(const FObjectProperty* Property, const void* Value, int64 CheckFlags, int64 SkipFlags, const FProperty* OuterProperty)
{
	const UObject* Object = Property->GetObjectPropertyValue(Value);
	// For an element of a container the flag may be on the container's property, which the
	// container functions pass as OuterProperty.
	const bool bInstanced = Property->HasAnyPropertyFlags(CPF_PersistentInstance) || (OuterProperty && OuterProperty->HasAnyPropertyFlags(CPF_PersistentInstance));
	if (Object && bInstanced)
	{
		return InstancedObjectToJson(Object, CheckFlags, SkipFlags);
	}
	// Null objects and plain references are written as text; only instanced objects are written
	// out field by field.
	return ExportedTextToJson(Property, Value);
}

TSharedPtr<FJsonValue> FJsonPropertyWriter::InstancedObjectToJson(const UObject* Object, int64 CheckFlags, int64 SkipFlags)
{
	const FJsonNestingLevel Level(Depth);
	// Stops cycles: if A holds B and B holds A, the second visit to A ends here. An object met
	// twice side by side is written twice, since it leaves the list after the first. The test must
	// precede the guard, or every object would find itself.
	if (!Level.IsWithinBound() || ObjectsBeingWritten.Contains(Object))
	{
		return FailAtLimit();
	}
	const FObjectBeingWritten Guard(ObjectsBeingWritten, Object);
	const TSharedRef<FJsonObject> Json = Arena.MakeShared<FJsonObject>();
	// FJsonPropertyReader chooses the class to create from this field and removes it before it
	// matches members.
	Json->SetStringField(JsonClassNameKey, Object->GetClass()->GetName());
	// Uses the object's actual class, so members added by a child of the declared class are
	// written too.
	if (!StructToJsonFields(Object->GetClass(), Object, Json->Values, CheckFlags, SkipFlags))
	{
		return nullptr;
	}
	return Arena.MakeShared<FJsonValueObject>(Json);
}
