// The engine loop collects garbage while it runs: at the end of a frame, on an interval
// of frame time and once many objects were made, never inside a call.
#include "EngineLoop.h"

#include "GameFramework/Actor.h"
#include "UObject/Registration.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	FEngineLoop* LoopTickedFromInside = nullptr;
}

// A native node that ticks the engine loop while an object it made lives only in its
// local variable, as a node that waits by pumping frames would.
class UEngineLoopGarbageProbe : public UObject
{
	DECLARE_UCLASS(UEngineLoopGarbageProbe, UObject)
public:
	static bool TickWithALocalObject()
	{
		const TWeakObjectPtr<AActor> Local = NewObject<AActor>();
		LoopTickedFromInside->Tick();
		return Local.IsValid();
	}
};

static FPackageRegistrant EngineLoopGarbageRegistrant(TEXT("/Script/EngineLoopGarbageTest"), [](FPackageBuilder& Package)
{
	Package.Class<UEngineLoopGarbageProbe>(TEXT("EngineLoopGarbageProbe"))
		.Function<&UEngineLoopGarbageProbe::TickWithALocalObject>(TEXT("TickWithALocalObject"), {}, FUNC_BlueprintCallable);
});

class EngineLoopGarbageTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_EQ(EngineLoop.PreInit(), 0);
		EngineLoop.Init();
		EngineLoop.SetMaxFrameRate(0.0f);
		EngineLoop.SetFixedDeltaTime(0.25f);
		EngineLoop.SetTimeBetweenGarbageCollections(1.0e9f);
		EngineLoop.SetObjectsBetweenGarbageCollections(1'000'000);
		Rooted = NewObject<AActor>();
		Rooted->AddToRoot();
		// Counting starts afresh for each test.
		CollectGarbage();
	}
	void TearDown() override
	{
		Rooted->RemoveFromRoot();
		EngineLoop.Exit();
	}

	// Unreferenced objects, watched through weak pointers.
	static std::vector<TWeakObjectPtr<AActor>> MakeGarbage(int32 Count)
	{
		std::vector<TWeakObjectPtr<AActor>> Made;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Made.emplace_back(NewObject<AActor>());
		}
		return Made;
	}

	static int32 CountAlive(const std::vector<TWeakObjectPtr<AActor>>& Objects)
	{
		int32 Alive = 0;
		for (const TWeakObjectPtr<AActor>& Object : Objects)
		{
			Alive += Object.IsValid() ? 1 : 0;
		}
		return Alive;
	}

	FEngineLoop EngineLoop;
	AActor* Rooted = nullptr;
};

TEST_F(EngineLoopGarbageTest, AFrameCollectsOnceEnoughObjectsWereMadeSinceTheLastCollection)
{
	EngineLoop.SetObjectsBetweenGarbageCollections(40);
	const std::vector<TWeakObjectPtr<AActor>> First = MakeGarbage(39);
	EngineLoop.Tick();
	EXPECT_EQ(CountAlive(First), 39) << "one object short of the count";

	const std::vector<TWeakObjectPtr<AActor>> Second = MakeGarbage(1);
	EngineLoop.Tick();
	EXPECT_EQ(CountAlive(First) + CountAlive(Second), 0);
	EXPECT_TRUE(IsValid(Rooted));

	// The count starts again after each collection.
	const std::vector<TWeakObjectPtr<AActor>> Third = MakeGarbage(39);
	EngineLoop.Tick();
	EXPECT_EQ(CountAlive(Third), 39);
}

TEST_F(EngineLoopGarbageTest, AFrameCollectsOnceTheIntervalOfFrameTimeHasPassed)
{
	EngineLoop.SetTimeBetweenGarbageCollections(1.0f);
	const std::vector<TWeakObjectPtr<AActor>> Made = MakeGarbage(3);
	for (int Frame = 1; Frame <= 3; ++Frame)
	{
		EngineLoop.Tick();
		EXPECT_EQ(CountAlive(Made), 3) << "after " << Frame << " frames of 0.25 s";
	}
	EngineLoop.Tick();
	EXPECT_EQ(CountAlive(Made), 0);
	EXPECT_TRUE(IsValid(Rooted));

	// The interval starts again after each collection.
	const std::vector<TWeakObjectPtr<AActor>> Later = MakeGarbage(1);
	EngineLoop.Tick();
	EXPECT_EQ(CountAlive(Later), 1);
}

TEST_F(EngineLoopGarbageTest, AFrameTickedFromInsideACallCollectsNothing)
{
	EngineLoop.SetObjectsBetweenGarbageCollections(1);
	LoopTickedFromInside = &EngineLoop;
	UFunction* Probe = UEngineLoopGarbageProbe::StaticClass()->FindFunctionByName(FName(TEXT("TickWithALocalObject")));
	ASSERT_NE(Probe, nullptr);
	struct FParms
	{
		bool ReturnValue = false;
	} Parms;
	UEngineLoopGarbageProbe::StaticClass()->GetDefaultObject()->ProcessEvent(Probe, &Parms);
	LoopTickedFromInside = nullptr;
	EXPECT_TRUE(Parms.ReturnValue) << "the node's own object was collected under it";

	// The next frame, outside any call, collects it.
	const std::vector<TWeakObjectPtr<AActor>> Made = MakeGarbage(1);
	EngineLoop.Tick();
	EXPECT_EQ(CountAlive(Made), 0);
}
