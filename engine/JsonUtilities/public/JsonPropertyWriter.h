#pragma once

#include "Dom/JsonObject.h"
#include "Dom/JsonValueArena.h"
#include "JsonMemberKeys.h"
#include "JsonPropertyConversion.h"

// Turns reflected values into JSON values: the walk behind FJsonObjectConverter's
// writing half, and behind any converter that wants another key style. One writer
// serves one conversion: it tracks how deep the walk is and which instanced objects
// are being written, so that deep or self-referring values fail cleanly. Its values
// come from its own arena, and what is the same for every element of a container is
// worked out once per conversion: the keys of a struct's members and what each
// member's values become, and the value that names an enumerator (one shared value
// per enumerator, as values never change).
//
// Values map to JSON as follows: enums (and bytes shown as enums) as the enumerator's
// name, "" when no enumerator has the value; floating-point numbers as numbers, and
// NaN or infinities as null; integers as exact decimal integers; booleans, strings and
// texts as themselves; arrays and sets as arrays; maps as objects named by their keys'
// text; structs as nested objects, or as their own text when their native type exports
// one; instanced objects as objects that start with the "_ClassName" field; everything
// else (names, other references, delegates) as its exported text. A fixed-size array
// member becomes an array of its elements. Containers leave out entries that cannot be
// converted, but fail whole when an entry nests too deep or refers back to an object
// being written.
class FJsonPropertyWriter
{
public:
	explicit FJsonPropertyWriter(EJsonKeyStyle InKeyStyle) : MemberKeys(InKeyStyle) {}

	// Adds one field per included member of Type at Data: its own members in
	// declaration order, then those of each base. A key equal to an earlier one
	// (ignoring case) replaces that field in its place. Skip flags 0 mean the default
	// mask (deprecated and transient members). False when a member could not be
	// converted; the fields added before it stay.
	bool StructToJsonFields(const UStruct* Type, const void* Data, TMap<FString, TSharedPtr<FJsonValue>>& OutFields, int64 CheckFlags, int64 SkipFlags);

	// A member's value at Value (its first element): an array of its elements when
	// it is a fixed-size array, else its one element's value. OuterProperty is the
	// container whose element this is, or null. Null when it cannot be converted.
	TSharedPtr<FJsonValue> PropertyToJsonWithDim(const FProperty* Property, const void* Value, int64 CheckFlags, int64 SkipFlags, const FProperty* OuterProperty);
	// Exactly one element's value.
	TSharedPtr<FJsonValue> PropertyValueToJson(const FProperty* Property, const void* Value, int64 CheckFlags, int64 SkipFlags, const FProperty* OuterProperty);

private:
	// What the values of one property become, worked out once for all the elements
	// of a container rather than again for each.
	struct FValueKind
	{
		enum class EKind : uint8
		{
			Enumerator, // an enum property, or a number shown as an enum
			FloatingPoint,
			SignedInteger,
			UnsignedInteger,
			Unconvertible, // a number that is neither
			Boolean,
			String,
			Text,
			Array,
			Set,
			Map,
			Struct,
			Object,
			ExportedText,
		};
		EKind Kind;
		const FProperty* Property;
		const UEnum* Enum = nullptr;
		const FNumericProperty* Number = nullptr; // an enum property's underlying number
	};
	static FValueKind KindOf(const FProperty* Property);
	// The kinds of Type's members, in the order of Members (its member keys).
	std::span<const FValueKind> MemberKinds(const UStruct* Type, std::span<const FJsonMemberKeys::FMember> Members);
	TSharedPtr<FJsonValue> ValueToJsonWithDim(const FValueKind& Kind, const void* Value, int64 CheckFlags, int64 SkipFlags, const FProperty* OuterProperty);
	TSharedPtr<FJsonValue> ValueToJson(const FValueKind& Kind, const void* Value, int64 CheckFlags, int64 SkipFlags, const FProperty* OuterProperty);

	TSharedPtr<FJsonValue> ArrayToJson(const FArrayProperty* Property, const void* Value, int64 CheckFlags, int64 SkipFlags);
	TSharedPtr<FJsonValue> SetToJson(const FSetProperty* Property, const void* Value, int64 CheckFlags, int64 SkipFlags);
	TSharedPtr<FJsonValue> MapToJson(const FMapProperty* Property, const void* Value, int64 CheckFlags, int64 SkipFlags);
	TSharedPtr<FJsonValue> StructToJson(const FStructProperty* Property, const void* Value, int64 CheckFlags, int64 SkipFlags);
	TSharedPtr<FJsonValue> ObjectToJson(const FObjectProperty* Property, const void* Value, int64 CheckFlags, int64 SkipFlags, const FProperty* OuterProperty);
	TSharedPtr<FJsonValue> InstancedObjectToJson(const UObject* Object, int64 CheckFlags, int64 SkipFlags);
	TSharedPtr<FJsonValue> EnumeratorToJson(const UEnum* Enum, int64 Value);
	TSharedPtr<FJsonValue> ExportedTextToJson(const FProperty* Property, const void* Value);

	// An entry that fails at the bound or at a cycle fails its container with it: the
	// text must not silently lose part of the value.
	TSharedPtr<FJsonValue> FailAtLimit()
	{
		bLimitReached = true;
		return nullptr;
	}
	// Whether a failed entry may be left out of its container.
	bool MayDropEntry() const { return !bLimitReached; }

	FJsonMemberKeys MemberKeys;
	TMap<const UStruct*, TArray<FValueKind>> MemberKindsByType;
	FJsonValueArena Arena;
	TMap<const UEnum*, TMap<int64, TSharedPtr<FJsonValue>>> EnumeratorsByEnum;
	int32 Depth = 0;
	TArray<const UObject*> ObjectsBeingWritten;
	bool bLimitReached = false;
};
