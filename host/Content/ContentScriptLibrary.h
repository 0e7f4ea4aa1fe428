#pragma once

#include "CoreUObject.h"
#include "Kismet/BlueprintFunctionLibrary.h"

// The nodes that content statements compile to (print, bind, wait, exit), as the
// engine's Blueprint compiler emits calls to its system library. Content does not
// call them by name: they are not Blueprint-callable.
UCLASS()
class UContentScriptLibrary : public UBlueprintFunctionLibrary
{
	DECLARE_UCLASS(UContentScriptLibrary, UBlueprintFunctionLibrary)
public:
	// The function of a content class that runs its graph; a wait resumes it at
	// the entry point (linkage) that follows the wait.
	static constexpr const TCHAR* UbergraphFunctionName = TEXT("ExecuteUbergraph");
	static constexpr const TCHAR* EntryPointParamName = TEXT("EntryPoint");

	// Writes the export text of a variable of any type (a wildcard, read from the
	// frame; struct members under their authored names), then ends the line when
	// bEndLine is set.
	DECLARE_FUNCTION(execPrintValue);

	// Binds Handler's function FunctionName to the event EventName of Source.
	UFUNCTION() static void BindEvent(UObject* Source, FName EventName, UObject* Handler, FName FunctionName);
	// Latent: resumes Target's graph at Linkage after Duration seconds.
	UFUNCTION() static void Delay(UObject* Target, float Duration, int32 Linkage);
	// Keeps the broadcasts of Source's event EventName for Target's later waits;
	// nothing happens while Source is None.
	UFUNCTION() static void ListenForEvent(UObject* Target, UObject* Source, FName EventName);
	// Latent: resumes Target's graph at Linkage after Source's event EventName fired
	// (or at once for a broadcast kept since). Description names the event as
	// content wrote it; a TimeoutSeconds above 0 bounds the wait.
	UFUNCTION() static void WaitForEvent(UObject* Target, int32 Linkage, UObject* Source, FName EventName, const FString& Description, float TimeoutSeconds);
	UFUNCTION() static void QuitGame();
};
