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

void UContentObject::RaiseRunError(int32 Line, const FString& Message) const
{
	if (ScriptErrorHandler())
	{
		ScriptErrorHandler()(FContentError{SourceFile, Line, Message});
	}
}

void UContentObject::SetScriptErrorHandler(FScriptErrorHandler Handler)
{
	// The handler reports each error with its file and line; the engine's own
	// line without them would show the same error twice.
	FFrame::SetPrintScriptExceptions(!Handler);
	ScriptErrorHandler() = std::move(Handler);
}
