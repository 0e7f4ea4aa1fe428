/*
 * Tests the module manager directly, without an engine loop: loading by name, by phase and from
 * another module's start-up, then unloading singly or all together. The expected order is read
 * from the log that the test modules write and from the manager's list of loaded names. The
 * fixture unloads whatever is left before it clears the log, since stopping modules write to it
 * too.
 */
#include "ModuleTestModules.h"

#include "Async/Async.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

using namespace ModuleTestModules;

namespace
{
	int32 CountLiveObjects()
	{
		int32 Count = 0;
		ForEachObjectOfClass(nullptr, [&Count](UObject*) { ++Count; });
		return Count;
	}
}

class ModuleManagerTest : public testing::Test
{
protected:
	void SetUp() override
	{
		FModuleManager::Get().UnloadModulesAtShutdown();
		Events().Empty();
	}
	void TearDown() override { FModuleManager::Get().UnloadModulesAtShutdown(); }

	FModuleManager& Manager = FModuleManager::Get();
};

TEST_F(ModuleManagerTest, LoadsByNameOnceAndUnloads)
{
	EXPECT_FALSE(Manager.IsModuleLoaded(FName(OnDemandModule)));
	IModuleInterface* Module = Manager.LoadModule(FName(OnDemandModule));
	ASSERT_NE(Module, nullptr);
	// The name differs only in case, and FName compares without case, so this must find the loaded
	// instance and not start a second one.
	EXPECT_EQ(Manager.LoadModule(FName(TEXT("testondemand"))), Module);
	EXPECT_EQ(Manager.GetModule(FName(OnDemandModule)), Module);
	EXPECT_EQ(Events(), (TArray<FString>{TEXT("start TestOnDemand")}));

	EXPECT_TRUE(Manager.UnloadModule(FName(OnDemandModule)));
	EXPECT_FALSE(Manager.IsModuleLoaded(FName(OnDemandModule)));
	// Unloading again reports false and must not add a second stop line.
	EXPECT_FALSE(Manager.UnloadModule(FName(OnDemandModule)));
	EXPECT_EQ(Events(), (TArray<FString>{TEXT("start TestOnDemand"), TEXT("stop TestOnDemand")}));
}

TEST_F(ModuleManagerTest, UnknownModuleIsNotLoaded)
{
	EXPECT_EQ(Manager.LoadModule(FName(TEXT("NoSuchModule"))), nullptr);
	EXPECT_FALSE(Manager.IsModuleLoaded(FName(TEXT("NoSuchModule"))));
	EXPECT_EQ(Manager.GetModule(FName(TEXT("NoSuchModule"))), nullptr);
	EXPECT_FALSE(Manager.UnloadModule(FName(TEXT("NoSuchModule"))));
}

TEST_F(ModuleManagerTest, ModuleLoadedDuringStartupComesFirstAndShutsDownLast)
{
	ASSERT_NE(Manager.LoadModule(FName(OnDemandDependentModule)), nullptr);
	EXPECT_TRUE(Manager.IsModuleLoaded(FName(OnDemandDependency)));
	// The dependency comes first although the other module was requested, because it finishes
	// starting inside that module's StartupModule. Stopping in reverse keeps it available until
	// its user has stopped.
	EXPECT_EQ(Manager.GetLoadedModuleNames(), (TArray<FName>{FName(OnDemandDependency), FName(OnDemandDependentModule)}));

	Manager.UnloadModulesAtShutdown();
	EXPECT_EQ(Events(), (TArray<FString>{TEXT("start TestOnDemandDependency"), TEXT("start TestOnDemandDependent"),
		TEXT("stop TestOnDemandDependent"), TEXT("stop TestOnDemandDependency")}));
	EXPECT_TRUE(Manager.GetLoadedModuleNames().IsEmpty());
}

TEST_F(ModuleManagerTest, PhasesLoadOnlyTheirOwnModules)
{
	Manager.LoadModulesForPhase(ELoadingPhase::Default);
	// Within one phase the order is that of registration, where TestDefaultA precedes
	// TestDefaultB.
	EXPECT_EQ(Events(), (TArray<FString>{TEXT("start TestDefaultA"), TEXT("start TestDefaultB")}));
	// Modules of no phase wait until asked for by name.
	Manager.LoadModulesForPhase(ELoadingPhase::None);
	EXPECT_FALSE(Manager.IsModuleLoaded(FName(OnDemandModule)));
}

TEST_F(ModuleManagerTest, DefaultModuleImplementationRunsNoCode)
{
	// Counting before the load and again after the unload shows whether the pair left any object
	// behind.
	const int32 ObjectsBefore = CountLiveObjects();
	IModuleInterface* Engine = Manager.LoadModule(FName(TEXT("Engine")));
	ASSERT_NE(Engine, nullptr);
	EXPECT_NE(dynamic_cast<FDefaultModuleImpl*>(Engine), nullptr);
	EXPECT_TRUE(Manager.UnloadModule(FName(TEXT("Engine"))));
	EXPECT_EQ(CountLiveObjects(), ObjectsBefore);
	// A result of 0 means that loading and unloading queued no work for the game thread.
	EXPECT_EQ(FGameThread::ProcessQueuedTasks(), 0);
}
