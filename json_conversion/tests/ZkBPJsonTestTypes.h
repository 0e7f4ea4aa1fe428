/*
 * Declares the reflected enum, structs and object classes that the conversion tests fill, write as
 * JSON and read back. Member names and their order are part of the tests: the expected texts spell
 * out the keys in declaration order, so renaming or moving a member changes them. Defaults count
 * as well, because a skipped member is recognised by still having its default after a read.
 */
#pragma once

// Reflected types that the module's tests convert, registered in ZkBPJsonTestTypes.cpp.
#include "CoreUObject.h"
#include "Math/Color.h"
#include "Misc/DateTime.h"

UENUM()
enum class EZkTestMood : uint8
{
	Calm,
	Angry,
};

// The three-member struct of the nodes' simplest use.
USTRUCT()
struct FZkTestSimple
{
	DECLARE_USTRUCT(FZkTestSimple)

	UPROPERTY() int32 Count = 5;
	UPROPERTY() FString Label;
	UPROPERTY() bool bEnabled = false;
};

USTRUCT()
struct FZkTestPoint
{
	DECLARE_USTRUCT(FZkTestPoint)

	UPROPERTY() float X = 0.0f;
	UPROPERTY() float Y = 0.0f;

	// Lets the tests compare Home, and Path element by element, with one EXPECT_EQ.
	bool operator==(const FZkTestPoint& Other) const = default;
};

UCLASS()
class UZkTestItem : public UObject
{
	DECLARE_UCLASS(UZkTestItem, UObject)
public:
	UPROPERTY() int32 Level = 0;
	UPROPERTY(Instanced) UZkTestItem* Next = nullptr;
};

UCLASS()
class UZkTestRareItem : public UZkTestItem
{
	DECLARE_UCLASS(UZkTestRareItem, UZkTestItem)
public:
	// Written ahead of the inherited Level and Next: a class's own members come before those of
	// its parent.
	UPROPERTY() FString Rarity;
};

// A member of every kind the nodes convert, in a game-like shape.
USTRUCT()
struct FZkTestProfile
{
	DECLARE_USTRUCT(FZkTestProfile)

	UPROPERTY() int32 Count = 0;
	UPROPERTY() int64 BigId = 0;
	UPROPERTY() uint64 PlatformId = 0;
	UPROPERTY() float Ratio = 0.0f;
	UPROPERTY() double Precise = 0.0;
	UPROPERTY() bool bActive = false;
	UPROPERTY() EZkTestMood Mood = EZkTestMood::Calm;
	UPROPERTY() FString Title;
	UPROPERTY() FName Tag;
	UPROPERTY() FText Caption;
	UPROPERTY() FDateTime Created;
	UPROPERTY() FLinearColor Tint;
	UPROPERTY() FColor Paint;
	UPROPERTY() FZkTestPoint Home;
	UPROPERTY() TArray<FZkTestPoint> Path;
	UPROPERTY() TArray<int64> Extremes;
	UPROPERTY() TSet<FString> Labels;
	UPROPERTY() TMap<int32, FString> ByRank;
	UPROPERTY() TMap<float, bool> ByWeight;
	UPROPERTY() TMap<FString, uint64> ByName;
	UPROPERTY() TMap<EZkTestMood, int32> ByMood;
	UPROPERTY() int32 Slots[3] = {0, 0, 0};
	UPROPERTY(Instanced) UZkTestItem* Held = nullptr;
	UPROPERTY(Instanced) UZkTestItem* Spare = nullptr;
	// Without Instanced the object is written as a reference by path, not as a nested object with
	// members.
	UPROPERTY() UZkTestItem* Linked = nullptr;
	UPROPERTY(Transient) int32 Cache = 0;
	UPROPERTY() int32 Legacy = 0; // deprecated
};
