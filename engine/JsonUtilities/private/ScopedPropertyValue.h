#pragma once

#include "UObject/UnrealType.h"

// A default-initialised value of a property's type outside any container: a set
// element or map pair is read into one before it is added, so that an element equal
// to one already there is merged instead of stored twice.
class FScopedPropertyValue
{
public:
	explicit FScopedPropertyValue(const FProperty& InProperty)
		: Property(InProperty), Data(static_cast<uint8*>(FMemory::Malloc(SIZE_T(InProperty.GetSize()), uint32(InProperty.GetMinAlignment()))))
	{
		Initialize();
	}
	~FScopedPropertyValue()
	{
		Property.DestroyValue(Data);
		FMemory::Free(Data);
	}
	FScopedPropertyValue(const FScopedPropertyValue&) = delete;
	FScopedPropertyValue& operator=(const FScopedPropertyValue&) = delete;

	void* Get() const { return Data; }
	// Back to the default value, for the next element.
	void Reset()
	{
		Property.DestroyValue(Data);
		Initialize();
	}

private:
	void Initialize()
	{
		FMemory::Memzero(Data, SIZE_T(Property.GetSize()));
		Property.InitializeValue(Data);
	}

	const FProperty& Property;
	uint8* Data;
};
