#pragma once

#include "CoreUObject.h"
#include "Kismet/BlueprintFunctionLibrary.h"

// The arithmetic, comparison and text nodes that every Blueprint graph has at
// hand, named as the engine's math and string libraries name them: content uses
// them for counters, loop conditions and predicates.
UCLASS()
class UHostMathLibrary : public UBlueprintFunctionLibrary
{
	DECLARE_UCLASS(UHostMathLibrary, UBlueprintFunctionLibrary)
public:
	// Wraps around on overflow, as the engine's integer nodes do.
	UFUNCTION(BlueprintPure) static int32 Add_IntInt(int32 A, int32 B) { return int32(uint32(A) + uint32(B)); }
	UFUNCTION(BlueprintPure) static int32 Subtract_IntInt(int32 A, int32 B) { return int32(uint32(A) - uint32(B)); }
	UFUNCTION(BlueprintPure) static int32 Multiply_IntInt(int32 A, int32 B) { return int32(uint32(A) * uint32(B)); }
	UFUNCTION(BlueprintPure) static bool Less_IntInt(int32 A, int32 B) { return A < B; }
	UFUNCTION(BlueprintPure) static bool Greater_IntInt(int32 A, int32 B) { return A > B; }
	UFUNCTION(BlueprintPure) static bool EqualEqual_IntInt(int32 A, int32 B) { return A == B; }
	UFUNCTION(BlueprintPure) static bool Not_PreBool(bool A) { return !A; }
	UFUNCTION(BlueprintPure) static FString Concat_StrStr(const FString& A, const FString& B) { return A + B; }
	UFUNCTION(BlueprintPure) static FString Conv_IntToString(int32 InInt) { return FString::FromInt(InInt); }
};
