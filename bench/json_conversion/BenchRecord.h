#pragma once

// The reflected struct the conversion benchmark converts: about a hundred members
// of the kinds game data holds, and arrays of ArrayLength elements. The member
// lists are written once as X-macros, so that the reflected struct, its
// registration and the plain C++ mirror RapidJSON converts cannot drift apart.
#include "CoreUObject.h"

UENUM()
enum class EBenchKind : uint8
{
	Weapon,
	Armour,
	Potion,
	Quest,
};

// The enumerators' names as the converters write them.
inline const char* const BenchKindNames[] = {"Weapon", "Armour", "Potion", "Quest"};

// X(Type, Name) for each member of the nested struct.
#define BENCH_INNER_MEMBERS(X) \
	X(int32, Id) \
	X(float, Weight) \
	X(double, Value) \
	X(FString, Name) \
	X(bool, bActive) \
	X(EBenchKind, Kind)

// Ten members of one type, numbered 0 to 9.
#define BENCH_TEN(X, Type, Name) \
	X(Type, Name##0) X(Type, Name##1) X(Type, Name##2) X(Type, Name##3) X(Type, Name##4) \
	X(Type, Name##5) X(Type, Name##6) X(Type, Name##7) X(Type, Name##8) X(Type, Name##9)

// X(Type, Name) for each member of the record: 90 scalars, 5 nested structs and
// 5 arrays.
#define BENCH_RECORD_MEMBERS(X) \
	BENCH_TEN(X, int32, Count) \
	BENCH_TEN(X, int32, Score) \
	BENCH_TEN(X, int64, Id) \
	BENCH_TEN(X, float, Ratio) \
	BENCH_TEN(X, double, Precise) \
	BENCH_TEN(X, FString, Label) \
	BENCH_TEN(X, FString, Title) \
	BENCH_TEN(X, bool, bFlag) \
	BENCH_TEN(X, EBenchKind, Kind) \
	X(FBenchInner, Home) \
	X(FBenchInner, Work) \
	X(FBenchInner, Spawn) \
	X(FBenchInner, Camera) \
	X(FBenchInner, Target) \
	X(TArray<int32>, Counts) \
	X(TArray<float>, Weights) \
	X(TArray<FString>, Names) \
	X(TArray<EBenchKind>, Kinds) \
	X(TArray<FBenchInner>, Items)

#define BENCH_DECLARE_MEMBER(Type, Name) UPROPERTY() Type Name{};

USTRUCT()
struct FBenchInner
{
	DECLARE_USTRUCT(FBenchInner)
	BENCH_INNER_MEMBERS(BENCH_DECLARE_MEMBER)
};

USTRUCT()
struct FBenchRecord
{
	DECLARE_USTRUCT(FBenchRecord)
	BENCH_RECORD_MEMBERS(BENCH_DECLARE_MEMBER)
};

#undef BENCH_DECLARE_MEMBER

inline constexpr int32 ArrayLength = 10000;

// A record with every member set from a fixed seed, arrays at full length.
FBenchRecord MakeBenchRecord();
