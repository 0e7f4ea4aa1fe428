/*
 * Pins down what Blueprint content relies on, read through reflection: the names, parameters and
 * flags of the library's functions and the signatures of its delegates. One table lists the
 * expected nodes and drives two of the tests, each looking a node up by name and comparing what it
 * finds. The delegate test builds its own table and also compares the reflected parameter offsets
 * with the C++ structures that the predicates fill. Adding, renaming or reordering anything on
 * this surface means changing the matching table too.
 */
#include "SortDelegatePredicate.h"
#include "SortPluginBPLibrary.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace
{
	// Expected shape of one node. Params leaves out the return value, which bReturnsValue stands
	// for, because reflection lists it as one more parameter named ReturnValue.
	struct FNodeShape
	{
		std::u16string Name;
		std::vector<std::u16string> Params;
		bool bReturnsValue;
	};

	// Every node with its parameters in order, as Blueprint content names them.
	const FNodeShape AllNodes[] = {
		{u"SortActor", {u"Array", u"Actor", u"bIsAscending"}, true},
		{u"SortActorRef", {u"Array", u"Actor", u"bIsAscending"}, false},
		{u"SortFloat", {u"Array", u"bIsAscending"}, true},
		{u"SortFloatRef", {u"Array", u"bIsAscending"}, false},
		{u"SortInteger", {u"Array", u"bIsAscending"}, true},
		{u"SortIntegerRef", {u"Array", u"bIsAscending"}, false},
		{u"SortName", {u"Array", u"bIsAscending"}, true},
		{u"SortNameRef", {u"Array", u"bIsAscending"}, false},
		{u"SortString", {u"Array", u"bIsAscending"}, true},
		{u"SortStringRef", {u"Array", u"bIsAscending"}, false},
		{u"SortVector", {u"Array", u"Origin", u"bIsAscending"}, true},
		{u"SortVectorRef", {u"Array", u"Origin", u"bIsAscending"}, false},
		{u"PredicateSortActor", {u"Array", u"PredicateFunction", u"InvertResult"}, true},
		{u"PredicateSortActorRef", {u"Array", u"PredicateFunction", u"InvertResult"}, false},
		{u"PredicateSortFloat", {u"Array", u"PredicateFunction", u"InvertResult"}, true},
		{u"PredicateSortFloatRef", {u"Array", u"PredicateFunction", u"InvertResult"}, false},
		{u"PredicateSortInteger", {u"Array", u"PredicateFunction", u"InvertResult"}, true},
		{u"PredicateSortIntegerRef", {u"Array", u"PredicateFunction", u"InvertResult"}, false},
		{u"PredicateSortName", {u"Array", u"PredicateFunction", u"InvertResult"}, true},
		{u"PredicateSortNameRef", {u"Array", u"PredicateFunction", u"InvertResult"}, false},
		{u"PredicateSortObject", {u"Array", u"PredicateFunction", u"InvertResult"}, true},
		{u"PredicateSortObjectRef", {u"Array", u"PredicateFunction", u"InvertResult"}, false},
		{u"PredicateSortString", {u"Array", u"PredicateFunction", u"InvertResult"}, true},
		{u"PredicateSortStringRef", {u"Array", u"PredicateFunction", u"InvertResult"}, false},
		{u"PredicateSortVector", {u"Array", u"PredicateFunction", u"InvertResult"}, true},
		{u"PredicateSortVectorRef", {u"Array", u"PredicateFunction", u"InvertResult"}, false},
		{u"PredicateFilterActor", {u"Array", u"PredicateFunction", u"InvertResult"}, true},
		{u"PredicateFilterFloat", {u"Array", u"PredicateFunction", u"InvertResult"}, true},
		{u"PredicateFilterInteger", {u"Array", u"PredicateFunction", u"InvertResult"}, true},
		{u"PredicateFilterName", {u"Array", u"PredicateFunction", u"InvertResult"}, true},
		{u"PredicateFilterObject", {u"Array", u"PredicateFunction", u"InvertResult"}, true},
		{u"PredicateFilterString", {u"Array", u"PredicateFunction", u"InvertResult"}, true},
		{u"PredicateFilterVector", {u"Array", u"PredicateFunction", u"InvertResult"}, true},
		{u"AverageFloat", {u"Array"}, true},
		{u"AverageInteger", {u"Array"}, true},
		{u"MaximumFloatIndex", {u"Array"}, true},
		{u"MaximumIntegerIndex", {u"Array"}, true},
		{u"MinimumFloatIndex", {u"Array"}, true},
		{u"MinimumIntegerIndex", {u"Array"}, true},
		{u"MinMaxFloatNormalization", {u"Array", u"Min", u"Max"}, true},
		{u"MinMaxIntegerNormalization", {u"Array", u"Min", u"Max"}, true},
		{u"ClosestActor", {u"Array", u"Origin", u"Closest", u"Distance", u"Index"}, false},
		{u"FarthestActor", {u"Array", u"Origin", u"Farthest", u"Distance", u"Index"}, false},
		{u"ClosestLocation", {u"Array", u"Origin", u"Closest", u"Distance", u"Index"}, false},
		{u"FarthestLocation", {u"Array", u"Origin", u"Farthest", u"Distance", u"Index"}, false},
		{u"FilterMatch", {u"Array", u"Pattern", u"bFound", u"Index"}, true},
		{u"FilterMatches", {u"Array", u"Pattern", u"bFound", u"Indexes"}, true},
		{u"ClampFloat", {u"Array", u"Min", u"Max"}, true},
		{u"ClampFloatRef", {u"Array", u"Min", u"Max"}, false},
		{u"ClampInteger", {u"Array", u"Min", u"Max"}, true},
		{u"ClampIntegerRef", {u"Array", u"Min", u"Max"}, false},
		{u"ClampVectorSize", {u"Array", u"MinSize", u"MaxSize", u"bOnly2D"}, true},
		{u"ClampVectorSizeRef", {u"Array", u"MinSize", u"MaxSize", u"bOnly2D"}, false},
		{u"ExtractActor", {u"Array", u"StartIndex", u"EndIndex"}, true},
		{u"ExtractFloat", {u"Array", u"StartIndex", u"EndIndex"}, true},
		{u"ExtractInteger", {u"Array", u"StartIndex", u"EndIndex"}, true},
		{u"ExtractName", {u"Array", u"StartIndex", u"EndIndex"}, true},
		{u"ExtractObject", {u"Array", u"StartIndex", u"EndIndex"}, true},
		{u"ExtractString", {u"Array", u"StartIndex", u"EndIndex"}, true},
		{u"ExtractVector", {u"Array", u"StartIndex", u"EndIndex"}, true},
		{u"ReverseActor", {u"Array"}, true},
		{u"ReverseFloat", {u"Array"}, true},
		{u"ReverseInteger", {u"Array"}, true},
		{u"ReverseName", {u"Array"}, true},
		{u"ReverseObject", {u"Array"}, true},
		{u"ReverseString", {u"Array"}, true},
		{u"ReverseVector", {u"Array"}, true},
		{u"RandomFloat", {u"Size", u"MinValue", u"MaxValue"}, true},
		{u"RandomInteger", {u"Size", u"MinValue", u"MaxValue"}, true},
		{u"RandomVector", {u"Size", u"MinValue", u"MaxValue"}, true},
		{u"SplitString", {u"String", u"Separator", u"SearchCase", u"RemoveEmptyString"}, true},
		{u"ToActorSet", {u"Array"}, true},
		{u"ToFloatSet", {u"Array"}, true},
		{u"ToIntegerSet", {u"Array"}, true},
		{u"ToNameSet", {u"Array"}, true},
		{u"ToObjectSet", {u"Array"}, true},
		{u"ToStringSet", {u"Array"}, true},
		{u"ToVectorSet", {u"Array"}, true},
	};

	// The false argument keeps the search to the library class itself, so a function inherited
	// from a parent class does not count as a node.
	UFunction* FindNode(const std::u16string& Name)
	{
		return USortPluginBPLibrary::StaticClass()->FindFunctionByName(FName(Name.c_str()), false);
	}

	// A function's parameters come before its local variables in the property list, so the loop
	// can stop at the first property without the parameter flag. The return value carries that
	// flag and is listed too.
	std::vector<std::u16string> ParameterNames(const UFunction* Function)
	{
		std::vector<std::u16string> Names;
		for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
		{
			Names.emplace_back(*It->GetName());
		}
		return Names;
	}

	// Compares only the flags that describe how a parameter is passed; other bits, such as those
	// that follow from its type, are masked away. A missing parameter gives all bits set, which
	// equals none of the expected combinations, so the test reports a mismatch instead of reading
	// through null.
	EPropertyFlags ParamFlags(const UFunction* Function, const TCHAR* Name)
	{
		const FProperty* Property = Function->FindPropertyByName(FName(Name));
		return Property ? Property->PropertyFlags & CPF_ParmFlags : ~EPropertyFlags(0);
	}

	// Node and parameter names are ASCII.
	std::string Narrow(std::u16string_view Text)
	{
		return std::string(Text.begin(), Text.end());
	}

	// The four nodes that take no array are the pure ones. A new pure node has to be added here as
	// well as to the table.
	bool IsPure(const std::u16string& Name)
	{
		return Name == u"RandomFloat" || Name == u"RandomInteger" || Name == u"RandomVector" || Name == u"SplitString";
	}
}

TEST(BlueprintSurfaceTest, LibraryIsAFunctionLibraryInItsPackage)
{
	UClass* Library = USortPluginBPLibrary::StaticClass();
	ASSERT_NE(Library, nullptr);
	EXPECT_TRUE(Library->IsChildOf(UBlueprintFunctionLibrary::StaticClass()));
	// Reflection drops the U prefix of the C++ class name and puts the class in the package of its
	// module. Saved Blueprints refer to the library by this path, so renaming the class or module
	// would break them.
	EXPECT_EQ(Library->GetPathName(), FString(TEXT("/Script/SortPlugin.SortPluginBPLibrary")));
	// Matches the number of rows in the table. The lookup by name finds a missing node, while this
	// count finds an extra one that nobody listed.
	EXPECT_EQ(Library->GetOwnFunctions().Num(), 78);
}

TEST(BlueprintSurfaceTest, EveryNodeHasItsNameParametersAndFlags)
{
	for (const FNodeShape& Shape : AllNodes)
	{
		SCOPED_TRACE(Narrow(Shape.Name));
		const UFunction* Node = FindNode(Shape.Name);
		// Ends the test at the first missing node, since the checks below read through the
		// pointer.
		ASSERT_NE(Node, nullptr);
		std::vector<std::u16string> Expected = Shape.Params;
		if (Shape.bReturnsValue)
		{
			// The return value comes last in the property order, so it is appended after the
			// declared parameters.
			Expected.push_back(u"ReturnValue");
		}
		EXPECT_EQ(ParameterNames(Node), Expected);
		EXPECT_TRUE(Node->HasAllFunctionFlags(FUNC_Static | FUNC_Final | FUNC_Native | FUNC_Public | FUNC_BlueprintCallable));
		// Works in both directions: a pure node that lost its flag fails, and so does an ordinary
		// node that gained it.
		EXPECT_EQ(Node->HasAnyFunctionFlags(FUNC_BlueprintPure), IsPure(Shape.Name));
	}
}

TEST(BlueprintSurfaceTest, ArraysPassByValueByReferenceOrAsConstantReference)
{
	// The three ways an array can reach a node. Reflection marks a reference as an output
	// parameter with an additional reference flag, and a constant reference adds the constant flag
	// to those two.
	constexpr EPropertyFlags ByValue = CPF_Parm;
	constexpr EPropertyFlags ByReference = CPF_Parm | CPF_OutParm | CPF_ReferenceParm;
	constexpr EPropertyFlags ByConstReference = CPF_Parm | CPF_OutParm | CPF_ReferenceParm | CPF_ConstParm;
	for (const FNodeShape& Shape : AllNodes)
	{
		// Skips the random nodes and SplitString, whose first parameter is not an array.
		if (Shape.Params.front() != u"Array")
		{
			continue;
		}
		SCOPED_TRACE(Narrow(Shape.Name));
		// The name decides what is expected. PredicateFilter nodes match none of these prefixes,
		// so they count as only reading their array.
		const bool bChangesArray = Shape.Name.starts_with(u"Sort") || Shape.Name.starts_with(u"PredicateSort") || Shape.Name.starts_with(u"Clamp");
		const bool bRef = Shape.Name.ends_with(u"Ref");
		// For example, SortFloat works on its own copy and takes the array by value, SortFloatRef
		// changes the caller's array by reference, and ReverseFloat only reads it through a
		// constant reference.
		const EPropertyFlags Expected = !bChangesArray ? ByConstReference : bRef ? ByReference : ByValue;
		EXPECT_EQ(ParamFlags(FindNode(Shape.Name), TEXT("Array")), Expected);
	}

	EXPECT_EQ(ParamFlags(FindNode(u"SortActor"), TEXT("Actor")), ByConstReference);
	EXPECT_EQ(ParamFlags(FindNode(u"ClosestActor"), TEXT("Origin")), ByConstReference);
	// A pure output has no reference flag, which sets it apart from the arrays that the Ref nodes
	// read and change.
	EXPECT_EQ(ParamFlags(FindNode(u"ClosestActor"), TEXT("Closest")), CPF_Parm | CPF_OutParm);
	// Unlike the actor in ClosestActor, the location is passed by value.
	EXPECT_EQ(ParamFlags(FindNode(u"ClosestLocation"), TEXT("Origin")), ByValue);
	EXPECT_EQ(ParamFlags(FindNode(u"FilterMatches"), TEXT("Indexes")), CPF_Parm | CPF_OutParm);
	EXPECT_EQ(ParamFlags(FindNode(u"PredicateSortInteger"), TEXT("PredicateFunction")), ByConstReference);
	// The search case is reflected as a byte property, the form an enum wrapped in a byte takes.
	EXPECT_NE(CastField<FByteProperty>(FindNode(u"SplitString")->FindPropertyByName(FName(TEXT("SearchCase")))), nullptr);
	EXPECT_NE(CastField<FSetProperty>(FindNode(u"ToVectorSet")->GetReturnProperty()), nullptr);
}

namespace
{
	// Expected shape of one delegate signature, paired with the function object that its C++ type
	// refers to. ResultOffset is where the C++ parameter structure keeps its answer, in bytes from
	// the start.
	struct FDelegateShape
	{
		const TCHAR* Name;
		UFunction* Signature;
		bool bSort;
		std::ptrdiff_t ResultOffset;
	};

	template <typename DelegateType>
	FDelegateShape ShapeOf(const TCHAR* Name, bool bSort)
	{
		using ArgType = SortPlugin::TPredicateArgument<DelegateType>;
		// The argument type is derived from the delegate type, but whether it sorts or filters is
		// not: bSort has to agree with DelegateType, or the offset comes from the wrong structure.
		const std::ptrdiff_t ResultOffset = bSort ? offsetof(SortPlugin::TSortParms<ArgType>, Result) : offsetof(SortPlugin::TFilterParms<ArgType>, Result);
		return {Name, TReflectedType<DelegateType>::Signature, bSort, ResultOffset};
	}
}

TEST(BlueprintSurfaceTest, DelegateSignaturesLayOutTheBlocksThePredicatesFill)
{
	const FDelegateShape Shapes[] = {
		ShapeOf<FActorFilterDelegate>(TEXT("ActorFilterDelegate"), false),
		ShapeOf<FActorSortDelegate>(TEXT("ActorSortDelegate"), true),
		ShapeOf<FFloatFilterDelegate>(TEXT("FloatFilterDelegate"), false),
		ShapeOf<FFloatSortDelegate>(TEXT("FloatSortDelegate"), true),
		ShapeOf<FIntFilterDelegate>(TEXT("IntFilterDelegate"), false),
		ShapeOf<FIntSortDelegate>(TEXT("IntSortDelegate"), true),
		ShapeOf<FNameFilterDelegate>(TEXT("NameFilterDelegate"), false),
		ShapeOf<FNameSortDelegate>(TEXT("NameSortDelegate"), true),
		ShapeOf<FObjectFilterDelegate>(TEXT("ObjectFilterDelegate"), false),
		ShapeOf<FObjectSortDelegate>(TEXT("ObjectSortDelegate"), true),
		ShapeOf<FStringFilterDelegate>(TEXT("StringFilterDelegate"), false),
		ShapeOf<FStringSortDelegate>(TEXT("StringSortDelegate"), true),
		ShapeOf<FVectorFilterDelegate>(TEXT("VectorFilterDelegate"), false),
		ShapeOf<FVectorSortDelegate>(TEXT("VectorSortDelegate"), true),
	};
	for (const FDelegateShape& Shape : Shapes)
	{
		// The name drops the F of the C++ type and gains a suffix, so FIntSortDelegate is looked
		// up as /Script/SortPlugin.IntSortDelegate__DelegateSignature.
		const FString Path = FString(TEXT("/Script/SortPlugin.")) + Shape.Name + TEXT("__DelegateSignature");
		SCOPED_TRACE(Narrow(*Path));
		UFunction* Found = FindObject<UFunction>(nullptr, *Path);
		ASSERT_NE(Found, nullptr);
		// The lookup by path and the C++ type must lead to the same object, not merely to two
		// equal signatures.
		EXPECT_EQ(Found, Shape.Signature);
		EXPECT_TRUE(Found->HasAllFunctionFlags(FUNC_Public | FUNC_Delegate));
		// The answer travels through the Result output, so a signature must have no return value.
		EXPECT_EQ(Found->GetReturnProperty(), nullptr);

		const std::vector<std::u16string> Expected = Shape.bSort ? std::vector<std::u16string>{u"A", u"B", u"Result"} : std::vector<std::u16string>{u"Value", u"Result"};
		EXPECT_EQ(ParameterNames(Found), Expected);
		const FProperty* Result = Found->FindPropertyByName(FName(TEXT("Result")));
		ASSERT_NE(CastField<FBoolProperty>(Result), nullptr);
		EXPECT_EQ(Result->PropertyFlags & CPF_ParmFlags, CPF_Parm | CPF_OutParm);
		// A predicate fills a C++ structure, while the bound function finds its parameters by
		// reflected offsets. Both views have to agree on this byte, or the answer would be written
		// in one place and read from another.
		EXPECT_EQ(Result->GetOffset_ForInternal(), Shape.ResultOffset);
		if (Shape.bSort)
		{
			// The first input has to start the block, because the structure is handed over from
			// its first byte.
			EXPECT_EQ(Found->FindPropertyByName(FName(TEXT("A")))->GetOffset_ForInternal(), 0);
		}
	}
}
