#pragma once

// Modules linked into the engine tests: one per loading phase, registered out of
// phase order, and a pair loaded only on request, one of which loads the other
// while it starts up. Each records its start-up and shutdown.
#include "Modules/ModuleManager.h"

namespace ModuleTestModules
{
	// "start <Name>" and "stop <Name>", in the order they happened.
	TArray<FString>& Events();

	// The phase modules in the order the engine loop loads them.
	TArray<FString> PhaseModulesInLoadOrder();
	inline const TCHAR* PostEngineInitModule = TEXT("TestPostEngineInit");

	inline const TCHAR* OnDemandModule = TEXT("TestOnDemand");
	// Loads OnDemandDependency from its StartupModule.
	inline const TCHAR* OnDemandDependentModule = TEXT("TestOnDemandDependent");
	inline const TCHAR* OnDemandDependency = TEXT("TestOnDemandDependency");
}
