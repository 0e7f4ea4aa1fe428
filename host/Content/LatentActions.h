#pragma once

#include "CoreUObject.h"

#include <vector>

// Listens to one event for a pending wait; the event's parameters do not matter.
UCLASS()
class UContentEventWaiter : public UObject
{
	DECLARE_UCLASS(UContentEventWaiter, UObject)
public:
	bool bFired = false;
	UFUNCTION() void OnEventFired() { bFired = true; }
};

// The pending waits of content graphs (the engine's latent action manager): each
// resumes its object's graph at a linkage once its time is up or its event fired.
// Resuming happens in Tick, never inside the event's broadcast, so every handler
// bound to the event has run before the graph goes on.
class FContentLatentActions
{
public:
	static FContentLatentActions& Get();

	void AddDelay(UObject* Target, int32 Linkage, float Seconds);
	void AddEventWait(UObject* Target, int32 Linkage, UObject* Source, FMulticastScriptDelegate& Event);
	// Resumes the waits that are due.
	void Tick(float DeltaSeconds);
	bool HasPendingActions(const UObject* Target) const;

private:
	struct FAction
	{
		FWeakObjectPtr Target;
		int32 Linkage = 0;
		// A delay: the game time at which it ends.
		double ResumeTime = 0.0;
		// An event wait: the listener bound to the event of Source.
		UContentEventWaiter* Waiter = nullptr;
		FWeakObjectPtr Source;
		FMulticastScriptDelegate* Event = nullptr;

		bool IsDue(double Now) const { return Waiter ? Waiter->bFired : Now >= ResumeTime; }
	};

	static void Release(FAction& Action);
	static void Resume(const FAction& Action);

	std::vector<FAction> Actions;
	double GameTime = 0.0;
};
