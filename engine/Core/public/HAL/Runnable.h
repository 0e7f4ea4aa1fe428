#pragma once

#include "CoreTypes.h"

// Work that runs on its own thread: Init, then Run, then Exit, on that thread.
class FRunnable
{
public:
	virtual ~FRunnable() = default;
	virtual bool Init() { return true; }
	virtual uint32 Run() = 0;
	virtual void Stop() {}
	virtual void Exit() {}
};
