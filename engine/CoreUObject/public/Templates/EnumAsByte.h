#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

// An enum stored in one byte; reflection shows it as a byte property with the enum.
template <typename TEnum>
class TEnumAsByte
{
public:
	TEnumAsByte() = default;
	TEnumAsByte(TEnum InValue) : Value(uint8(InValue)) {}
	explicit TEnumAsByte(int32 InValue) : Value(uint8(InValue)) {}
	operator TEnum() const { return TEnum(Value); }
	TEnum GetValue() const { return TEnum(Value); }
	bool operator==(TEnum Other) const { return Value == uint8(Other); }
	bool operator==(const TEnumAsByte& Other) const { return Value == Other.Value; }
	friend uint32 GetTypeHash(const TEnumAsByte& Enum) { return Enum.Value; }

private:
	uint8 Value = 0;
};
