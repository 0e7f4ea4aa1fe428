#pragma once

#include "CoreUObject.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Misc/DateTime.h"

#include <cmath>

// The arithmetic, comparison, conversion, text and clock nodes that every
// Blueprint graph has at hand, named as the engine's math and string libraries
// name them: content uses them for counters, loop conditions, predicates and for
// acting on what other nodes return.
UCLASS()
class UHostMathLibrary : public UBlueprintFunctionLibrary
{
	DECLARE_UCLASS(UHostMathLibrary, UBlueprintFunctionLibrary)
public:
	// Wraps around on overflow, as the engine's integer nodes do.
	UFUNCTION(BlueprintPure) static int32 Add_IntInt(int32 A, int32 B) { return int32(uint32(A) + uint32(B)); }
	UFUNCTION(BlueprintPure) static int32 Subtract_IntInt(int32 A, int32 B) { return int32(uint32(A) - uint32(B)); }
	UFUNCTION(BlueprintPure) static int32 Multiply_IntInt(int32 A, int32 B) { return int32(uint32(A) * uint32(B)); }
	// 0 for a division by 0, as the engine's node gives (with a warning there).
	UFUNCTION(BlueprintPure) static int32 Divide_IntInt(int32 A, int32 B) { return B == 0 || (B == -1 && A == INT32_MIN) ? 0 : A / B; }
	UFUNCTION(BlueprintPure) static int32 Percent_IntInt(int32 A, int32 B) { return B == 0 || B == -1 ? 0 : A % B; }
	UFUNCTION(BlueprintPure) static bool Less_IntInt(int32 A, int32 B) { return A < B; }
	UFUNCTION(BlueprintPure) static bool Greater_IntInt(int32 A, int32 B) { return A > B; }
	UFUNCTION(BlueprintPure) static bool LessEqual_IntInt(int32 A, int32 B) { return A <= B; }
	UFUNCTION(BlueprintPure) static bool GreaterEqual_IntInt(int32 A, int32 B) { return A >= B; }
	UFUNCTION(BlueprintPure) static bool EqualEqual_IntInt(int32 A, int32 B) { return A == B; }
	UFUNCTION(BlueprintPure) static bool NotEqual_IntInt(int32 A, int32 B) { return A != B; }

	UFUNCTION(BlueprintPure) static float Add_FloatFloat(float A, float B) { return A + B; }
	UFUNCTION(BlueprintPure) static float Subtract_FloatFloat(float A, float B) { return A - B; }
	UFUNCTION(BlueprintPure) static float Multiply_FloatFloat(float A, float B) { return A * B; }
	// 0 for a division by 0, as the engine's node gives.
	UFUNCTION(BlueprintPure) static float Divide_FloatFloat(float A, float B) { return B == 0.0f ? 0.0f : A / B; }
	UFUNCTION(BlueprintPure) static bool Less_FloatFloat(float A, float B) { return A < B; }
	UFUNCTION(BlueprintPure) static bool Greater_FloatFloat(float A, float B) { return A > B; }
	UFUNCTION(BlueprintPure) static bool LessEqual_FloatFloat(float A, float B) { return A <= B; }
	UFUNCTION(BlueprintPure) static bool GreaterEqual_FloatFloat(float A, float B) { return A >= B; }
	UFUNCTION(BlueprintPure) static bool EqualEqual_FloatFloat(float A, float B) { return A == B; }
	UFUNCTION(BlueprintPure) static bool NotEqual_FloatFloat(float A, float B) { return A != B; }
	UFUNCTION(BlueprintPure) static bool NearlyEqual_FloatFloat(float A, float B, float ErrorTolerance) { return std::fabs(A - B) <= ErrorTolerance; }

	// Float to integer: towards zero, to the nearest (halves away from zero), down, up.
	// Values outside int32 (and NaN) saturate, as a cast must not be undefined.
	UFUNCTION(BlueprintPure) static int32 FTrunc(float A) { return Saturate(std::trunc(A)); }
	UFUNCTION(BlueprintPure) static int32 Round(float A) { return Saturate(std::round(A)); }
	UFUNCTION(BlueprintPure) static int32 FFloor(float A) { return Saturate(std::floor(A)); }
	UFUNCTION(BlueprintPure) static int32 FCeil(float A) { return Saturate(std::ceil(A)); }
	UFUNCTION(BlueprintPure) static float Conv_IntToFloat(int32 InInt) { return float(InInt); }

	UFUNCTION(BlueprintPure) static bool Not_PreBool(bool A) { return !A; }
	UFUNCTION(BlueprintPure) static bool BooleanAND(bool A, bool B) { return A && B; }
	UFUNCTION(BlueprintPure) static bool BooleanOR(bool A, bool B) { return A || B; }

	// The string library's nodes.
	UFUNCTION(BlueprintPure) static FString Concat_StrStr(const FString& A, const FString& B) { return A + B; }
	UFUNCTION(BlueprintPure) static int32 Len(const FString& S) { return S.Len(); }
	// Case matters, as for the engine's node; EqualEqual_StriStri ignores it.
	UFUNCTION(BlueprintPure) static bool EqualEqual_StrStr(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::CaseSensitive); }
	UFUNCTION(BlueprintPure) static bool EqualEqual_StriStri(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); }
	UFUNCTION(BlueprintPure) static bool NotEqual_StrStr(const FString& A, const FString& B) { return !A.Equals(B, ESearchCase::CaseSensitive); }
	UFUNCTION(BlueprintPure) static bool Contains(const FString& SearchIn, const FString& Substring, bool bUseCase, bool bSearchFromEnd)
	{
		return SearchIn.Contains(Substring, bUseCase ? ESearchCase::CaseSensitive : ESearchCase::IgnoreCase, bSearchFromEnd ? ESearchDir::FromEnd : ESearchDir::FromStart);
	}
	UFUNCTION(BlueprintPure) static FString Conv_IntToString(int32 InInt) { return FString::FromInt(InInt); }
	UFUNCTION(BlueprintPure) static FString Conv_FloatToString(float InFloat) { return FString::SanitizeFloat(InFloat); }
	UFUNCTION(BlueprintPure) static FString Conv_BoolToString(bool InBool) { return InBool ? TEXT("true") : TEXT("false"); }
	// 0 for text that does not start with a number, as the engine's nodes give.
	UFUNCTION(BlueprintPure) static int32 Conv_StringToInt(const FString& InString) { return FCString::Atoi(*InString); }
	UFUNCTION(BlueprintPure) static float Conv_StringToFloat(const FString& InString) { return FCString::Atof(*InString); }

	// The clock: local time and UTC, and seconds since 1970 (UTC).
	UFUNCTION(BlueprintPure) static FDateTime Now() { return FDateTime::Now(); }
	UFUNCTION(BlueprintPure) static FDateTime UtcNow() { return FDateTime::UtcNow(); }
	UFUNCTION(BlueprintPure) static int64 ToUnixTimestamp(const FDateTime& Time) { return Time.ToUnixTimestamp(); }

private:
	static int32 Saturate(float Whole)
	{
		return Whole != Whole ? 0 : Whole <= -2147483648.0f ? INT32_MIN : Whole >= 2147483648.0f ? INT32_MAX : int32(Whole);
	}
};
