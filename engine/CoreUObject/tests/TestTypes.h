/*
 * Declares a small set of enums, delegates, structs and classes that between them cover the
 * property kinds, parameter shapes and ways of holding objects that reflection has to handle. The
 * test object keeps state that its handlers change, and their signatures fit the two delegates.
 * The test library is all static: most functions answer through results or reference parameters,
 * and a few also leave a record in static members that lasts until the next such call.
 */
#pragma once

// Reflected types that the object system's tests exercise, registered in TestTypes.cpp.
#include "CoreUObject.h"
#include "Misc/DateTime.h"

UENUM()
enum class ETestColor : uint8
{
	Red,
	Green,
	Blue,
};

namespace ETestLegacy
{
	// An unscoped enum kept in a namespace: the type is written ETestLegacy::Type and its values
	// ETestLegacy::First and so on, so it is registered in the Namespaced form.
	UENUM()
	enum Type : uint8
	{
		First,
		Second,
	};
}

USTRUCT()
struct FTestPoint
{
	DECLARE_USTRUCT(FTestPoint)

	UPROPERTY() int32 X = 0;
	UPROPERTY() float Y = 0.0f;
	UPROPERTY() FString Label;

	// Y is compared exactly, with no tolerance, and labels "a" and "A" count as different.
	bool operator==(const FTestPoint& Other) const { return X == Other.X && Y == Other.Y && Label.Equals(Other.Label, ESearchCase::CaseSensitive); }
};

// The answer comes back through the bool reference, the same signature as UTestObject::IsEven;
// FTestEvent likewise matches HandleEvent.
DECLARE_DYNAMIC_DELEGATE_TwoParams(FTestIntDelegate, int32, Value, bool&, Result);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FTestEvent, const FString&, Message, int32, Code);

UCLASS()
class UTestObject : public UObject
{
	DECLARE_UCLASS(UTestObject, UObject)
public:
	UPROPERTY() UObject* Held = nullptr;
	UPROPERTY() TArray<UObject*> HeldArray;
	UPROPERTY() TMap<FString, UObject*> HeldMap;
	UPROPERTY() FTestEvent OnEvent;
	UPROPERTY() int32 Counter = 0;
	// Not reflected: reported through AddReferencedObjects.
	UObject* NativeHeld = nullptr;
	// Records what handlers received.
	TArray<FString> Received;

	// No property leads to NativeHeld, so without this report the collector could destroy an
	// object that only this pointer holds.
	void AddReferencedObjects(FReferenceCollector& Collector) override { Collector.AddReferencedObject(NativeHeld); }

	// Returns the new total, not the step: Counter 2 and By 3 give 5.
	UFUNCTION() int32 Bump(int32 By) { Counter += By; return Counter; }
	UFUNCTION() void HandleEvent(const FString& Message, int32 Code) { Received.Add(FString::Printf(TEXT("%s:%d"), *Message, Code)); }
	// Holds for negative values too: -3 % 2 is -1, which is not 0, so -3 is odd.
	UFUNCTION() void IsEven(int32 Value, bool& Result) { Result = Value % 2 == 0; }
};

// A library with every shape of parameter.
UCLASS()
class UTestLibrary : public UObject
{
	DECLARE_UCLASS(UTestLibrary, UObject)
public:
	UFUNCTION() static int32 Add(int32 A, int32 B) { return A + B; }
	UFUNCTION() static void Describe(const FString& Name, const TArray<int32>& Values, FString& OutText, int32& OutSum);
	// Adds to the caller's own array, so the change shows only if the call passes the array by
	// reference all the way through.
	UFUNCTION() static void Grow(UPARAM(ref) TArray<FString>& Items, const FString& Extra) { Items.Add(Extra); }
	UFUNCTION() static TMap<FString, int32> Count(const TArray<FString>& Words);
	UFUNCTION() static FTestPoint Shift(const FTestPoint& Point, float Delta);
	// Wraps after the last of the three colours: Blue is 2, and (2 + 1) % 3 is 0, which is Red.
	UFUNCTION() static ETestColor Next(ETestColor Color) { return ETestColor((uint8(Color) + 1) % 3); }
	UFUNCTION() static UObject* Echo(UObject* Object) { return Object; }
	UFUNCTION() static bool Not(bool bValue) { return !bValue; }
	UFUNCTION() static bool Less(int32 A, int32 B) { return A < B; }
	// Where the last CountBytes call found its argument.
	static const void* LastBytesAddress;
	// Comparing the recorded address with that of the caller's array tells whether the argument
	// was passed in place or copied.
	UFUNCTION() static int32 CountBytes(const TArray<uint8>& Bytes) { LastBytesAddress = &Bytes; return Bytes.Num(); }
	UFUNCTION() static void AppendTo(UPARAM(ref) TArray<int32>& Target, const TArray<int32>& Source) { Target.Append(Source); }
	// A wildcard struct input read from the frame, as custom exec functions do.
	DECLARE_FUNCTION(execDescribeStruct);
	static FString LastStructName;
	static FString LastStructText;
};

// A struct with a member of every property kind.
USTRUCT()
struct FEveryKind
{
	// The members carry no UPROPERTY mark; reflection learns of them from the list in
	// TestTypes.cpp, so a new member needs an entry there as well.
	DECLARE_USTRUCT(FEveryKind)

	int8 I8 = 0;
	int16 I16 = 0;
	int32 I32 = 0;
	int64 I64 = 0;
	uint8 U8 = 0;
	uint16 U16 = 0;
	uint32 U32 = 0;
	uint64 U64 = 0;
	float F = 0.0f;
	double D = 0.0;
	bool bFlag = false;
	// The two flags share storage and have no initialiser here, so the constructor sets both to 0.
	uint8 bBitA : 1;
	uint8 bBitB : 1;
	ETestColor Color = ETestColor::Red;
	TEnumAsByte<ETestLegacy::Type> Legacy;
	FString Str;
	FName Name;
	FText Text;
	FTestPoint Point;
	TArray<int32> Numbers;
	TSet<FString> Tags;
	TMap<FString, int32> Scores;
	UObject* Object = nullptr;
	TSubclassOf<UObject> Class;
	TWeakObjectPtr<UObject> Weak;
	TSoftObjectPtr<UObject> Soft;
	TLazyObjectPtr<UObject> Lazy;
	TScriptInterface<UObject> Interface;
	FTestIntDelegate Delegate;
	FTestEvent Event;
	FDateTime When;
	int32 Fixed[3] = {0, 0, 0};

	FEveryKind() : bBitA(0), bBitB(0) {}
};
