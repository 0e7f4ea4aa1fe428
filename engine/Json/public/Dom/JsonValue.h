#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonExactInteger.h"
#include "Serialization/JsonTypes.h"

#include <cmath>
#include <concepts>
#include <limits>

class FJsonObject;

// A JSON value, shared between objects, arrays and the writers through TSharedPtr.
// The TryGet accessors convert between kinds the way the engine does (a number
// read as a string, a string read as a number...) and report false where no
// conversion exists; the As accessors return the kind's empty value instead.
class FJsonValue
{
public:
	EJson Type = EJson::None;

	virtual ~FJsonValue() = default;

	// A number as it is; a boolean 1 or 0; a numeric string its value; otherwise 0.
	double AsNumber() const;
	// A string as it is; a number in short form (see FJsonValueNumber); a boolean
	// "true" or "false"; otherwise empty.
	FString AsString() const;
	// A boolean as it is; a number true when not 0; a string by the engine's
	// text-to-boolean rule ("true", "yes", "on", or a non-zero integer); otherwise false.
	bool AsBool() const;
	// The elements of an array; an empty array for any other kind.
	const TArray<TSharedPtr<FJsonValue>>& AsArray() const;
	// The object of an object value; a null pointer for any other kind.
	const TSharedPtr<FJsonObject>& AsObject() const;

	virtual bool TryGetNumber(double& OutNumber) const;
	bool TryGetNumber(float& OutNumber) const;
	// The number rounded half away from zero, or its exact integer when it carries
	// one; false when the result does not fit IntegerType.
	template <std::integral IntegerType>
		requires(!std::same_as<IntegerType, bool>)
	bool TryGetNumber(IntegerType& OutNumber) const;
	virtual bool TryGetString(FString& OutString) const;
	virtual bool TryGetBool(bool& OutBool) const;
	virtual bool TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const;
	virtual bool TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const;
	// Only numbers read from an integer literal that fits 64 bits, or made from a
	// 64-bit integer, carry one.
	virtual bool TryGetExactInteger(FJsonExactInteger& OutInteger) const;

	bool IsNull() const { return Type == EJson::Null || Type == EJson::None; }

protected:
	FJsonValue() = default;

	// The string of a string value without copying it, for the serializer.
	virtual const FString* FindString() const { return nullptr; }
	friend class FJsonSerializer;
};

class FJsonValueString : public FJsonValue
{
public:
	explicit FJsonValueString(const FString& InValue) : Value(InValue) { Type = EJson::String; }
	explicit FJsonValueString(FString&& InValue) : Value(std::move(InValue)) { Type = EJson::String; }

	using FJsonValue::TryGetNumber;
	// Only text that FString::IsNumeric accepts reads as a number.
	bool TryGetNumber(double& OutNumber) const override;
	bool TryGetString(FString& OutString) const override;
	bool TryGetBool(bool& OutBool) const override;

protected:
	const FString* FindString() const override { return &Value; }

	FString Value;
};

class FJsonValueNumber : public FJsonValue
{
public:
	// An integer given here becomes a double, rounded above 2^53, as in the engine;
	// FJsonExactInteger keeps every digit.
	FJsonValueNumber(double InValue) : Value(InValue) { Type = EJson::Number; }
	// A number that keeps every digit of a 64-bit integer; writers print those digits.
	explicit FJsonValueNumber(const FJsonExactInteger& InExact) : bHasExact(true), ExactBits(0)
	{
		Type = EJson::Number;
		uint64 Magnitude = 0;
		int64 Negative = 0;
		if (InExact.TryConvert(Magnitude))
		{
			ExactBits = Magnitude;
		}
		else if (InExact.TryConvert(Negative))
		{
			bExactNegative = true;
			ExactBits = uint64(Negative);
		}
	}

	using FJsonValue::TryGetNumber;
	bool TryGetNumber(double& OutNumber) const override;
	// The engine's short form: six decimals, then trailing zeros and a trailing point
	// removed (5 gives "5", 2.5 "2.5", 0.1 "0.1"); an exact integer gives its digits.
	bool TryGetString(FString& OutString) const override;
	bool TryGetBool(bool& OutBool) const override;
	bool TryGetExactInteger(FJsonExactInteger& OutInteger) const override;

protected:
	FJsonExactInteger Exact() const { return bExactNegative ? FJsonExactInteger(int64(ExactBits)) : FJsonExactInteger(ExactBits); }
	double Number() const { return bHasExact ? Exact().ToDouble() : Value; }

	// The flags first, so that they fill the base's tail padding, and the double or
	// the integer in one place: numbers are the commonest values of large documents,
	// and this keeps each one the size of a pointer and two words.
	bool bHasExact = false;
	bool bExactNegative = false; // the integer is an int64 below zero; otherwise a uint64
	union
	{
		double Value;
		uint64 ExactBits;
	};
};

class FJsonValueBoolean : public FJsonValue
{
public:
	FJsonValueBoolean(bool InValue) : Value(InValue) { Type = EJson::Boolean; }

	using FJsonValue::TryGetNumber;
	bool TryGetNumber(double& OutNumber) const override;
	bool TryGetString(FString& OutString) const override;
	bool TryGetBool(bool& OutBool) const override;

protected:
	bool Value;
};

class FJsonValueArray : public FJsonValue
{
public:
	explicit FJsonValueArray(const TArray<TSharedPtr<FJsonValue>>& InValue) : Value(InValue) { Type = EJson::Array; }
	explicit FJsonValueArray(TArray<TSharedPtr<FJsonValue>>&& InValue) : Value(std::move(InValue)) { Type = EJson::Array; }

	bool TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const override;

protected:
	TArray<TSharedPtr<FJsonValue>> Value;
};

class FJsonValueObject : public FJsonValue
{
public:
	explicit FJsonValueObject(TSharedPtr<FJsonObject> InValue) : Value(std::move(InValue)) { Type = EJson::Object; }

	bool TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const override;

protected:
	TSharedPtr<FJsonObject> Value;
};

class FJsonValueNull : public FJsonValue
{
public:
	FJsonValueNull() { Type = EJson::Null; }
};

template <std::integral IntegerType>
	requires(!std::same_as<IntegerType, bool>)
bool FJsonValue::TryGetNumber(IntegerType& OutNumber) const
{
	FJsonExactInteger ExactValue;
	if (TryGetExactInteger(ExactValue))
	{
		return ExactValue.TryConvert(OutNumber);
	}
	double Number = 0.0;
	if (!TryGetNumber(Number))
	{
		return false;
	}
	// Compared after rounding, against bounds that doubles hold exactly (the
	// maximum plus one is a power of two), so no out-of-range cast can happen.
	const double Rounded = std::round(Number);
	using FLimits = std::numeric_limits<IntegerType>;
	if (!(Rounded >= double(FLimits::min()) && Rounded < double(FLimits::max() / 2 + 1) * 2.0))
	{
		return false;
	}
	OutNumber = IntegerType(Rounded);
	return true;
}
