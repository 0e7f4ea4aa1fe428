#include "Modules/ModuleManager.h"

#include <algorithm>

namespace
{
	template <typename Container>
	auto FindByName(Container& Modules, FName ModuleName)
	{
		return std::find_if(Modules.begin(), Modules.end(), [ModuleName](const auto& Module) { return Module.Name == ModuleName; });
	}
}

FModuleManager& FModuleManager::Get()
{
	// Made on first use, so registrants running before main() find it whatever the
	// order of static initialisation.
	static FModuleManager Manager;
	return Manager;
}

void FModuleManager::RegisterStaticallyLinkedModule(FName ModuleName, FInitializeModuleFunction Initializer, ELoadingPhase::Type Phase)
{
	if (Initializer && !FindRegistered(ModuleName))
	{
		Registered.push_back({ModuleName, Initializer, Phase});
	}
}

const FModuleManager::FRegisteredModule* FModuleManager::FindRegistered(FName ModuleName) const
{
	const auto It = FindByName(Registered, ModuleName);
	return It != Registered.end() ? &*It : nullptr;
}

IModuleInterface* FModuleManager::GetModule(FName ModuleName) const
{
	for (const std::vector<FLoadedModule>* Modules : {&Loaded, &Starting})
	{
		const auto It = FindByName(*Modules, ModuleName);
		if (It != Modules->end())
		{
			return It->Module.get();
		}
	}
	return nullptr;
}

bool FModuleManager::IsModuleLoaded(FName ModuleName) const
{
	return GetModule(ModuleName) != nullptr;
}

IModuleInterface* FModuleManager::LoadModule(FName ModuleName)
{
	if (IModuleInterface* Module = GetModule(ModuleName))
	{
		return Module;
	}
	const FRegisteredModule* Registration = FindRegistered(ModuleName);
	if (!Registration)
	{
		return nullptr;
	}
	TUniquePtr<IModuleInterface> Module = Registration->Initializer();
	IModuleInterface* Raw = Module.get();
	// A module counts as loaded while it starts up, so that modules it loads in turn
	// may ask for it without loading it twice.
	Starting.push_back({ModuleName, std::move(Module)});
	Raw->StartupModule();
	const auto It = FindByName(Starting, ModuleName);
	Loaded.push_back(std::move(*It));
	Starting.erase(It);
	return Raw;
}

IModuleInterface& FModuleManager::LoadModuleChecked(FName ModuleName)
{
	IModuleInterface* Module = LoadModule(ModuleName);
	check(Module);
	return *Module;
}

bool FModuleManager::UnloadModule(FName ModuleName)
{
	const auto It = FindByName(Loaded, ModuleName);
	if (It == Loaded.end())
	{
		return false;
	}
	// Out of the list before it shuts down, so that unloading it again from its own
	// ShutdownModule does nothing.
	FLoadedModule Unloading = std::move(*It);
	Loaded.erase(It);
	Unloading.Module->ShutdownModule();
	return true;
}

void FModuleManager::LoadModulesForPhase(ELoadingPhase::Type Phase)
{
	if (Phase == ELoadingPhase::None)
	{
		return;
	}
	// By index: a module starting up may register or load others.
	for (size_t Index = 0; Index < Registered.size(); ++Index)
	{
		if (Registered[Index].Phase == Phase)
		{
			LoadModule(Registered[Index].Name);
		}
	}
}

void FModuleManager::UnloadModulesAtShutdown()
{
	while (!Loaded.empty())
	{
		UnloadModule(Loaded.back().Name);
	}
}

TArray<FName> FModuleManager::GetLoadedModuleNames() const
{
	TArray<FName> Names;
	for (const FLoadedModule& Module : Loaded)
	{
		Names.Add(Module.Name);
	}
	return Names;
}
