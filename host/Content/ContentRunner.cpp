/*
 * Drives the compiled files through ProcessEvent and the latent action list. Tick first advances
 * the waits, then moves on past an object once it has none pending. No object exists until the
 * first Tick, which starts the first file. The error handler captures this, so the destructor
 * clears it.
 */
#include "ContentRunner.h"
#include "ContentObject.h"
#include "LatentActions.h"

#include "EngineLoop.h"
#include "HostConsole.h"

FContentRunner::FContentRunner(std::vector<FCompiledContent> InContent)
	: Content(std::move(InContent))
{
	UContentObject::SetScriptErrorHandler([this](const FContentError& Error) { OnScriptError(Error); });
}

FContentRunner::~FContentRunner()
{
	UContentObject::SetScriptErrorHandler(nullptr);
}

void FContentRunner::Tick(float DeltaSeconds)
{
	FContentLatentActions& LatentActions = FContentLatentActions::Get();
	LatentActions.Tick(DeltaSeconds);
	// A file that waits for nothing is done when StartNext returns, so several files can run
	// within one frame.
	while (!IsEngineExitRequested() && (!Current || !LatentActions.HasPendingActions(Current)))
	{
		if (Current)
		{
			LatentActions.Forget(Current);
		}
		if (NextContent == Content.size())
		{
			RequestEngineExit(TEXT("Content finished"));
			return;
		}
		StartNext();
	}
}

void FContentRunner::StartNext()
{
	const FCompiledContent& Next = Content[NextContent++];
	Current = NewObject<UContentObject>(nullptr, Next.Class);
	Current->AddToRoot();
	Current->SourceFile = Next.File;
	for (const FContentDelegateBinding& Binding : Next.DelegateBindings)
	{
		Binding.Member->ContainerPtrToValuePtr<FScriptDelegate>(Current)->BindUFunction(Current, Binding.Function);
	}
	FParmsBlock Parms(Next.Ubergraph);
	// Waits number their linkages from 1, which leaves 0 for the top of the graph.
	const int32 FirstEntry = 0;
	Parms.SetParam(0, &FirstEntry);
	Current->ProcessEvent(Next.Ubergraph, Parms.GetData());
}

void FContentRunner::OnScriptError(const FContentError& Error)
{
	FHostConsole::Get().PrintError(Error.ToString());
	bFailed = true;
	RequestEngineExit(TEXT("Script error"));
}
