/*
 * Runs the library's nodes the way a Blueprint would, through functions assembled as bytecode at
 * run time. The fixture builds a new class with array and delegate members for each test. A test
 * then adds functions to that class, creates an instance, runs a function with ProcessEvent and
 * reads the instance's members back. Predicates are bound by function name, so each has to exist
 * on the class before a delegate that names it is executed.
 */
#include "SortPluginTestTypes.h"

#include "UObject/ScriptBuilder.h"

#include <gtest/gtest.h>

// Blueprint graphs, compiled to bytecode, that call the library's nodes and bind
// Blueprint functions as their predicates.
namespace
{
	using FBuilder = FScriptFunctionBuilder;

	UFunction* Node(const TCHAR* Name)
	{
		return USortPluginBPLibrary::StaticClass()->FindFunctionByName(FName(Name));
	}

	// Properties found in SetUp serve as handles: graphs use them to address a member of the
	// running instance, and the tests use them to reach the same member from C++.
	class BlueprintGraphTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// The classes share one package and need distinct names, so the static counter numbers
			// them: BP_Arrays_1, BP_Arrays_2 and so on. The parent class supplies the IsLess
			// function that the predicates call.
			FScriptClassBuilder ClassBuilder(CreatePackage(TEXT("/Game/SortPluginTests")), *FString::Printf(TEXT("BP_Arrays_%d"), ++ClassCount),
				UPredicateProbe::StaticClass());
			Numbers = ClassBuilder.AddMember<TArray<int32>>(TEXT("Numbers"));
			Sorted = ClassBuilder.AddMember<TArray<int32>>(TEXT("Sorted"));
			Points = ClassBuilder.AddMember<TArray<FVector>>(TEXT("Points"));
			Predicate = ClassBuilder.AddMember<FIntSortDelegate>(TEXT("Predicate"));
			Filter = ClassBuilder.AddMember<FIntFilterDelegate>(TEXT("Filter"));
			// Members are declared before this point; the tests add their functions to the
			// finished class.
			Class = ClassBuilder.Finish();
		}

		UObject* NewInstance(const TArray<int32>& InitialNumbers)
		{
			UObject* Instance = NewObject<UObject>(nullptr, Class);
			// No other object refers to the instance, so rooting keeps garbage collection from
			// taking it. Each test removes it from the root when done.
			Instance->AddToRoot();
			*Numbers->ContainerPtrToValuePtr<TArray<int32>>(Instance) = InitialNumbers;
			return Instance;
		}

		// Returns a reference into the instance itself, so assigning through it changes what the
		// graph sees. T must be the type the member was added with.
		template <typename T>
		static T& Member(UObject* Instance, FProperty* Property) { return *Property->ContainerPtrToValuePtr<T>(Instance); }

		// A Blueprint function "Name(A, B, out Result)" answering A < B through a pure node.
		UFunction* AddBlueprintLess(const TCHAR* Name) const
		{
			// The order and flags of the parameters follow FIntSortDelegate: two constant
			// references, then the output. A function that differs from this shape is not run by
			// the delegate.
			FBuilder Builder(Class, Name);
			FProperty* A = Builder.AddParam<int32>(TEXT("A"), CPF_OutParm | CPF_ReferenceParm | CPF_ConstParm);
			FProperty* B = Builder.AddParam<int32>(TEXT("B"), CPF_OutParm | CPF_ReferenceParm | CPF_ConstParm);
			FProperty* Result = Builder.AddParam<bool>(TEXT("Result"), CPF_OutParm);
			UFunction* IsLess = UPredicateProbe::StaticClass()->FindFunctionByName(FName(TEXT("IsLess")));
			Builder.Let(Result, FBuilder::Call(IsLess, {Builder.Var(A), Builder.Var(B)}));
			return Builder.Finish();
		}

		static inline int32 ClassCount = 0;
		UClass* Class = nullptr;
		FProperty* Numbers = nullptr;
		FProperty* Sorted = nullptr;
		FProperty* Points = nullptr;
		FProperty* Predicate = nullptr;
		FProperty* Filter = nullptr;
	};
}

TEST_F(BlueprintGraphTest, CopyNodesReturnAndRefNodesChangeTheGraphsVariable)
{
	FBuilder Copy(Class, TEXT("SortCopy"));
	// False asks for descending order. The node takes its array by value, so Numbers keeps 3, 1, 2
	// and only Sorted receives the result.
	Copy.Let(FBuilder::Instance(Sorted), FBuilder::Call(Node(TEXT("SortInteger")), {FBuilder::Instance(Numbers), FBuilder::Bool(false)}));
	UFunction* SortCopy = Copy.Finish();

	FBuilder InPlace(Class, TEXT("SortInPlace"));
	// The Ref node returns nothing and is a bare statement; its effect is the change to the
	// instance's own Numbers.
	InPlace.Statement(FBuilder::Call(Node(TEXT("SortIntegerRef")), {FBuilder::Instance(Numbers), FBuilder::Bool(true)}));
	UFunction* SortInPlace = InPlace.Finish();

	UObject* Instance = NewInstance({3, 1, 2});
	Instance->ProcessEvent(SortCopy, nullptr);
	EXPECT_FALSE(FFrame::TakeScriptException());
	EXPECT_EQ(Member<TArray<int32>>(Instance, Sorted), (TArray<int32>{3, 2, 1}));
	EXPECT_EQ(Member<TArray<int32>>(Instance, Numbers), (TArray<int32>{3, 1, 2}));

	Instance->ProcessEvent(SortInPlace, nullptr);
	EXPECT_EQ(Member<TArray<int32>>(Instance, Numbers), (TArray<int32>{1, 2, 3}));
	Instance->RemoveFromRoot();
}

TEST_F(BlueprintGraphTest, BlueprintFunctionsServeAsPredicates)
{
	AddBlueprintLess(TEXT("BlueprintLess"));
	FBuilder Above(Class, TEXT("BlueprintAboveTwo"));
	FProperty* Value = Above.AddParam<int32>(TEXT("Value"), CPF_OutParm | CPF_ReferenceParm | CPF_ConstParm);
	FProperty* Result = Above.AddParam<bool>(TEXT("Result"), CPF_OutParm);
	// With the constant as the first argument, IsLess(2, Value) answers whether Value is above 2.
	Above.Let(Result, FBuilder::Call(UPredicateProbe::StaticClass()->FindFunctionByName(FName(TEXT("IsLess"))), {FBuilder::Int(2), Above.Var(Value)}));
	Above.Finish();

	FBuilder Graph(Class, TEXT("SortAndFilter"));
	// The sort has to run before the filter, which overwrites Numbers. In the other order Sorted
	// would hold only 3, 4, 9.
	Graph.Let(FBuilder::Instance(Sorted), FBuilder::Call(Node(TEXT("PredicateSortInteger")),
		{FBuilder::Instance(Numbers), FBuilder::Instance(Predicate), FBuilder::Bool(false)}));
	Graph.Let(FBuilder::Instance(Numbers), FBuilder::Call(Node(TEXT("PredicateFilterInteger")),
		{FBuilder::Instance(Numbers), FBuilder::Instance(Filter), FBuilder::Bool(false)}));
	UFunction* SortAndFilter = Graph.Finish();

	UObject* Instance = NewInstance({4, 2, 9, 1, 3});
	// Stores the bindings in the instance's members, where the graph reads them as arguments.
	Member<FIntSortDelegate>(Instance, Predicate).BindUFunction(Instance, FName(TEXT("BlueprintLess")));
	Member<FIntFilterDelegate>(Instance, Filter).BindUFunction(Instance, FName(TEXT("BlueprintAboveTwo")));
	Instance->ProcessEvent(SortAndFilter, nullptr);
	EXPECT_FALSE(FFrame::TakeScriptException());
	EXPECT_EQ(Member<TArray<int32>>(Instance, Sorted), (TArray<int32>{1, 2, 3, 4, 9}));
	// Filtering keeps the original order: 4, 9 and 3 stay, 2 and 1 go.
	EXPECT_EQ(Member<TArray<int32>>(Instance, Numbers), (TArray<int32>{4, 9, 3}));

	// The Blueprint predicate under InvertResult, called from C++.
	EXPECT_EQ(USortPluginBPLibrary::PredicateSortInteger({4, 2, 9, 1, 3}, Member<FIntSortDelegate>(Instance, Predicate), true),
		(TArray<int32>{9, 4, 3, 2, 1}));
	Instance->RemoveFromRoot();
}

TEST_F(BlueprintGraphTest, ABlueprintFunctionOfAnotherShapeIsNotRun)
{
	// Result missing: the block for (A, B, Result) would not fit this function.
	FBuilder Wrong(Class, TEXT("TwoInputsOnly"));
	FProperty* A = Wrong.AddParam<int32>(TEXT("A"));
	Wrong.AddParam<int32>(TEXT("B"));
	// Leaves a trace if it ever runs: Sorted would receive A random integers. That it is still
	// empty at the end shows that the function was not entered.
	Wrong.Let(FBuilder::Instance(Sorted), FBuilder::Call(Node(TEXT("RandomInteger")), {Wrong.Var(A), FBuilder::Int(0), FBuilder::Int(1)}));
	Wrong.Finish();

	UObject* Instance = NewInstance({});
	FIntSortDelegate Delegate;
	Delegate.BindUFunction(Instance, FName(TEXT("TwoInputsOnly")));
	// No comparison answers true, so each round of the selection keeps the first element as its
	// pick and swaps it to the end: 1, 2, 3 becomes 3, 2, 1 and then 2, 3, 1.
	EXPECT_EQ(USortPluginBPLibrary::PredicateSortInteger({1, 2, 3}, Delegate, false), (TArray<int32>{2, 3, 1}));
	EXPECT_TRUE(Member<TArray<int32>>(Instance, Sorted).IsEmpty());
	Instance->RemoveFromRoot();
}

TEST_F(BlueprintGraphTest, APredicateRaisingScriptErrorsStillEndsWithAPermutation)
{
	FBuilder Broken(Class, TEXT("BrokenLess"));
	Broken.AddParam<int32>(TEXT("A"), CPF_OutParm | CPF_ReferenceParm | CPF_ConstParm);
	Broken.AddParam<int32>(TEXT("B"), CPF_OutParm | CPF_ReferenceParm | CPF_ConstParm);
	Broken.AddParam<bool>(TEXT("Result"), CPF_OutParm);
	// These raw bytes stand in the body to raise a script error, which is checked after the sort.
	Broken.Statement(FBuilder::Raw({0xFF, 0xFE}));
	Broken.Finish();

	UObject* Instance = NewInstance({});
	FIntSortDelegate Delegate;
	Delegate.BindUFunction(Instance, FName(TEXT("BrokenLess")));
	TArray<int32> Numbers;
	for (int32 Value = 0; Value < 40; ++Value)
	{
		// 17 and 40 share no factor, so each value from 0 to 39 appears once, starting 0, 17, 34,
		// 11.
		Numbers.Add((Value * 17) % 40);
	}
	USortPluginBPLibrary::PredicateSortIntegerRef(Numbers, Delegate, true);
	EXPECT_TRUE(FFrame::TakeScriptException());
	// The order left by the failing predicate is not checked. Sorting again with the plain node
	// must give 0 to 39, which a lost or doubled element would spoil.
	TArray<int32> Restored = USortPluginBPLibrary::SortInteger(Numbers, true);
	for (int32 Value = 0; Value < 40; ++Value)
	{
		ASSERT_EQ(Restored[Value], Value);
	}
	Instance->RemoveFromRoot();
}

TEST_F(BlueprintGraphTest, OutPinsAndPureNodes)
{
	FBuilder Graph(Class, TEXT("FindClosest"));
	// The order of these three parameters sets the indexes 0, 1 and 2 used to read them back
	// below.
	FProperty* Closest = Graph.AddParam<FVector>(TEXT("Closest"), CPF_OutParm);
	FProperty* Distance = Graph.AddParam<float>(TEXT("Distance"), CPF_OutParm);
	FProperty* Index = Graph.AddParam<int32>(TEXT("Index"), CPF_OutParm);
	// Never assigned, so the node measures from the zero vector.
	FProperty* Origin = Graph.AddLocal<FVector>(TEXT("Origin"));
	Graph.Statement(FBuilder::Call(Node(TEXT("ClosestLocation")),
		{FBuilder::Instance(Points), Graph.Var(Origin), Graph.Var(Closest), Graph.Var(Distance), Graph.Var(Index)}));
	Graph.Let(FBuilder::Instance(Sorted), FBuilder::Call(Node(TEXT("RandomInteger")), {FBuilder::Int(4), FBuilder::Int(7), FBuilder::Int(8)}));
	UFunction* FindClosest = Graph.Finish();

	UObject* Instance = NewInstance({});
	Member<TArray<FVector>>(Instance, Points) = {FVector(0.0f, 5.0f, 0.0f), FVector(0.0f, 0.0f, -3.0f), FVector(3.0f, 0.0f, 0.0f)};
	// Holds the function's parameters; the output values are read from it after the call.
	FParmsBlock Parms(FindClosest);
	Instance->ProcessEvent(FindClosest, Parms.GetData());
	EXPECT_FALSE(FFrame::TakeScriptException());

	FVector Found;
	float FoundDistance = 0.0f;
	int32 FoundIndex = 0;
	Parms.GetParam(0, &Found);
	Parms.GetParam(1, &FoundDistance);
	Parms.GetParam(2, &FoundIndex);
	EXPECT_EQ(Found, FVector(0.0f, 0.0f, -3.0f));
	EXPECT_EQ(FoundDistance, 3.0f);
	// The distances are 5, 3 and 3, and the first of the equal ones wins.
	EXPECT_EQ(FoundIndex, 1);

	const TArray<int32>& Random = Member<TArray<int32>>(Instance, Sorted);
	ASSERT_EQ(Random.Num(), 4);
	for (const int32 Value : Random)
	{
		EXPECT_TRUE(Value == 7 || Value == 8);
	}
	Instance->RemoveFromRoot();
}
