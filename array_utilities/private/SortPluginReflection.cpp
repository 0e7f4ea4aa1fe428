/*
 * Describes the plugin to the engine's reflection by hand: one static object names the package and
 * supplies a callback that fills it in. The callback works in two steps, first the signatures of
 * the predicate delegates, then the library class with one entry per node. It captures nothing, so
 * it depends only on the builder it is given. The static object is constructed during static
 * initialization, in no fixed order relative to statics of other source files, so the callback
 * should not come to rely on those. A node added to the library needs an entry here as well as its
 * C++ function.
 */
#include "SortPluginBPLibrary.h"

#include "UObject/Registration.h"

// Reflection of the module's package: the predicate delegate signatures and the
// library's nodes, each with its parameter names in order.
static FPackageRegistrant SortPluginRegistrant(TEXT("/Script/SortPlugin"), [](FPackageBuilder& Package)
{
	// Seven element types have two delegates each: a Filter one that is asked about a single value
	// and a Sort one that is asked about a pair. The sort delegate of a type serves both its
	// copying node and its Ref node. Integers are spelled Int in the delegate names but Integer in
	// the node names. The signatures matter when a predicate runs, too: ExecutePredicateDelegate
	// compares the bound function with the signature of the delegate type and refuses to run it
	// when that signature is null or its parameters differ. A refused predicate answers false
	// before InvertResult is applied, so a filter then keeps nothing, or everything when inverted.
	Package
		.DelegateSignature<FActorFilterDelegate>()
		.DelegateSignature<FActorSortDelegate>()
		.DelegateSignature<FFloatFilterDelegate>()
		.DelegateSignature<FFloatSortDelegate>()
		.DelegateSignature<FIntFilterDelegate>()
		.DelegateSignature<FIntSortDelegate>()
		.DelegateSignature<FNameFilterDelegate>()
		.DelegateSignature<FNameSortDelegate>()
		.DelegateSignature<FObjectFilterDelegate>()
		.DelegateSignature<FObjectSortDelegate>()
		.DelegateSignature<FStringFilterDelegate>()
		.DelegateSignature<FStringSortDelegate>()
		.DelegateSignature<FVectorFilterDelegate>()
		.DelegateSignature<FVectorSortDelegate>();

	using Library = USortPluginBPLibrary;
	// A callable node that is not pure has execution pins in Blueprint: it runs once when
	// execution reaches it, and later readers of its output see that stored result. The Ref nodes
	// need this, since they change the caller's array and so must happen at a definite point in
	// the graph. The predicate nodes need it as well, because they run Blueprint functions that
	// may have effects of their own. For the remaining nodes it means that a large array is copied
	// or searched once per execution, however many other nodes read the result.
	constexpr EFunctionFlags Callable = FUNC_BlueprintCallable;
	// A pure node has no execution pins and is evaluated again for each node that reads its
	// output. For SplitString that only repeats the work, since the same inputs are split again.
	// For the random nodes it changes the outcome: two nodes wired to one RandomInteger each get a
	// different array, and both evaluations advance the shared generator. A graph that needs the
	// same random values twice has to store them in a variable first. The flag is combined with
	// the callable one because a pure function must still be callable from Blueprint.
	constexpr EFunctionFlags Pure = FUNC_BlueprintCallable | FUNC_BlueprintPure;
	// The template argument supplies the function and its parameter types, while the list supplies
	// only names, matched by position: ClampFloatRef takes Array, Min, Max in C++ and lists them
	// so. Swapping two names would relabel the pins without moving the values. Each Ref node wraps
	// its Array in RefParam, because Unreal treats a plain non-const reference as an output;
	// Closest, Distance and Index are outputs and stay unwrapped. Saved Blueprints find functions
	// and pins by name, so changing a text here breaks graphs that use it. Library functions must
	// not be overloaded, or taking their address becomes ambiguous.
	Package.Class<Library>(TEXT("SortPluginBPLibrary"))
		.Function<&Library::SortActor>(TEXT("SortActor"), {TEXT("Array"), TEXT("Actor"), TEXT("bIsAscending")}, Callable)
		.Function<&Library::SortActorRef>(TEXT("SortActorRef"), {RefParam(TEXT("Array")), TEXT("Actor"), TEXT("bIsAscending")}, Callable)
		.Function<&Library::SortFloat>(TEXT("SortFloat"), {TEXT("Array"), TEXT("bIsAscending")}, Callable)
		.Function<&Library::SortFloatRef>(TEXT("SortFloatRef"), {RefParam(TEXT("Array")), TEXT("bIsAscending")}, Callable)
		.Function<&Library::SortInteger>(TEXT("SortInteger"), {TEXT("Array"), TEXT("bIsAscending")}, Callable)
		.Function<&Library::SortIntegerRef>(TEXT("SortIntegerRef"), {RefParam(TEXT("Array")), TEXT("bIsAscending")}, Callable)
		.Function<&Library::SortName>(TEXT("SortName"), {TEXT("Array"), TEXT("bIsAscending")}, Callable)
		.Function<&Library::SortNameRef>(TEXT("SortNameRef"), {RefParam(TEXT("Array")), TEXT("bIsAscending")}, Callable)
		.Function<&Library::SortString>(TEXT("SortString"), {TEXT("Array"), TEXT("bIsAscending")}, Callable)
		.Function<&Library::SortStringRef>(TEXT("SortStringRef"), {RefParam(TEXT("Array")), TEXT("bIsAscending")}, Callable)
		.Function<&Library::SortVector>(TEXT("SortVector"), {TEXT("Array"), TEXT("Origin"), TEXT("bIsAscending")}, Callable)
		.Function<&Library::SortVectorRef>(TEXT("SortVectorRef"), {RefParam(TEXT("Array")), TEXT("Origin"), TEXT("bIsAscending")}, Callable)

		.Function<&Library::PredicateSortActor>(TEXT("PredicateSortActor"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, Callable)
		.Function<&Library::PredicateSortActorRef>(TEXT("PredicateSortActorRef"), {RefParam(TEXT("Array")), TEXT("PredicateFunction"), TEXT("InvertResult")}, Callable)
		.Function<&Library::PredicateSortFloat>(TEXT("PredicateSortFloat"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, Callable)
		.Function<&Library::PredicateSortFloatRef>(TEXT("PredicateSortFloatRef"), {RefParam(TEXT("Array")), TEXT("PredicateFunction"), TEXT("InvertResult")}, Callable)
		.Function<&Library::PredicateSortInteger>(TEXT("PredicateSortInteger"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, Callable)
		.Function<&Library::PredicateSortIntegerRef>(TEXT("PredicateSortIntegerRef"), {RefParam(TEXT("Array")), TEXT("PredicateFunction"), TEXT("InvertResult")}, Callable)
		.Function<&Library::PredicateSortName>(TEXT("PredicateSortName"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, Callable)
		.Function<&Library::PredicateSortNameRef>(TEXT("PredicateSortNameRef"), {RefParam(TEXT("Array")), TEXT("PredicateFunction"), TEXT("InvertResult")}, Callable)
		.Function<&Library::PredicateSortObject>(TEXT("PredicateSortObject"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, Callable)
		.Function<&Library::PredicateSortObjectRef>(TEXT("PredicateSortObjectRef"), {RefParam(TEXT("Array")), TEXT("PredicateFunction"), TEXT("InvertResult")}, Callable)
		.Function<&Library::PredicateSortString>(TEXT("PredicateSortString"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, Callable)
		.Function<&Library::PredicateSortStringRef>(TEXT("PredicateSortStringRef"), {RefParam(TEXT("Array")), TEXT("PredicateFunction"), TEXT("InvertResult")}, Callable)
		.Function<&Library::PredicateSortVector>(TEXT("PredicateSortVector"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, Callable)
		.Function<&Library::PredicateSortVectorRef>(TEXT("PredicateSortVectorRef"), {RefParam(TEXT("Array")), TEXT("PredicateFunction"), TEXT("InvertResult")}, Callable)

		.Function<&Library::PredicateFilterActor>(TEXT("PredicateFilterActor"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, Callable)
		.Function<&Library::PredicateFilterFloat>(TEXT("PredicateFilterFloat"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, Callable)
		.Function<&Library::PredicateFilterInteger>(TEXT("PredicateFilterInteger"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, Callable)
		.Function<&Library::PredicateFilterName>(TEXT("PredicateFilterName"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, Callable)
		.Function<&Library::PredicateFilterObject>(TEXT("PredicateFilterObject"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, Callable)
		.Function<&Library::PredicateFilterString>(TEXT("PredicateFilterString"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, Callable)
		.Function<&Library::PredicateFilterVector>(TEXT("PredicateFilterVector"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, Callable)

		.Function<&Library::AverageFloat>(TEXT("AverageFloat"), {TEXT("Array")}, Callable)
		.Function<&Library::AverageInteger>(TEXT("AverageInteger"), {TEXT("Array")}, Callable)
		.Function<&Library::MaximumFloatIndex>(TEXT("MaximumFloatIndex"), {TEXT("Array")}, Callable)
		.Function<&Library::MaximumIntegerIndex>(TEXT("MaximumIntegerIndex"), {TEXT("Array")}, Callable)
		.Function<&Library::MinimumFloatIndex>(TEXT("MinimumFloatIndex"), {TEXT("Array")}, Callable)
		.Function<&Library::MinimumIntegerIndex>(TEXT("MinimumIntegerIndex"), {TEXT("Array")}, Callable)
		.Function<&Library::MinMaxFloatNormalization>(TEXT("MinMaxFloatNormalization"), {TEXT("Array"), TEXT("Min"), TEXT("Max")}, Callable)
		.Function<&Library::MinMaxIntegerNormalization>(TEXT("MinMaxIntegerNormalization"), {TEXT("Array"), TEXT("Min"), TEXT("Max")}, Callable)
		.Function<&Library::ClosestActor>(TEXT("ClosestActor"), {TEXT("Array"), TEXT("Origin"), TEXT("Closest"), TEXT("Distance"), TEXT("Index")}, Callable)
		.Function<&Library::FarthestActor>(TEXT("FarthestActor"), {TEXT("Array"), TEXT("Origin"), TEXT("Farthest"), TEXT("Distance"), TEXT("Index")}, Callable)
		.Function<&Library::ClosestLocation>(TEXT("ClosestLocation"), {TEXT("Array"), TEXT("Origin"), TEXT("Closest"), TEXT("Distance"), TEXT("Index")}, Callable)
		.Function<&Library::FarthestLocation>(TEXT("FarthestLocation"), {TEXT("Array"), TEXT("Origin"), TEXT("Farthest"), TEXT("Distance"), TEXT("Index")}, Callable)
		.Function<&Library::FilterMatch>(TEXT("FilterMatch"), {TEXT("Array"), TEXT("Pattern"), TEXT("bFound"), TEXT("Index")}, Callable)
		.Function<&Library::FilterMatches>(TEXT("FilterMatches"), {TEXT("Array"), TEXT("Pattern"), TEXT("bFound"), TEXT("Indexes")}, Callable)

		.Function<&Library::ClampFloat>(TEXT("ClampFloat"), {TEXT("Array"), TEXT("Min"), TEXT("Max")}, Callable)
		.Function<&Library::ClampFloatRef>(TEXT("ClampFloatRef"), {RefParam(TEXT("Array")), TEXT("Min"), TEXT("Max")}, Callable)
		.Function<&Library::ClampInteger>(TEXT("ClampInteger"), {TEXT("Array"), TEXT("Min"), TEXT("Max")}, Callable)
		.Function<&Library::ClampIntegerRef>(TEXT("ClampIntegerRef"), {RefParam(TEXT("Array")), TEXT("Min"), TEXT("Max")}, Callable)
		.Function<&Library::ClampVectorSize>(TEXT("ClampVectorSize"), {TEXT("Array"), TEXT("MinSize"), TEXT("MaxSize"), TEXT("bOnly2D")}, Callable)
		.Function<&Library::ClampVectorSizeRef>(TEXT("ClampVectorSizeRef"), {RefParam(TEXT("Array")), TEXT("MinSize"), TEXT("MaxSize"), TEXT("bOnly2D")}, Callable)

		.Function<&Library::ExtractActor>(TEXT("ExtractActor"), {TEXT("Array"), TEXT("StartIndex"), TEXT("EndIndex")}, Callable)
		.Function<&Library::ExtractFloat>(TEXT("ExtractFloat"), {TEXT("Array"), TEXT("StartIndex"), TEXT("EndIndex")}, Callable)
		.Function<&Library::ExtractInteger>(TEXT("ExtractInteger"), {TEXT("Array"), TEXT("StartIndex"), TEXT("EndIndex")}, Callable)
		.Function<&Library::ExtractName>(TEXT("ExtractName"), {TEXT("Array"), TEXT("StartIndex"), TEXT("EndIndex")}, Callable)
		.Function<&Library::ExtractObject>(TEXT("ExtractObject"), {TEXT("Array"), TEXT("StartIndex"), TEXT("EndIndex")}, Callable)
		.Function<&Library::ExtractString>(TEXT("ExtractString"), {TEXT("Array"), TEXT("StartIndex"), TEXT("EndIndex")}, Callable)
		.Function<&Library::ExtractVector>(TEXT("ExtractVector"), {TEXT("Array"), TEXT("StartIndex"), TEXT("EndIndex")}, Callable)

		.Function<&Library::ReverseActor>(TEXT("ReverseActor"), {TEXT("Array")}, Callable)
		.Function<&Library::ReverseFloat>(TEXT("ReverseFloat"), {TEXT("Array")}, Callable)
		.Function<&Library::ReverseInteger>(TEXT("ReverseInteger"), {TEXT("Array")}, Callable)
		.Function<&Library::ReverseName>(TEXT("ReverseName"), {TEXT("Array")}, Callable)
		.Function<&Library::ReverseObject>(TEXT("ReverseObject"), {TEXT("Array")}, Callable)
		.Function<&Library::ReverseString>(TEXT("ReverseString"), {TEXT("Array")}, Callable)
		.Function<&Library::ReverseVector>(TEXT("ReverseVector"), {TEXT("Array")}, Callable)

		.Function<&Library::RandomFloat>(TEXT("RandomFloat"), {TEXT("Size"), TEXT("MinValue"), TEXT("MaxValue")}, Pure)
		.Function<&Library::RandomInteger>(TEXT("RandomInteger"), {TEXT("Size"), TEXT("MinValue"), TEXT("MaxValue")}, Pure)
		.Function<&Library::RandomVector>(TEXT("RandomVector"), {TEXT("Size"), TEXT("MinValue"), TEXT("MaxValue")}, Pure)
		.Function<&Library::SplitString>(TEXT("SplitString"), {TEXT("String"), TEXT("Separator"), TEXT("SearchCase"), TEXT("RemoveEmptyString")}, Pure)

		.Function<&Library::ToActorSet>(TEXT("ToActorSet"), {TEXT("Array")}, Callable)
		.Function<&Library::ToFloatSet>(TEXT("ToFloatSet"), {TEXT("Array")}, Callable)
		.Function<&Library::ToIntegerSet>(TEXT("ToIntegerSet"), {TEXT("Array")}, Callable)
		.Function<&Library::ToNameSet>(TEXT("ToNameSet"), {TEXT("Array")}, Callable)
		.Function<&Library::ToObjectSet>(TEXT("ToObjectSet"), {TEXT("Array")}, Callable)
		.Function<&Library::ToStringSet>(TEXT("ToStringSet"), {TEXT("Array")}, Callable)
		.Function<&Library::ToVectorSet>(TEXT("ToVectorSet"), {TEXT("Array")}, Callable);
});
