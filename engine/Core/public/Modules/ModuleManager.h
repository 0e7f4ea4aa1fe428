#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

#include <vector>

// When during start-up a module is loaded, in the order the engine loop runs them.
// The engine reads each plug-in module's phase from its descriptor; modules linked
// into this executable state it when they register.
namespace ELoadingPhase
{
	enum Type : uint8
	{
		EarliestPossible,
		PostConfigInit,
		PostSplashScreen,
		PreEarlyLoadingScreen,
		PreLoadingScreen,
		PreDefault,
		Default,
		PostDefault,
		PostEngineInit,
		// Never loaded by phase; only when a module or the game asks for it by name.
		None,
	};
}

using FInitializeModuleFunction = TUniquePtr<IModuleInterface> (*)();

// The modules of the executable: registered before main() by their static
// registrants, loaded by name or by phase, unloaded at shutdown. Game thread only.
class FModuleManager
{
public:
	static FModuleManager& Get();

	// A second registration under a name already taken is ignored.
	void RegisterStaticallyLinkedModule(FName ModuleName, FInitializeModuleFunction Initializer, ELoadingPhase::Type Phase);

	// Loads the module if it is not loaded yet; null when no module of that name is
	// registered. A module that loads others while starting up is the later one of
	// the two in the load order, so it is shut down first.
	IModuleInterface* LoadModule(FName ModuleName);
	IModuleInterface& LoadModuleChecked(FName ModuleName);
	template <typename ModuleType>
	static ModuleType& LoadModuleChecked(FName ModuleName) { return static_cast<ModuleType&>(Get().LoadModuleChecked(ModuleName)); }

	bool IsModuleLoaded(FName ModuleName) const;
	IModuleInterface* GetModule(FName ModuleName) const;
	template <typename ModuleType>
	static ModuleType& GetModuleChecked(FName ModuleName)
	{
		IModuleInterface* Module = Get().GetModule(ModuleName);
		check(Module);
		return static_cast<ModuleType&>(*Module);
	}

	// Shuts the module down and destroys it; false when it was not loaded.
	bool UnloadModule(FName ModuleName);

	// Loads every registered module of the phase, in registration order; the None
	// phase loads nothing.
	void LoadModulesForPhase(ELoadingPhase::Type Phase);
	// Shuts every loaded module down, the last loaded first.
	void UnloadModulesAtShutdown();

	int32 GetModuleCount() const { return int32(Registered.size()); }
	// The loaded modules in load order.
	TArray<FName> GetLoadedModuleNames() const;

private:
	struct FRegisteredModule
	{
		FName Name;
		FInitializeModuleFunction Initializer;
		ELoadingPhase::Type Phase;
	};
	struct FLoadedModule
	{
		FName Name;
		TUniquePtr<IModuleInterface> Module;
	};

	const FRegisteredModule* FindRegistered(FName ModuleName) const;
	// Modules that finished starting up, in load order.
	std::vector<FLoadedModule> Loaded;
	// Modules whose StartupModule is running; they count as loaded.
	std::vector<FLoadedModule> Starting;
	std::vector<FRegisteredModule> Registered;
};

// Adds a module linked into the executable to the module manager before main().
template <typename ModuleClass>
class FStaticallyLinkedModuleRegistrant
{
public:
	explicit FStaticallyLinkedModuleRegistrant(const TCHAR* ModuleName, ELoadingPhase::Type Phase = ELoadingPhase::Default)
	{
		FModuleManager::Get().RegisterStaticallyLinkedModule(FName(ModuleName),
			[]() -> TUniquePtr<IModuleInterface> { return MakeUnique<ModuleClass>(); }, Phase);
	}
};

// Registers the module ModuleName, implemented by ModuleImplClass, loaded in the
// Default phase (or the phase given).
#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName) \
	static FStaticallyLinkedModuleRegistrant<ModuleImplClass> ModuleRegistrant##ModuleName(TEXT(#ModuleName));
#define IMPLEMENT_MODULE_LOADING_PHASE(ModuleImplClass, ModuleName, LoadingPhase) \
	static FStaticallyLinkedModuleRegistrant<ModuleImplClass> ModuleRegistrant##ModuleName(TEXT(#ModuleName), LoadingPhase);
