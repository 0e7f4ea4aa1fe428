/*
 * Checks where actors stand, how far apart they are, how long their root components live and how
 * the classes appear to reflection. The tests get their placed actors from one helper, which gives
 * each a root component before setting its location, because an actor without a root refuses to
 * move. The lifetime test is the one that collects garbage, so it roots its actor first. The last
 * test reaches the native distance function twice more, through a parameter block passed to
 * ProcessEvent and through a script function built at run time.
 */
#include "GameFramework/Actor.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "UObject/DynamicDelegates.h"
#include "UObject/ScriptBuilder.h"

#include <gtest/gtest.h>

namespace
{
	// An actor standing at Location, as one placed in a level would.
	AActor* SpawnActorAt(const FVector& Location)
	{
		AActor* Actor = NewObject<AActor>();
		// The root must be in place before the next line: on an actor without one,
		// SetActorLocation returns false and the location stays zero.
		Actor->SetRootComponent(NewObject<USceneComponent>(Actor));
		Actor->SetActorLocation(Location);
		return Actor;
	}

	UFunction* GetDistanceToFunction()
	{
		return AActor::StaticClass()->FindFunctionByName(FName(TEXT("GetDistanceTo")));
	}
}

TEST(ActorTest, DistanceIsBetweenTheLocations)
{
	AActor* Origin = SpawnActorAt(FVector(1.0f, 2.0f, 3.0f));
	struct FCase
	{
		FVector Location;
		float Distance;
	};
	// Offsets from (1, 2, 3) are chosen to give whole lengths, so exact comparison works. (4, 6,
	// 3) differs by (3, 4, 0), which is 5 long; (-2, -2, 15) differs by (-3, -4, 12), and 9 + 16 +
	// 144 = 169 gives 13.
	const FCase Cases[] = {
		{FVector(1.0f, 2.0f, 3.0f), 0.0f},
		{FVector(4.0f, 6.0f, 3.0f), 5.0f},
		{FVector(-2.0f, -2.0f, 15.0f), 13.0f},
	};
	for (const FCase& Case : Cases)
	{
		AActor* Other = SpawnActorAt(Case.Location);
		EXPECT_EQ(Origin->GetDistanceTo(Other), Case.Distance);
		EXPECT_EQ(Other->GetDistanceTo(Origin), Case.Distance);
		EXPECT_EQ(Origin->GetDistanceTo(Other), FVector::Dist(Origin->GetActorLocation(), Other->GetActorLocation()));
	}
	// A null actor yields 0, the same answer as an actor at the same spot, so callers cannot tell
	// the two apart by the result.
	EXPECT_EQ(Origin->GetDistanceTo(nullptr), 0.0f);
}

TEST(ActorTest, ActorWithoutRootComponentStandsAtOriginAndCannotMove)
{
	AActor* Rootless = NewObject<AActor>();
	EXPECT_FALSE(Rootless->SetActorLocation(FVector(5.0f, 0.0f, 0.0f)));
	EXPECT_EQ(Rootless->GetActorLocation(), FVector::ZeroVector);
	// The rootless actor counts as standing at (0, 0, 0), so the distance from (3, 4, 0) is 5.
	EXPECT_EQ(SpawnActorAt(FVector(3.0f, 4.0f, 0.0f))->GetDistanceTo(Rootless), 5.0f);
}

TEST(ActorTest, RootComponentLivesAsLongAsItsActor)
{
	AActor* Actor = SpawnActorAt(FVector(1.0f, 0.0f, 0.0f));
	Actor->AddToRoot();
	// A weak pointer does not keep the component alive, so its survival below must come from the
	// rooted actor's own reference to it.
	TWeakObjectPtr<USceneComponent> Component = Actor->GetRootComponent();
	CollectGarbage();
	ASSERT_TRUE(Component.IsValid());
	EXPECT_EQ(Actor->GetActorLocation(), FVector(1.0f, 0.0f, 0.0f));

	TWeakObjectPtr<AActor> WeakActor = Actor;
	Actor->RemoveFromRoot();
	CollectGarbage();
	// Once collected, the actor must not be touched through the raw pointer, so both checks go
	// through weak pointers.
	EXPECT_FALSE(WeakActor.IsValid());
	EXPECT_FALSE(Component.IsValid());
}

TEST(ActorTest, ClassesAreRegisteredInTheEnginePackage)
{
	UClass* Library = UBlueprintFunctionLibrary::StaticClass();
	ASSERT_NE(Library, nullptr);
	EXPECT_EQ(Library->GetPathName(), TEXT("/Script/Engine.BlueprintFunctionLibrary"));
	EXPECT_TRUE(Library->HasAnyClassFlags(CLASS_Abstract));
	EXPECT_EQ(Library->GetSuperClass(), UObject::StaticClass());

	UClass* Actor = AActor::StaticClass();
	ASSERT_NE(Actor, nullptr);
	EXPECT_EQ(Actor->GetPathName(), TEXT("/Script/Engine.Actor"));
	EXPECT_EQ(FindClassByName(TEXT("Actor")), Actor);
	// Passing false asks for the default object without creating it, so a non-null result means
	// registration already made it.
	EXPECT_NE(Actor->GetDefaultObject(false), nullptr);
	auto* Root = CastField<FObjectProperty>(Actor->FindPropertyByName(FName(TEXT("RootComponent"))));
	ASSERT_NE(Root, nullptr);
	EXPECT_EQ(Root->PropertyClass, USceneComponent::StaticClass());

	UFunction* Distance = GetDistanceToFunction();
	ASSERT_NE(Distance, nullptr);
	EXPECT_TRUE(Distance->HasAllFunctionFlags(FUNC_Native | FUNC_Final | FUNC_Public | FUNC_Const | FUNC_BlueprintPure));
	EXPECT_FALSE(Distance->HasAnyFunctionFlags(FUNC_Static));
	FProperty* Other = Distance->FindPropertyByName(FName(TEXT("OtherActor")));
	ASSERT_NE(CastField<FObjectProperty>(Other), nullptr);
	// Comparing the whole masked set also proves that the parameter is neither an output nor the
	// return value.
	EXPECT_EQ(Other->PropertyFlags & CPF_ParmFlags, CPF_Parm | CPF_ConstParm);
	EXPECT_NE(CastField<FFloatProperty>(Distance->GetReturnProperty()), nullptr);
}

TEST(ActorTest, BlueprintsMeasureDistanceThroughReflection)
{
	AActor* A = SpawnActorAt(FVector(0.0f, 0.0f, 1.0f));
	AActor* B = SpawnActorAt(FVector(0.0f, 3.0f, 5.0f));

	FParmsBlock Parms(GetDistanceToFunction());
	const AActor* Argument = B;
	// Parameter 0 is OtherActor and 1 is the return value. SetParam takes the address of the
	// value, which here is itself a pointer.
	Parms.SetParam(0, &Argument);
	A->ProcessEvent(GetDistanceToFunction(), Parms.GetData());
	// No distance is negative, so -1 would reveal a result that was never written.
	float Distance = -1.0f;
	Parms.GetParam(1, &Distance);
	EXPECT_EQ(Distance, 5.0f);

	// A Blueprint function: Result = A.GetDistanceTo(B); Missing = A.GetDistanceTo(None).
	FScriptClassBuilder ClassBuilder(CreatePackage(TEXT("/Game/Tests")), TEXT("BP_DistanceProbe"), UObject::StaticClass());
	UClass* ProbeClass = ClassBuilder.Finish();
	FScriptFunctionBuilder Builder(ProbeClass, TEXT("Measure"));
	FProperty* Result = Builder.AddParam<float>(TEXT("Result"), CPF_OutParm);
	FProperty* Missing = Builder.AddParam<float>(TEXT("Missing"), CPF_OutParm);
	Builder.Let(Result, FScriptFunctionBuilder::CallOn(FScriptFunctionBuilder::Object(A), GetDistanceToFunction(), {FScriptFunctionBuilder::Object(B)}));
	Builder.Let(Missing, FScriptFunctionBuilder::CallOn(FScriptFunctionBuilder::Object(A), GetDistanceToFunction(), {FScriptFunctionBuilder::NoObject()}));
	UFunction* Measure = Builder.Finish();

	UObject* Probe = NewObject<UObject>(nullptr, ProbeClass);
	FParmsBlock ProbeParms(Measure);
	const float Unset = -1.0f;
	// Index 1 is Missing, the second parameter added. Presetting it to -1 proves that the 0
	// expected below was written by the script and was not just the block's initial content.
	ProbeParms.SetParam(1, &Unset);
	Probe->ProcessEvent(Measure, ProbeParms.GetData());
	EXPECT_FALSE(FFrame::TakeScriptException());
	float Measured = -1.0f;
	float MeasuredMissing = -1.0f;
	ProbeParms.GetParam(0, &Measured);
	ProbeParms.GetParam(1, &MeasuredMissing);
	EXPECT_EQ(Measured, 5.0f);
	EXPECT_EQ(MeasuredMissing, 0.0f);
}
