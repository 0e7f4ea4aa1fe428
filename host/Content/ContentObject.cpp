/*
 * Runs an event through the base class, then takes any script exception and passes it to one
 * shared handler; with none set, its message is taken and dropped.
 */
#include "ContentObject.h"

namespace
{
	UContentObject::FScriptErrorHandler& ScriptErrorHandler()
	{
		static UContentObject::FScriptErrorHandler Handler;
		return Handler;
	}
}

void UContentObject::ProcessEvent(UFunction* Function, void* Parms)
{
	Super::ProcessEvent(Function, Parms);
	FString Message;
	if (FFrame::TakeScriptException(&Message) && ScriptErrorHandler())
	{
		ScriptErrorHandler()(FContentError{SourceFile, CurrentLine, TEXT("script error: ") + Message});
	}
}

void UContentObject::SetScriptErrorHandler(FScriptErrorHandler Handler)
{
	ScriptErrorHandler() = std::move(Handler);
}
