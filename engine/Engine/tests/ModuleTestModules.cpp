/*
 * Defines the recording modules from one table and registers them during static initialisation,
 * before a test can ask for them. Each table row becomes its own module class, whose start-up and
 * shutdown append a line to a shared log. A new row is registered without further code, but one
 * with a phase must also be added to the hand-written load order at the end.
 */
#include "ModuleTestModules.h"

#include <utility>

namespace
{
	struct FTestModuleSpec
	{
		const TCHAR* Name;
		ELoadingPhase::Type Phase;
		// A module this one loads while it starts up.
		const TCHAR* LoadsOnStartup;
	};

	// Registered out of phase order, so only loading by phase puts them in order.
	constexpr FTestModuleSpec TestModules[] = {
		{TEXT("TestPostEngineInit"), ELoadingPhase::PostEngineInit, nullptr},
		{TEXT("TestDefaultA"), ELoadingPhase::Default, nullptr},
		{TEXT("TestPostDefault"), ELoadingPhase::PostDefault, nullptr},
		{TEXT("TestEarliestPossible"), ELoadingPhase::EarliestPossible, nullptr},
		{TEXT("TestPreLoadingScreen"), ELoadingPhase::PreLoadingScreen, nullptr},
		{TEXT("TestDefaultB"), ELoadingPhase::Default, nullptr},
		{TEXT("TestPostSplashScreen"), ELoadingPhase::PostSplashScreen, nullptr},
		{TEXT("TestPreDefault"), ELoadingPhase::PreDefault, nullptr},
		{TEXT("TestPreEarlyLoadingScreen"), ELoadingPhase::PreEarlyLoadingScreen, nullptr},
		{TEXT("TestPostConfigInit"), ELoadingPhase::PostConfigInit, nullptr},
		{TEXT("TestOnDemand"), ELoadingPhase::None, nullptr},
		{TEXT("TestOnDemandDependent"), ELoadingPhase::None, TEXT("TestOnDemandDependency")},
		{TEXT("TestOnDemandDependency"), ELoadingPhase::None, nullptr},
	};

	// The row number is part of the type because a registrant is given just a type, a name and a
	// phase, leaving no other way to tell a module which row it is.
	template <int Index>
	class FRecordingModule final : public IModuleInterface
	{
	public:
		void StartupModule() override
		{
			if (const TCHAR* Dependency = TestModules[Index].LoadsOnStartup)
			{
				// Loading before logging puts the dependency's start line ahead of this module's
				// own.
				FModuleManager::Get().LoadModule(FName(Dependency));
			}
			ModuleTestModules::Events().Add(FString(TEXT("start ")) + TestModules[Index].Name);
		}
		void ShutdownModule() override
		{
			ModuleTestModules::Events().Add(FString(TEXT("stop ")) + TestModules[Index].Name);
		}
	};

	// The comma fold runs left to right, so registration follows the table, which keeps
	// TestDefaultA ahead of TestDefaultB.
	template <int... Index>
	bool RegisterTestModules(std::integer_sequence<int, Index...>)
	{
		(FStaticallyLinkedModuleRegistrant<FRecordingModule<Index>>(TestModules[Index].Name, TestModules[Index].Phase), ...);
		return true;
	}

	[[maybe_unused]] const bool bTestModulesRegistered = RegisterTestModules(std::make_integer_sequence<int, int(UE_ARRAY_COUNT(TestModules))>());
}

namespace ModuleTestModules
{
	TArray<FString>& Events()
	{
		// Built on first use, so the log is ready regardless of the order in which files
		// initialise their statics.
		static TArray<FString> Recorded;
		return Recorded;
	}

	TArray<FString> PhaseModulesInLoadOrder()
	{
		// The PostEngineInit entry must stay last: the engine loop test pops it to get the modules
		// that PreInit starts.
		return {TEXT("TestEarliestPossible"), TEXT("TestPostConfigInit"), TEXT("TestPostSplashScreen"),
			TEXT("TestPreEarlyLoadingScreen"), TEXT("TestPreLoadingScreen"), TEXT("TestPreDefault"),
			TEXT("TestDefaultA"), TEXT("TestDefaultB"), TEXT("TestPostDefault"), TEXT("TestPostEngineInit")};
	}
}
