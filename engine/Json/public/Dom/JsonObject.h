#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonValue.h"

// A JSON object: named fields in insertion order. Names compare ignoring ASCII
// case, as every FString key does, so setting "NAME" replaces "name" in its place.
// Getters of a missing field, or of a field of another kind, give the kind's empty
// value; the TryGet forms say whether the field was there and convertible.
class FJsonObject
{
public:
	TMap<FString, TSharedPtr<FJsonValue>> Values;

	// The field when it is present and of kind JsonType (any kind for EJson::None);
	// otherwise a null value, never a null pointer.
	template <EJson JsonType>
	TSharedPtr<FJsonValue> GetField(const FString& FieldName) const
	{
		const TSharedPtr<FJsonValue> Field = TryGetField(FieldName);
		if (Field && (JsonType == EJson::None || Field->Type == JsonType))
		{
			return Field;
		}
		return MakeShared<FJsonValueNull>();
	}
	// The field, or a null pointer when it is absent.
	TSharedPtr<FJsonValue> TryGetField(const FString& FieldName) const;
	bool HasField(const FString& FieldName) const { return TryGetField(FieldName) != nullptr; }
	template <EJson JsonType>
	bool HasTypedField(const FString& FieldName) const
	{
		const TSharedPtr<FJsonValue> Field = TryGetField(FieldName);
		return Field && Field->Type == JsonType;
	}
	void SetField(const FString& FieldName, const TSharedPtr<FJsonValue>& Value) { Values.Add(FieldName, Value); }
	void RemoveField(const FString& FieldName) { Values.Remove(FieldName); }

	double GetNumberField(const FString& FieldName) const { return GetField<EJson::None>(FieldName)->AsNumber(); }
	int32 GetIntegerField(const FString& FieldName) const;
	// The field read with FJsonValue::TryGetNumber into any numeric type.
	template <typename NumberType>
	bool TryGetNumberField(const FString& FieldName, NumberType& OutNumber) const
	{
		const TSharedPtr<FJsonValue> Field = TryGetField(FieldName);
		return Field && Field->TryGetNumber(OutNumber);
	}
	void SetNumberField(const FString& FieldName, double Number);

	FString GetStringField(const FString& FieldName) const { return GetField<EJson::None>(FieldName)->AsString(); }
	bool TryGetStringField(const FString& FieldName, FString& OutString) const;
	// True when the field is an array whose every element reads as a string.
	bool TryGetStringArrayField(const FString& FieldName, TArray<FString>& OutArray) const;
	void SetStringField(const FString& FieldName, const FString& StringValue);

	bool GetBoolField(const FString& FieldName) const { return GetField<EJson::None>(FieldName)->AsBool(); }
	bool TryGetBoolField(const FString& FieldName, bool& OutBool) const;
	void SetBoolField(const FString& FieldName, bool InValue);

	const TArray<TSharedPtr<FJsonValue>>& GetArrayField(const FString& FieldName) const;
	bool TryGetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>*& OutArray) const;
	void SetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>& Array);

	const TSharedPtr<FJsonObject>& GetObjectField(const FString& FieldName) const;
	bool TryGetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>*& OutObject) const;
	void SetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>& JsonObject);
};
