#pragma once

#include "CoreUObject.h"
#include "Kismet/BlueprintFunctionLibrary.h"

// What the game offers content about its own run, named as the engine's system
// library names it.
UCLASS()
class UHostSystemLibrary : public UBlueprintFunctionLibrary
{
	DECLARE_UCLASS(UHostSystemLibrary, UBlueprintFunctionLibrary)
public:
	// The switches given to the game for its content, e.g. "-url=http://127.0.0.1:8000/".
	UFUNCTION(BlueprintPure) static FString GetCommandLine();
	// Finds "-InParam=value" (or "InParam=value") in InString; InParam may end in "="
	// or not, and is matched ignoring case. The value runs to the next blank, or is
	// the text between quotes. False, leaving OutValue empty, when it is absent.
	UFUNCTION(BlueprintCallable) static bool ParseParamValue(const FString& InString, const FString& InParam, FString& OutValue);
	// The directory that project-relative paths are relative to, ending with "/".
	UFUNCTION(BlueprintPure) static FString GetProjectDirectory();
	// Seconds since the game started (its content's clock for measuring time).
	UFUNCTION(BlueprintPure) static float GetGameTimeInSeconds();

	static void SetCommandLine(const FString& Switches);
};
