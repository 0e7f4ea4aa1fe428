/*
 * Runs an engine loop through PreInit, Init, Tick and Exit and checks what each step does to
 * modules, queued tasks, tickers and garbage. The module manager and the event log outlive a
 * single test, so the fixture resets both before each one and unloads the modules again
 * afterwards. Test modules write start and stop lines to that log, and the tests compare it with
 * the expected load order or its reverse.
 */
#include "EngineLoop.h"
#include "ModuleTestModules.h"

#include "Async/Async.h"
#include "Containers/Ticker.h"
#include "GameFramework/Actor.h"

#include <gtest/gtest.h>

#include <thread>

using namespace ModuleTestModules;

class EngineLoopTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// Unloading comes first because modules that stop here add lines to the log, which the
		// next line then clears.
		FModuleManager::Get().UnloadModulesAtShutdown();
		Events().Empty();
	}
	void TearDown() override { FModuleManager::Get().UnloadModulesAtShutdown(); }

	// Ticks until an exit is requested, at most MaxFrames frames; the frames ticked.
	uint64 TickUntilExitRequested(uint64 MaxFrames = 100)
	{
		// The limit counts from the frame number at entry, so earlier ticks do not use it up. If
		// an exit is already requested, the loop does not run and the result is 0.
		const uint64 Start = EngineLoop.GetFrameCount();
		while (!IsEngineExitRequested() && EngineLoop.GetFrameCount() - Start < MaxFrames)
		{
			EngineLoop.Tick();
		}
		return EngineLoop.GetFrameCount() - Start;
	}

	FEngineLoop EngineLoop;
};

TEST_F(EngineLoopTest, StartUpLoadsEngineModulesThenPhasesInOrder)
{
	ASSERT_EQ(EngineLoop.PreInit(), 0);
	const TArray<FName> Loaded = FModuleManager::Get().GetLoadedModuleNames();
	ASSERT_GE(Loaded.Num(), 3);
	EXPECT_EQ(Loaded[0], FName(TEXT("Core")));
	EXPECT_EQ(Loaded[1], FName(TEXT("CoreUObject")));
	EXPECT_EQ(Loaded[2], FName(TEXT("Engine")));
	EXPECT_NE(AActor::StaticClass()->GetDefaultObject(false), nullptr);

	TArray<FString> Expected;
	for (const FString& Name : PhaseModulesInLoadOrder())
	{
		Expected.Add(TEXT("start ") + Name);
	}
	// The last entry belongs to the module that Init loads. Taking it off leaves what PreInit
	// alone must have started; it is put back after Init.
	const FString PostEngineInitStart = Expected.Pop();
	EXPECT_EQ(Events(), Expected);
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(FName(PostEngineInitModule)));

	EngineLoop.Init();
	Expected.Add(PostEngineInitStart);
	EXPECT_EQ(Events(), Expected);
	// Modules of no phase are not loaded at start-up.
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(FName(OnDemandModule)));
}

TEST_F(EngineLoopTest, ExitShutsModulesDownInReverseAndCollectsGarbage)
{
	ASSERT_EQ(EngineLoop.PreInit(), 0);
	EngineLoop.Init();
	Events().Empty();
	// Nothing but a weak pointer refers to this actor, so the collection during Exit must free it,
	// while the rooted one below must survive.
	TWeakObjectPtr<AActor> Unreferenced = NewObject<AActor>();
	AActor* Rooted = NewObject<AActor>();
	Rooted->AddToRoot();

	EngineLoop.Exit();
	TArray<FString> Expected;
	const TArray<FString> LoadOrder = PhaseModulesInLoadOrder();
	for (int32 Index = LoadOrder.Num() - 1; Index >= 0; --Index)
	{
		Expected.Add(TEXT("stop ") + LoadOrder[Index]);
	}
	EXPECT_EQ(Events(), Expected);
	EXPECT_TRUE(FModuleManager::Get().GetLoadedModuleNames().IsEmpty());
	EXPECT_FALSE(Unreferenced.IsValid());
	EXPECT_TRUE(IsValid(Rooted));
	Rooted->RemoveFromRoot();
}

TEST_F(EngineLoopTest, TickRunsTasksQueuedFromOtherThreadsUntilExitIsRequested)
{
	// A stale request must be gone after start-up, or the tick loop below would stop before its
	// first frame.
	RequestEngineExit(TEXT("left over from an earlier run"));
	ASSERT_EQ(EngineLoop.PreInit(), 0);
	EngineLoop.Init();
	EXPECT_FALSE(IsEngineExitRequested());
	EXPECT_TRUE(GetEngineExitReason().IsEmpty());

	const std::thread::id GameThread = std::this_thread::get_id();
	std::thread::id RanOn;
	std::thread Worker([&RanOn]
	{
		AsyncTask(ENamedThreads::GameThread, [&RanOn]
		{
			RanOn = std::this_thread::get_id();
			RequestEngineExit(TEXT("task done"));
		});
	});
	// After the join the task is certainly queued, so the missing exit request shows that it has
	// not run yet.
	Worker.join();
	EXPECT_FALSE(IsEngineExitRequested());

	EXPECT_EQ(TickUntilExitRequested(), 1u);
	EXPECT_EQ(RanOn, GameThread);
	// A later request does not replace the first reason.
	RequestEngineExit(TEXT("asked again"));
	EXPECT_EQ(GetEngineExitReason(), TEXT("task done"));
	EngineLoop.Exit();
}

TEST_F(EngineLoopTest, TickersGetTheFrameTime)
{
	ASSERT_EQ(EngineLoop.PreInit(), 0);
	EngineLoop.Init();
	EngineLoop.SetFixedDeltaTime(0.25f);
	TArray<float> Deltas;
	FTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([&Deltas](float DeltaSeconds)
	{
		Deltas.Add(DeltaSeconds);
		if (Deltas.Num() == 2)
		{
			RequestEngineExit(TEXT("ticked twice"));
		}
		// Returning true keeps the ticker: the first call sees 1 < 2, the second 2 < 2 and is
		// removed. It must be gone before the test returns, since it holds a reference to the
		// local array.
		return Deltas.Num() < 2;
	}));

	EXPECT_EQ(TickUntilExitRequested(), 2u);
	EXPECT_EQ(Deltas, (TArray<float>{0.25f, 0.25f}));
	EXPECT_EQ(EngineLoop.GetDeltaSeconds(), 0.25f);
	// The ticker asked to be removed after its second call.
	EngineLoop.Tick();
	EXPECT_EQ(Deltas.Num(), 2);
	EngineLoop.Exit();
}
