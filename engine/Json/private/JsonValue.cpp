/*
 * Carries out the conversions between kinds that the header promises. The As accessors call the
 * matching virtual TryGet and put an empty result in place of a failure. The base class refuses
 * every conversion, so a kind overrides just those it supports and inherits refusal for the rest.
 */
#include "Dom/JsonValue.h"
#include "Dom/JsonObject.h"

namespace
{
	// The engine's text-to-boolean rule: the words true, yes and on (any case),
	// or else an integer that is not zero.
	bool TextToBool(const FString& Text)
	{
		// Atoi stops at the first character that is not a digit, so "12abc" is true while "0.5" is
		// false.
		return Text == TEXT("true") || Text == TEXT("yes") || Text == TEXT("on") || FCString::Atoi(*Text) != 0;
	}
}

double FJsonValue::AsNumber() const
{
	double Number = 0.0;
	return TryGetNumber(Number) ? Number : 0.0;
}

FString FJsonValue::AsString() const
{
	FString String;
	return TryGetString(String) ? String : FString();
}

bool FJsonValue::AsBool() const
{
	bool bValue = false;
	return TryGetBool(bValue) && bValue;
}

const TArray<TSharedPtr<FJsonValue>>& FJsonValue::AsArray() const
{
	// Static, because the caller receives a reference that must outlive this call.
	static const TArray<TSharedPtr<FJsonValue>> EmptyArray;
	const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
	return TryGetArray(Array) ? *Array : EmptyArray;
}

const TSharedPtr<FJsonObject>& FJsonValue::AsObject() const
{
	static const TSharedPtr<FJsonObject> NoObject;
	const TSharedPtr<FJsonObject>* Object = nullptr;
	return TryGetObject(Object) ? *Object : NoObject;
}

bool FJsonValue::TryGetNumber(double&) const { return false; }
bool FJsonValue::TryGetString(FString&) const { return false; }
bool FJsonValue::TryGetBool(bool&) const { return false; }
bool FJsonValue::TryGetArray(const TArray<TSharedPtr<FJsonValue>>*&) const { return false; }
bool FJsonValue::TryGetObject(const TSharedPtr<FJsonObject>*&) const { return false; }
bool FJsonValue::TryGetExactInteger(FJsonExactInteger&) const { return false; }

bool FJsonValue::TryGetNumber(float& OutNumber) const
{
	double Number = 0.0;
	if (!TryGetNumber(Number))
	{
		return false;
	}
	OutNumber = float(Number);
	return true;
}

bool FJsonValueString::TryGetNumber(double& OutNumber) const
{
	// Atod gives 0 for text it cannot read, which would look the same as a real "0", so the text
	// is tested first.
	if (!Value.IsNumeric())
	{
		return false;
	}
	OutNumber = FCString::Atod(*Value);
	return true;
}

bool FJsonValueString::TryGetString(FString& OutString) const
{
	OutString = Value;
	return true;
}

bool FJsonValueString::TryGetBool(bool& OutBool) const
{
	OutBool = TextToBool(Value);
	return true;
}

bool FJsonValueNumber::TryGetNumber(double& OutNumber) const
{
	OutNumber = Number();
	return true;
}

bool FJsonValueNumber::TryGetString(FString& OutString) const
{
	// Value and the exact bits share storage, so the flag decides which may be read.
	// 9007199254740993 keeps its last digit here; as a double it would end in 2.
	OutString = bHasExact ? Exact().ToString() : FString::SanitizeFloat(Value, 0);
	return true;
}

bool FJsonValueNumber::TryGetBool(bool& OutBool) const
{
	OutBool = Number() != 0.0;
	return true;
}

bool FJsonValueNumber::TryGetExactInteger(FJsonExactInteger& OutInteger) const
{
	if (bHasExact)
	{
		OutInteger = Exact();
	}
	// False sends the integer TryGetNumber on to rounding the double: 2.5 becomes 3.
	return bHasExact;
}

bool FJsonValueBoolean::TryGetNumber(double& OutNumber) const
{
	OutNumber = Value ? 1.0 : 0.0;
	return true;
}

bool FJsonValueBoolean::TryGetString(FString& OutString) const
{
	OutString = Value ? TEXT("true") : TEXT("false");
	return true;
}

bool FJsonValueBoolean::TryGetBool(bool& OutBool) const
{
	OutBool = Value;
	return true;
}

bool FJsonValueArray::TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const
{
	// Points into this value, so it is valid no longer than the value lives.
	OutArray = &Value;
	return true;
}

bool FJsonValueObject::TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const
{
	// Succeeds even when the held pointer is null, so callers must test the object too.
	OutObject = &Value;
	return true;
}
