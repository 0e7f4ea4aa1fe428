#pragma once

#include "UObject/ObjectMacros.h"

class FField;
class UStruct;

// The class of a field (property kind): a name and a base kind, so that
// CastField<FStructProperty>(Property) works without C++ RTTI on hot paths.
class FFieldClass
{
public:
	FFieldClass(const TCHAR* InName, FFieldClass* InSuper) : Name(InName), Super(InSuper) {}

	FName GetFName() const { return Name; }
	FString GetName() const { return Name.ToString(); }
	FFieldClass* GetSuperClass() const { return Super; }
	bool IsChildOf(const FFieldClass* Other) const
	{
		for (const FFieldClass* Class = this; Class; Class = Class->Super)
		{
			if (Class == Other)
			{
				return true;
			}
		}
		return false;
	}

private:
	FName Name;
	FFieldClass* Super;
};

#define DECLARE_FIELD(TClass, TSuperClass) \
public: \
	using Super = TSuperClass; \
	static FFieldClass* StaticClass() \
	{ \
		static FFieldClass Class(&TEXT(#TClass)[1], TSuperClass::StaticClass()); /* the name without its "F" */ \
		return &Class; \
	} \
	FFieldClass* GetClass() const override { return StaticClass(); }

// Base of every property. Fields belong to a struct (or to another property, for
// container elements) and form a chain through Next in declaration order.
class FField
{
public:
	FField(FField* InOwnerField, UStruct* InOwnerStruct, const FName& InName, EObjectFlags InFlags = RF_NoFlags)
		: OwnerField(InOwnerField), OwnerStruct(InOwnerStruct), NamePrivate(InName), FlagsPrivate(InFlags) {}
	virtual ~FField() = default;
	FField(const FField&) = delete;
	FField& operator=(const FField&) = delete;

	static FFieldClass* StaticClass()
	{
		static FFieldClass Class(TEXT("Field"), nullptr);
		return &Class;
	}
	virtual FFieldClass* GetClass() const { return StaticClass(); }
	bool IsA(const FFieldClass* FieldClass) const { return GetClass()->IsChildOf(FieldClass); }
	template <typename T>
	bool IsA() const { return IsA(T::StaticClass()); }

	FName GetFName() const { return NamePrivate; }
	FString GetName() const { return NamePrivate.ToString(); }
	// The struct that declares this field (for a container's inner property, the
	// struct of the container property).
	UStruct* GetOwnerStruct() const;
	FField* GetOwnerField() const { return OwnerField; }

	FField* Next = nullptr;

protected:
	FField* OwnerField;
	UStruct* OwnerStruct;
	FName NamePrivate;
	EObjectFlags FlagsPrivate;
};

template <typename T>
T* CastField(FField* Field)
{
	return Field && Field->IsA(T::StaticClass()) ? static_cast<T*>(Field) : nullptr;
}

template <typename T>
const T* CastField(const FField* Field)
{
	return Field && Field->IsA(T::StaticClass()) ? static_cast<const T*>(Field) : nullptr;
}

template <typename T>
T* CastFieldChecked(FField* Field)
{
	check(Field && Field->IsA(T::StaticClass()));
	return static_cast<T*>(Field);
}

template <typename T>
const T* CastFieldChecked(const FField* Field)
{
	check(Field && Field->IsA(T::StaticClass()));
	return static_cast<const T*>(Field);
}
