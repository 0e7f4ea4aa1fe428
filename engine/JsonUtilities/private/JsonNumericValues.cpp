/*
 * Stores JSON numbers and text in integer and floating-point members, and maps enumerators to
 * names and back. JsonToNumber sends integer members to JsonToInteger, which picks one of three
 * helpers by the form of the value: text, exact integer or double. The helpers settle sign and
 * range first, then write through the property.
 */
#include "JsonNumericValues.h"

#include <cmath>

namespace
{
	// A double holds this bound exactly, while MAX_int64 would round up to it, so the tests below
	// compare with >= against the power of two.
	constexpr double TwoToThe63 = 9223372036854775808.0;
	constexpr double TwoToThe64 = 18446744073709551616.0;

	// Doubles cannot be cast to integers outside the integer's range (undefined
	// behaviour), so the range is settled first.
	void StoreTruncated(double Number, bool bUnsigned, const FNumericProperty& Property, void* Data)
	{
		// NaN compares false with every bound, so without this branch it would reach the cast at
		// the end.
		if (std::isnan(Number))
		{
			Property.SetIntPropertyValue(Data, int64(0));
		}
		else if (bUnsigned && Number >= TwoToThe63)
		{
			// 1e19 lies between the two bounds: an unsigned member takes it as it is, a signed one
			// gets MAX_int64 below.
			Property.SetIntPropertyValue(Data, Number >= TwoToThe64 ? MAX_uint64 : uint64(Number));
		}
		else if (Number >= TwoToThe63)
		{
			Property.SetIntPropertyValue(Data, MAX_int64);
		}
		else if (Number < -TwoToThe63)
		{
			Property.SetIntPropertyValue(Data, MIN_int64);
		}
		else
		{
			Property.SetIntPropertyValue(Data, int64(Number));
		}
	}

	void StoreExact(const FJsonExactInteger& Exact, bool bUnsigned, const FNumericProperty& Property, void* Data)
	{
		uint64 Unsigned = 0;
		int64 Signed = 0;
		if (bUnsigned && Exact.TryConvert(Unsigned))
		{
			Property.SetIntPropertyValue(Data, Unsigned);
		}
		else if (Exact.TryConvert(Signed))
		{
			Property.SetIntPropertyValue(Data, Signed);
		}
		else
		{
			// Above the signed range, for a signed member.
			Property.SetIntPropertyValue(Data, MAX_int64);
		}
	}

	void StoreText(const FString& Text, bool bUnsigned, const FNumericProperty& Property, void* Data)
	{
		const TCHAR* Start = *Text;
		while (FChar::IsWhitespace(*Start))
		{
			++Start;
		}
		// Whitespace is skipped first so that this test sees the sign; text such as "-1" goes
		// through the signed parser.
		if (bUnsigned && *Start != u'-')
		{
			Property.SetIntPropertyValue(Data, FCString::Strtoui64(Start, nullptr, 10));
		}
		else
		{
			Property.SetIntPropertyValue(Data, FCString::Atoi64(Start));
		}
	}
}

bool JsonNumericValues::IsUnsignedInteger(const FNumericProperty& Property)
{
	return Property.IsA<FByteProperty>() || Property.IsA<FUInt16Property>() || Property.IsA<FUInt32Property>() || Property.IsA<FUInt64Property>();
}

bool JsonNumericValues::JsonToNumber(const FJsonValue& Value, const FNumericProperty& Property, void* Data)
{
	if (Property.IsFloatingPoint())
	{
		Property.SetFloatingPointPropertyValue(Data, Value.AsNumber());
		return true;
	}
	if (Property.IsInteger())
	{
		JsonToInteger(Value, Property, Data);
		return true;
	}
	return false;
}

void JsonNumericValues::JsonToInteger(const FJsonValue& Value, const FNumericProperty& Property, void* Data)
{
	const bool bUnsigned = IsUnsignedInteger(Property);
	FJsonExactInteger Exact;
	if (Value.Type == EJson::String)
	{
		StoreText(Value.AsString(), bUnsigned, Property, Data);
	}
	else if (Value.TryGetExactInteger(Exact))
	{
		// Tried before the double, which cannot hold every integer above 2^53: 9007199254740993
		// would become 9007199254740992.
		StoreExact(Exact, bUnsigned, Property, Data);
	}
	else
	{
		StoreTruncated(Value.AsNumber(), bUnsigned, Property, Data);
	}
}

FString JsonNumericValues::EnumeratorName(const UEnum* Enum, int64 Value)
{
	return Enum ? Enum->GetNameStringByValue(Value) : FString();
}

TMap<FString, int64> JsonNumericValues::EnumeratorValuesByName(const UEnum* Enum)
{
	// Kept as text: looking names up as FNames would add every name a JSON text
	// brings to the engine's name table, which never shrinks.
	TMap<FString, int64> Values;
	for (int32 Index = 0; Enum && Index < Enum->NumEnums(); ++Index)
	{
		for (const FString& Name : { Enum->GetNameStringByIndex(Index), Enum->GetNameByIndex(Index).ToString() })
		{
			// The first entry keeps the name; a later one that shares it is ignored.
			if (!Values.Contains(Name))
			{
				Values.Add(Name, Enum->GetValueByIndex(Index));
			}
		}
	}
	return Values;
}
