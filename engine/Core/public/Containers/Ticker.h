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
	void RemoveTicker(const FDelegateHandle& Handle);
	void Tick(float DeltaSeconds);

private:
	std::vector<FDelegateHandle> Tickers;
};
