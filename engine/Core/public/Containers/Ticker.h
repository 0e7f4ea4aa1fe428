#pragma once

#include "Delegates/Delegate.h"

#include <memory>
#include <vector>

// A ticker delegate returns true to keep ticking, false to be removed.
using FTickerDelegate = TDelegate<bool(float)>;

// Tickers called from the engine tick on the game thread, each at most every
// Delay seconds. Tickers may add or remove tickers while they run.
class FTicker
{
public:
	struct FHandleData;
	using FDelegateHandle = std::shared_ptr<FHandleData>;

	static FTicker& GetCoreTicker();

	FDelegateHandle AddTicker(const FTickerDelegate& Delegate, float Delay = 0.0f);
	// A ticker that lives as long as a service and starts nothing of its own: it
	// hands over work the service counts itself (see WorkInFlight), or only draws.
	// It is no timer that could still fire.
	FDelegateHandle AddServiceTicker(const FTickerDelegate& Delegate, float Delay = 0.0f);
	void RemoveTicker(const FDelegateHandle& Handle);
	void Tick(float DeltaSeconds);
	// Tickers that are not services.
	int32 GetNumTimers() const;

private:
	std::vector<FDelegateHandle> Tickers;
};
