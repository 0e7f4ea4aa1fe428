#pragma once

#include "ContentDiagnostics.h"
#include "CoreUObject.h"

#include <functional>

// The native base of every class compiled from a content file, as AActor is the
// base of a Blueprint actor. Its instance runs the file's graph and its functions.
UCLASS()
class UContentObject : public UObject
{
	DECLARE_UCLASS(UContentObject, UObject)
public:
	// The line of the statement running now; the compiled script keeps it up to
	// date, so that a script error can say where it happened.
	UPROPERTY() int32 CurrentLine = 0;
	// The content file the object's class was compiled from.
	FString SourceFile;

	// Reports a script error raised while the function ran (in it, or in anything
	// it called) to the handler, with this object's file and line.
	void ProcessEvent(UFunction* Function, void* Parms) override;

	// Reports a fault of the run that no script raised (a wait that cannot end).
	void RaiseRunError(int32 Line, const FString& Message) const;

	using FScriptErrorHandler = std::function<void(const FContentError&)>;
	static void SetScriptErrorHandler(FScriptErrorHandler Handler);
};
