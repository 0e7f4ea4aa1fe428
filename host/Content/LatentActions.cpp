/*
 * Keeps waits in one list and resumes each by calling its target's ubergraph function with the
 * stored linkage. Adding a wait only appends to the list; Tick advances the clock, takes the due
 * waits out, then releases and resumes them. Delays compare against the summed game time, while
 * event waits poll the flag of a listener object that stays bound and rooted until Release.
 */
#include "LatentActions.h"
#include "ContentScriptLibrary.h"

FContentLatentActions& FContentLatentActions::Get()
{
	static FContentLatentActions LatentActions;
	return LatentActions;
}

void FContentLatentActions::AddDelay(UObject* Target, int32 Linkage, float Seconds)
{
	FAction& Action = Actions.emplace_back();
	Action.Target = Target;
	Action.Linkage = Linkage;
	// An absolute time: 0.5 seconds added at game time 2.0 ends once the clock reaches 2.5. Even a
	// delay of zero waits for the next Tick.
	Action.ResumeTime = GameTime + double(Seconds);
}

void FContentLatentActions::AddEventWait(UObject* Target, int32 Linkage, UObject* Source, FMulticastScriptDelegate& Event)
{
	FAction& Action = Actions.emplace_back();
	Action.Target = Target;
	Action.Linkage = Linkage;
	Action.Waiter = NewObject<UContentEventWaiter>();
	// The list holds a plain pointer that garbage collection does not see, so the root keeps the
	// listener alive.
	Action.Waiter->AddToRoot();
	Action.Source = Source;
	Action.Event = &Event;
	FScriptDelegate Listener;
	Listener.BindUFunction(Action.Waiter, FName(TEXT("OnEventFired")));
	Event.AddUnique(Listener);
}

void FContentLatentActions::Tick(float DeltaSeconds)
{
	GameTime += double(DeltaSeconds);
	// Resuming may add new waits, so the due ones leave the list first.
	std::vector<FAction> Due;
	for (auto It = Actions.begin(); It != Actions.end();)
	{
		const bool bTargetGone = !It->Target.IsValid();
		if (bTargetGone || It->IsDue(GameTime))
		{
			if (!bTargetGone)
			{
				Due.push_back(*It);
			}
			else
			{
				Release(*It);
			}
			It = Actions.erase(It);
		}
		else
		{
			++It;
		}
	}
	for (FAction& Action : Due)
	{
		// Unbinds the old listener before the graph runs, since the graph may wait on the same
		// event again.
		Release(Action);
		Resume(Action);
	}
}

bool FContentLatentActions::HasPendingActions(const UObject* Target) const
{
	for (const FAction& Action : Actions)
	{
		if (Action.Target.Get() == Target)
		{
			return true;
		}
	}
	return false;
}

void FContentLatentActions::Release(FAction& Action)
{
	if (!Action.Waiter)
	{
		return;
	}
	// Event is a bare pointer that came with Source, so it is used only while Source still exists.
	if (Action.Source.IsValid())
	{
		Action.Event->RemoveAll(Action.Waiter);
	}
	Action.Waiter->RemoveFromRoot();
	Action.Waiter = nullptr;
}

void FContentLatentActions::Resume(const FAction& Action)
{
	UObject* Target = Action.Target.Get();
	// Checked again here because a graph resumed earlier in the same Tick may have destroyed this
	// target.
	UFunction* Ubergraph = Target ? Target->FindFunction(FName(UContentScriptLibrary::UbergraphFunctionName)) : nullptr;
	if (!Ubergraph)
	{
		return;
	}
	FParmsBlock Parms(Ubergraph);
	Parms.SetParam(0, &Action.Linkage);
	Target->ProcessEvent(Ubergraph, Parms.GetData());
}
