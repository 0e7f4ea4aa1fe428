#include "LatentActions.h"
#include "ContentObject.h"
#include "ContentScriptLibrary.h"

#include "Misc/WorkInFlight.h"

#include <algorithm>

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

void FContentLatentActions::Listen(UObject* Target, UObject* Source, FName EventName, FMulticastScriptDelegate& Event)
{
	FindOrAddListener(Target, Source, EventName, Event);
}

void FContentLatentActions::AddEventWait(UObject* Target, int32 Linkage, UObject* Source, FName EventName, FMulticastScriptDelegate& Event,
	const FString& Description, float TimeoutSeconds)
{
	FAction& Action = Actions.emplace_back();
	Action.Target = Target;
	Action.Linkage = Linkage;
	Action.Waiter = FindOrAddListener(Target, Source, EventName, Event);
	Action.Description = Description;
	const UContentObject* Content = Cast<UContentObject>(Target);
	Action.Line = Content ? Content->CurrentLine : 0;
	Action.TimeoutSeconds = TimeoutSeconds;
	Action.ResumeTime = GameTime + double(TimeoutSeconds);
}

UContentEventWaiter* FContentLatentActions::FindOrAddListener(UObject* Target, UObject* Source, FName EventName, FMulticastScriptDelegate& Event)
{
	for (const FListener& Listener : Listeners)
	{
		if (Listener.Target.Get() == Target && Listener.Source.Get() == Source && Listener.EventName == EventName)
		{
			return Listener.Waiter;
		}
	}
	FListener& Listener = Listeners.emplace_back();
	Listener.Target = Target;
	Listener.Source = Source;
	Listener.EventName = EventName;
	Listener.Event = &Event;
	Listener.Waiter = NewObject<UContentEventWaiter>();
	Listener.Waiter->AddToRoot();
	FScriptDelegate Binding;
	Binding.BindUFunction(Listener.Waiter, FName(TEXT("OnEventFired")));
	Event.AddUnique(Binding);
	return Listener.Waiter;
}

bool FContentLatentActions::ClaimBroadcast(const FAction& Action) const
{
	if (Action.Waiter->UnclaimedBroadcasts == 0)
	{
		return false;
	}
	--Action.Waiter->UnclaimedBroadcasts;
	return true;
}

void FContentLatentActions::Tick(float DeltaSeconds)
{
	GameTime += double(DeltaSeconds);
	// Resuming may add new waits, so the due ones leave the list first.
	std::vector<FAction> Due;
	std::vector<FAction> TimedOut;
	std::erase_if(Actions, [&](const FAction& Action) {
		if (!Action.Target.IsValid())
		{
			return true;
		}
		if (Action.IsEventWait() ? ClaimBroadcast(Action) : GameTime >= Action.ResumeTime)
		{
			Due.push_back(Action);
			return true;
		}
		if (Action.IsEventWait() && Action.TimeoutSeconds > 0.0f && GameTime >= Action.ResumeTime)
		{
			TimedOut.push_back(Action);
			return true;
		}
		return false;
	});
	for (const FAction& Action : Due)
	{
		Resume(Action);
	}
	for (const FAction& Action : TimedOut)
	{
		RaiseError(Action, FString::Printf(TEXT("waiting for %s, but it did not fire within %gs"), *Action.Description, Action.TimeoutSeconds));
	}
	if (const FAction* Hopeless = FindHopelessWait())
	{
		const FAction Action = *Hopeless;
		std::erase_if(Actions, [&](const FAction& Pending) { return Pending.Target == Action.Target; });
		RaiseError(Action, FString::Printf(TEXT("waiting for %s, but nothing that could fire it is running"), *Action.Description));
	}
}

const FContentLatentActions::FAction* FContentLatentActions::FindHopelessWait() const
{
	const FAction* Hopeless = nullptr;
	for (const FAction& Action : Actions)
	{
		// A delay still to run out may start what fires the event.
		if (!Action.IsEventWait() || Action.Waiter->UnclaimedBroadcasts > 0)
		{
			return nullptr;
		}
		Hopeless = Hopeless ? Hopeless : &Action;
	}
	return Hopeless && WorkInFlight::CountPendingWork() == 0 ? Hopeless : nullptr;
}

bool FContentLatentActions::HasPendingActions(const UObject* Target) const
{
	return std::any_of(Actions.begin(), Actions.end(), [Target](const FAction& Action) { return Action.Target.Get() == Target; });
}

void FContentLatentActions::Forget(const UObject* Target)
{
	std::erase_if(Listeners, [Target](FListener& Listener) {
		const bool bGone = !Listener.Target.IsValid() || Listener.Target.Get() == Target;
		if (bGone)
		{
			Release(Listener);
		}
		return bGone;
	});
}

void FContentLatentActions::Release(FListener& Listener)
{
	if (Listener.Source.IsValid())
	{
		Listener.Event->RemoveAll(Listener.Waiter);
	}
	Listener.Waiter->RemoveFromRoot();
	Listener.Waiter = nullptr;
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

void FContentLatentActions::RaiseError(const FAction& Action, const FString& Message)
{
	if (const UContentObject* Content = Cast<UContentObject>(Action.Target.Get()))
	{
		Content->RaiseRunError(Action.Line, Message);
	}
}
