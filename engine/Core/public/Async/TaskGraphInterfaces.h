#pragma once

#include "CoreTypes.h"

namespace ENamedThreads
{
	// The game thread is 2, as in the engine's numbering of named threads.
	enum Type : int32
	{
		AnyThread = 0xff,
		GameThread = 2,
		AnyBackgroundThreadNormalTask = 0x100,
		AnyHiPriThreadNormalTask = 0x200,
	};
}

// True on the thread that runs the engine loop (the main thread).
bool IsInGameThread();
