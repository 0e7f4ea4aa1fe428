/*
 * Supplies small structs and classes that each gather one kind of member: changing names, flags,
 * number widths, containers, engine value types, references and owned objects. FJsonTestInner
 * recurs as a plain member, array element and map key, while the UJsonTestObject family offers
 * base, derived, abstract and unrelated classes for pointer members. Members and their
 * registration are two lists kept by hand, so change both together.
 */
#pragma once

// Reflected types that the converter's tests read and write, registered in JsonTestTypes.cpp.
#include "CoreUObject.h"
#include "JsonObjectWrapper.h"
#include "Math/Color.h"
#include "Misc/DateTime.h"
#include "Misc/Guid.h"

UENUM()
enum class EJsonTestKind : uint8
{
	Alpha,
	Beta,
};

namespace EJsonTestLegacy
{
	UENUM()
	enum Type : uint8
	{
		First,
		Second,
	};
}

// Names that the engine's standardised case changes in every way it can.
USTRUCT()
struct FJsonTestNames
{
	DECLARE_USTRUCT(FJsonTestNames)

	UPROPERTY() FString Name;
	UPROPERTY() int32 PlayerID = 0;
	UPROPERTY() int32 ID = 0;
	UPROPERTY() int32 IDNumber = 0;
	UPROPERTY() int32 GUIDValue = 0;
	UPROPERTY() int32 _Value = 0;
};

USTRUCT()
struct FJsonTestInner
{
	DECLARE_USTRUCT(FJsonTestInner)

	UPROPERTY() int32 Value = 0;
	UPROPERTY() FString Label;

	// FString's own == ignores case, so Label is compared with case spelled out: "abc" and "ABC"
	// make two different values here.
	bool operator==(const FJsonTestInner& Other) const { return Value == Other.Value && Label.Equals(Other.Label, ESearchCase::CaseSensitive); }
	// Hashing Value alone is enough, because equal structs have equal Values. {1, "a"} and {1,
	// "b"} share a hash and are told apart by operator==.
	friend uint32 GetTypeHash(const FJsonTestInner& Inner) { return GetTypeHash(Inner.Value); }
};

// A base struct whose members come after the derived struct's own.
USTRUCT()
struct FJsonTestBase
{
	DECLARE_USTRUCT(FJsonTestBase)

	UPROPERTY() int32 BaseValue = 0;
};

// Members with flags that the masks select or skip; CPF_SaveGame stands for any
// flag a caller may check for.
USTRUCT()
struct FJsonTestFlags : FJsonTestBase
{
	DECLARE_USTRUCT(FJsonTestFlags)

	UPROPERTY() int32 Plain = 0;
	UPROPERTY(Transient) int32 Temporary = 0;
	UPROPERTY() int32 Old = 0;          // deprecated
	UPROPERTY(SaveGame) int32 Saved = 0;
	UPROPERTY() FJsonTestInner Inner;   // checked for SaveGame, like Saved
};

// I64 and U64 reach beyond 2^53, above which a double no longer holds every integer: 2^53 + 1
// rounds to 2^53.
USTRUCT()
struct FJsonTestNumbers
{
	DECLARE_USTRUCT(FJsonTestNumbers)

	UPROPERTY() int8 I8 = 0;
	UPROPERTY() int16 I16 = 0;
	UPROPERTY() int32 I32 = 0;
	UPROPERTY() int64 I64 = 0;
	UPROPERTY() uint8 U8 = 0;
	UPROPERTY() uint16 U16 = 0;
	UPROPERTY() uint32 U32 = 0;
	UPROPERTY() uint64 U64 = 0;
	UPROPERTY() float F = 0.0f;
	UPROPERTY() double D = 0.0;
	UPROPERTY() bool bFlag = false;
	UPROPERTY() uint8 bBit : 1;
	UPROPERTY() uint8 bOtherBit : 1;
	UPROPERTY() EJsonTestKind Kind = EJsonTestKind::Alpha;
	UPROPERTY() TEnumAsByte<EJsonTestLegacy::Type> Legacy;

	// The two bits have no initialisers of their own, so without this constructor they would start
	// with indeterminate values.
	FJsonTestNumbers() : bBit(0), bOtherBit(0) {}
};

// JSON object keys are strings, so each map here whose key is not an FString needs its keys turned
// into text and back.
USTRUCT()
struct FJsonTestContainers
{
	DECLARE_USTRUCT(FJsonTestContainers)

	UPROPERTY() TArray<int32> Numbers;
	UPROPERTY() TArray<FJsonTestInner> Inners;
	UPROPERTY() TSet<FString> Tags;
	UPROPERTY() TMap<FString, int32> Scores;
	UPROPERTY() TMap<int32, FString> ByNumber;
	UPROPERTY() TMap<uint64, int32> ById;
	UPROPERTY() TMap<float, int32> ByFloat;
	UPROPERTY() TMap<EJsonTestKind, int32> ByKind;
	UPROPERTY() TMap<FJsonTestInner, int32> ByStruct;
	UPROPERTY() int32 Fixed[3] = {0, 0, 0};
	UPROPERTY() double FixedDoubles[2] = {0.0, 0.0};
};

USTRUCT()
struct FJsonTestValues
{
	DECLARE_USTRUCT(FJsonTestValues)

	UPROPERTY() FString Str;
	UPROPERTY() FName Name;
	UPROPERTY() FText Text;
	UPROPERTY() FLinearColor Linear;
	UPROPERTY() FColor Color;
	UPROPERTY() FDateTime When;
	UPROPERTY() FGuid Guid;
	UPROPERTY() FJsonTestInner Inner;
	UPROPERTY() FJsonObjectWrapper Extra;
};

UCLASS()
class UJsonTestObject : public UObject
{
	DECLARE_UCLASS(UJsonTestObject, UObject)
public:
	UPROPERTY() int32 Value = 0;
	UPROPERTY(Instanced) UJsonTestObject* Child = nullptr;

	// Takes a single int32, as FJsonTestDelegate does, so it can be bound to that delegate.
	UFUNCTION() void Notify(int32 NewValue) { Value = NewValue; }
};

UCLASS()
class UJsonTestDerived : public UJsonTestObject
{
	DECLARE_UCLASS(UJsonTestDerived, UJsonTestObject)
public:
	UPROPERTY() FString Extra;
};

// Cannot be instantiated itself; a pointer of this type, such as OfAbstract, needs a subclass like
// UJsonTestConcrete behind it.
UCLASS(Abstract)
class UJsonTestAbstract : public UJsonTestObject
{
	DECLARE_UCLASS(UJsonTestAbstract, UJsonTestObject)
};

UCLASS()
class UJsonTestConcrete : public UJsonTestAbstract
{
	DECLARE_UCLASS(UJsonTestConcrete, UJsonTestAbstract)
};

// Shares only UObject with the other classes, so it does not fit where a UJsonTestObject or a
// subclass of it is expected.
UCLASS()
class UJsonTestUnrelated : public UObject
{
	DECLARE_UCLASS(UJsonTestUnrelated, UObject)
};

DECLARE_DYNAMIC_DELEGATE_OneParam(FJsonTestDelegate, int32, Value);

// References and delegates: kinds that travel as their exported text.
USTRUCT()
struct FJsonTestReferences
{
	DECLARE_USTRUCT(FJsonTestReferences)

	UPROPERTY() TWeakObjectPtr<UJsonTestObject> Weak;
	UPROPERTY() TSoftObjectPtr<UJsonTestObject> Soft;
	UPROPERTY() TLazyObjectPtr<UJsonTestObject> Lazy;
	UPROPERTY() FJsonTestDelegate Delegate;
};

USTRUCT()
struct FJsonTestObjects
{
	DECLARE_USTRUCT(FJsonTestObjects)

	UPROPERTY(Instanced) UJsonTestObject* Instanced = nullptr;
	UPROPERTY() UJsonTestObject* Plain = nullptr;
	UPROPERTY(Instanced) TArray<UJsonTestObject*> InstancedArray;
	UPROPERTY(Instanced) UJsonTestAbstract* OfAbstract = nullptr;
	UPROPERTY() TSubclassOf<UJsonTestObject> Class;
};
