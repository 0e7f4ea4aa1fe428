#pragma once

#include "CoreUObject.h"

#include <vector>

// Listens to one event of one object for a content graph and keeps count of the
// broadcasts that no wait has claimed yet; the event's parameters do not matter.
UCLASS()
class UContentEventWaiter : public UObject
{
	DECLARE_UCLASS(UContentEventWaiter, UObject)
public:
	int32 UnclaimedBroadcasts = 0;
	UFUNCTION() void OnEventFired() { ++UnclaimedBroadcasts; }
};

// The pending waits of content graphs (the engine's latent action manager): each
// resumes its object's graph at a linkage once its time is up or its event fired.
// Resuming happens in Tick, never inside the event's broadcast, so every handler
// bound to the event has run before the graph goes on.
//
// An event a graph waits for somewhere is listened to from the moment the graph
// holds its object: broadcasts that arrive while the graph does something else
// are kept, and each satisfies one later wait for that event.
class FContentLatentActions
{
public:
	static FContentLatentActions& Get();

	void AddDelay(UObject* Target, int32 Linkage, float Seconds);
	// Starts keeping the broadcasts of Source's event for Target (once per pair).
	void Listen(UObject* Target, UObject* Source, FName EventName, FMulticastScriptDelegate& Event);
	// Description names the event as content wrote it ("Request.OnComplete");
	// TimeoutSeconds > 0 bounds the wait.
	void AddEventWait(UObject* Target, int32 Linkage, UObject* Source, FName EventName, FMulticastScriptDelegate& Event,
		const FString& Description, float TimeoutSeconds);
	// Resumes the waits that are due; raises the run error of a wait whose time
	// ran out, and of a wait for an event that nothing still running could fire.
	void Tick(float DeltaSeconds);
	bool HasPendingActions(const UObject* Target) const;
	// Stops listening for Target, whose graph has finished.
	void Forget(const UObject* Target);

private:
	struct FListener
	{
		FWeakObjectPtr Target;
		FWeakObjectPtr Source;
		FName EventName;
		FMulticastScriptDelegate* Event = nullptr;
		UContentEventWaiter* Waiter = nullptr;
	};

	struct FAction
	{
		FWeakObjectPtr Target;
		int32 Linkage = 0;
		// A delay: the game time at which it ends. An event wait with a timeout:
		// the game time at which it gives up.
		double ResumeTime = 0.0;
		// An event wait: the listener of the event, and where the wait stands.
		UContentEventWaiter* Waiter = nullptr;
		FString Description;
		int32 Line = 0;
		float TimeoutSeconds = 0.0f;

		bool IsEventWait() const { return Waiter != nullptr; }
	};

	UContentEventWaiter* FindOrAddListener(UObject* Target, UObject* Source, FName EventName, FMulticastScriptDelegate& Event);
	// Takes one kept broadcast for the wait; false when there is none.
	bool ClaimBroadcast(const FAction& Action) const;
	// The first event wait that can never end, if any: nothing else is pending,
	// and the engine and its modules have no work in flight.
	const FAction* FindHopelessWait() const;
	static void Release(FListener& Listener);
	static void Resume(const FAction& Action);
	static void RaiseError(const FAction& Action, const FString& Message);

	std::vector<FAction> Actions;
	std::vector<FListener> Listeners;
	double GameTime = 0.0;
};
