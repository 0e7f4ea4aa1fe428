/*
 * Carries out the library calls that compiled statements make. Events are looked up by name on the
 * live object at each call, so a None source shows only at run time: bind and wait raise a script
 * error, while listen passes over it. The latent calls just register with the latent action list
 * and return.
 */
#include "ContentScriptLibrary.h"
#include "ContentTypes.h"
#include "EngineLoop.h"
#include "HostConsole.h"
#include "LatentActions.h"

namespace
{
	// The event of a live object, or null after raising the script error that
	// explains why there is none.
	FMulticastScriptDelegate* FindEventOrRaise(UObject* Source, FName EventName, const TCHAR* Action)
	{
		if (!IsValid(Source))
		{
			FFrame::KismetExecutionMessage(*FString::Printf(TEXT("Accessed None trying to %s the event %s"), Action, *EventName.ToString()));
			return nullptr;
		}
		FMulticastDelegateProperty* Event = FindBlueprintEvent(Source->GetClass(), EventName);
		if (!Event)
		{
			FFrame::KismetExecutionMessage(*FString::Printf(TEXT("%s has no event %s"), *Source->GetName(), *EventName.ToString()));
			return nullptr;
		}
		return Event->ContainerPtrToValuePtr<FMulticastScriptDelegate>(Source);
	}
}

DEFINE_FUNCTION(UContentScriptLibrary::execPrintValue)
{
	(void)Context;
	(void)RESULT_PARAM;
	// Stepping a parameter reports the variable it read through these two fields. Cleared first,
	// they cannot still name the variable of an earlier step.
	Stack.MostRecentProperty = nullptr;
	Stack.MostRecentPropertyAddress = nullptr;
	Stack.StepCompiledIn(nullptr);
	// Taken before bEndLine is read, since that step may overwrite both fields.
	const FProperty* Property = Stack.MostRecentProperty;
	const void* Address = Stack.MostRecentPropertyAddress;
	P_GET_UBOOL(bEndLine);
	P_FINISH;

	FString Text;
	if (Property && Address)
	{
		Property->ExportTextItem(Text, Address, nullptr, nullptr, PPF_ExternalEditor);
	}
	FHostConsole& Console = FHostConsole::Get();
	Console.Write(Text);
	if (bEndLine)
	{
		Console.EndLine();
	}
	else
	{
		// A value that does not end the line is followed by a space, so print A, B gives both on
		// one line.
		Console.Write(TEXT(" "));
	}
}

void UContentScriptLibrary::BindEvent(UObject* Source, FName EventName, UObject* Handler, FName FunctionName)
{
	if (FMulticastScriptDelegate* Event = FindEventOrRaise(Source, EventName, TEXT("bind")))
	{
		FScriptDelegate Binding;
		Binding.BindUFunction(Handler, FunctionName);
		// A bind that runs again, in a loop for instance, leaves one binding, so the handler runs
		// once per broadcast.
		Event->AddUnique(Binding);
	}
}

void UContentScriptLibrary::Delay(UObject* Target, float Duration, int32 Linkage)
{
	FContentLatentActions::Get().AddDelay(Target, Linkage, Duration);
}

void UContentScriptLibrary::ListenForEvent(UObject* Target, UObject* Source, FName EventName)
{
	// This runs after assignments, and None is a fair value to assign, so no error is raised.
	if (IsValid(Source))
	{
		if (FMulticastDelegateProperty* Event = FindBlueprintEvent(Source->GetClass(), EventName))
		{
			FContentLatentActions::Get().Listen(Target, Source, EventName, *Event->ContainerPtrToValuePtr<FMulticastScriptDelegate>(Source));
		}
	}
}

void UContentScriptLibrary::WaitForEvent(UObject* Target, int32 Linkage, UObject* Source, FName EventName, const FString& Description, float TimeoutSeconds)
{
	if (FMulticastScriptDelegate* Event = FindEventOrRaise(Source, EventName, TEXT("wait for")))
	{
		FContentLatentActions::Get().AddEventWait(Target, Linkage, Source, EventName, *Event, Description, TimeoutSeconds);
	}
}

void UContentScriptLibrary::QuitGame()
{
	RequestEngineExit(TEXT("Content requested exit"));
}
