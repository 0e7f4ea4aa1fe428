// The predicate sort and filter nodes of every element type, called through
// reflection as a Blueprint calls them, with a native predicate object whose
// answers come from the input: any pattern of answers, contradictions included,
// and predicates that change the caller's array or destroy themselves while the
// node runs. A sort returns a permutation of its input after a bounded number of
// predicate runs; a filter returns a subsequence after one run per element.
#include "FuzzTarget.h"

#include "SortPluginBPLibrary.h"
#include "UObject/DynamicDelegates.h"
#include "UObject/Registration.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

namespace
{
	enum class ECallerArrayChange : uint8 { Grow, Empty };
}

// The object a Blueprint would bind: each run takes the next answer byte (cycling);
// bit 0 is the answer, and bytes 0xF0 and above also act on the caller's array or
// on the predicate itself.
UCLASS()
class UFuzzPredicate : public UObject
{
	DECLARE_UCLASS(UFuzzPredicate, UObject)
public:
	std::string_view Answers;
	int32 Runs = 0;
	std::function<void(ECallerArrayChange)> ChangeCallerArray;

	template <typename ArgType>
	void Sort(ArgType A, ArgType B, bool& Result)
	{
		Touch(A);
		Touch(B);
		Result = NextAnswer();
	}

	template <typename ArgType>
	void Filter(ArgType Value, bool& Result)
	{
		Touch(Value);
		Result = NextAnswer();
	}

private:
	// Reads an argument into a sum the compiler must keep, so that a stale argument
	// shows under the address sanitizer.
	template <typename T>
	void Touch(const T& Value)
	{
		if constexpr (std::is_pointer_v<T>)
		{
			ArgumentSum += Value ? uint32(Value->GetUniqueID()) : 0u;
		}
		else if constexpr (std::is_same_v<T, FString>)
		{
			ArgumentSum += uint32(Value.ToUtf8().size());
		}
		else
		{
			const uint8* const Bytes = reinterpret_cast<const uint8*>(&Value);
			for (size_t Index = 0; Index < sizeof(T); ++Index)
			{
				ArgumentSum += Bytes[Index];
			}
		}
	}

	uint32 ArgumentSum = 0;

	bool NextAnswer()
	{
		const int32 Run = Runs++;
		if (Answers.empty())
		{
			return false;
		}
		const uint8 Answer = uint8(Answers[size_t(Run) % Answers.size()]);
		if (Answer >= 0xF0)
		{
			switch ((Answer >> 1) & 3)
			{
			case 0: ChangeCallerArray(ECallerArrayChange::Grow); break;
			case 1: ChangeCallerArray(ECallerArrayChange::Empty); break;
			case 2: MarkPendingKill(); break;
			default: break;
			}
		}
		return (Answer & 1) != 0;
	}
};

static FPackageRegistrant FuzzPredicateRegistrant(TEXT("/Script/FuzzTargets"), [](FPackageBuilder& Package)
{
	using P = UFuzzPredicate;
	const std::initializer_list<FParamName> SortParams = {TEXT("A"), TEXT("B"), TEXT("Result")};
	const std::initializer_list<FParamName> FilterParams = {TEXT("Value"), TEXT("Result")};
	Package.Class<P>(TEXT("FuzzPredicate"))
		.Function<&P::Sort<const AActor*>>(TEXT("ActorSort"), SortParams)
		.Function<&P::Sort<const float&>>(TEXT("FloatSort"), SortParams)
		.Function<&P::Sort<const int32&>>(TEXT("IntegerSort"), SortParams)
		.Function<&P::Sort<const FName&>>(TEXT("NameSort"), SortParams)
		.Function<&P::Sort<const UObject*>>(TEXT("ObjectSort"), SortParams)
		.Function<&P::Sort<FString>>(TEXT("StringSort"), SortParams)
		.Function<&P::Sort<const FVector&>>(TEXT("VectorSort"), SortParams)
		.Function<&P::Filter<const AActor*>>(TEXT("ActorFilter"), FilterParams)
		.Function<&P::Filter<const float&>>(TEXT("FloatFilter"), FilterParams)
		.Function<&P::Filter<const int32&>>(TEXT("IntegerFilter"), FilterParams)
		.Function<&P::Filter<const FName&>>(TEXT("NameFilter"), FilterParams)
		.Function<&P::Filter<const UObject*>>(TEXT("ObjectFilter"), FilterParams)
		.Function<&P::Filter<FString>>(TEXT("StringFilter"), FilterParams)
		.Function<&P::Filter<const FVector&>>(TEXT("VectorFilter"), FilterParams);
});

namespace
{
	constexpr int32 MaxElements = 300;

	// Actors the object arrays are made of; rooted, so they outlive every run.
	const TArray<AActor*>& ActorPool()
	{
		static const TArray<AActor*> Pool = [] {
			TArray<AActor*> Actors;
			for (int32 Index = 0; Index < 7; ++Index)
			{
				AActor* Actor = NewObject<AActor>();
				Actor->AddToRoot();
				Actors.Add(Actor);
			}
			Actors.Add(nullptr);
			return Actors;
		}();
		return Pool;
	}

	// How each element type is read from the input (and written, for seeds) and told
	// apart exactly (a float by its bits, so NaNs count too), and its nodes' name.
	template <typename T>
	struct TElement;

	template <>
	struct TElement<int32>
	{
		static constexpr const TCHAR* NodeType = TEXT("Integer");
		static int32 Read(FFuzzInput& Input) { return Input.Integer<int32>(); }
		static void WriteSample(FFuzzInputWriter& Writer, uint32 Index) { Writer.Integer(int32(Index * 7919u % 23u) - 11); }
		static std::string Key(int32 Value) { return std::string(reinterpret_cast<const char*>(&Value), sizeof(Value)); }
	};

	template <>
	struct TElement<float>
	{
		static constexpr const TCHAR* NodeType = TEXT("Float");
		static float Read(FFuzzInput& Input) { return std::bit_cast<float>(Input.Integer<uint32>()); }
		static void WriteSample(FFuzzInputWriter& Writer, uint32 Index)
		{
			Writer.Integer(std::bit_cast<uint32>(Index % 7 == 3 ? std::nanf("") : float(Index * 7919u % 23u) * 0.5f - 5.0f));
		}
		static std::string Key(float Value) { return TElement<int32>::Key(std::bit_cast<int32>(Value)); }
	};

	template <>
	struct TElement<FVector>
	{
		static constexpr const TCHAR* NodeType = TEXT("Vector");
		static FVector Read(FFuzzInput& Input)
		{
			const float X = TElement<float>::Read(Input);
			const float Y = TElement<float>::Read(Input);
			return FVector(X, Y, TElement<float>::Read(Input));
		}
		static void WriteSample(FFuzzInputWriter& Writer, uint32 Index)
		{
			for (uint32 Axis = 0; Axis < 3; ++Axis)
			{
				TElement<float>::WriteSample(Writer, Index + Axis);
			}
		}
		static std::string Key(const FVector& Value)
		{
			return TElement<float>::Key(Value.X) + TElement<float>::Key(Value.Y) + TElement<float>::Key(Value.Z);
		}
	};

	template <>
	struct TElement<FName>
	{
		static constexpr const TCHAR* NodeType = TEXT("Name");
		// A few names in two spellings, with and without numbers, so the name table stays small.
		static constexpr const TCHAR* Texts[] = {TEXT("None"), TEXT("alpha"), TEXT("Alpha"), TEXT("beta"), TEXT("b"), TEXT("gamma_2")};
		static constexpr uint32 Choices = std::size(Texts) * 3;
		static FName Read(FFuzzInput& Input)
		{
			const uint32 Choice = Input.Below(Choices);
			return FName(FName(Texts[Choice / 3]), int32(Choice % 3));
		}
		static void WriteSample(FFuzzInputWriter& Writer, uint32 Index) { Writer.Below(Index * 7u % Choices); }
		static std::string Key(const FName& Value) { return Value.ToString().ToUtf8() + "#" + std::to_string(Value.GetNumber()); }
	};

	template <>
	struct TElement<FString>
	{
		static constexpr const TCHAR* NodeType = TEXT("String");
		static FString Read(FFuzzInput& Input) { return FuzzText::FromCodeUnits(Input.Chunk()); }
		static void WriteSample(FFuzzInputWriter& Writer, uint32 Index)
		{
			FString Text;
			Text.AppendInt(int32(Index * 7919u % 23u));
			Writer.Chunk(FuzzText::ToCodeUnits(Index % 2 ? Text : Text.ToUpper() + TEXT("x")));
		}
		static std::string Key(const FString& Value) { return FuzzText::ToCodeUnits(Value); }
	};

	template <>
	struct TElement<AActor*>
	{
		static constexpr const TCHAR* NodeType = TEXT("Actor");
		static AActor* Read(FFuzzInput& Input) { return ActorPool()[int32(Input.Below(uint32(ActorPool().Num())))]; }
		static void WriteSample(FFuzzInputWriter& Writer, uint32 Index) { Writer.Below(Index * 5u % uint32(ActorPool().Num())); }
		static std::string Key(const void* Value) { return std::to_string(reinterpret_cast<uintptr_t>(Value)); }
	};

	template <>
	struct TElement<UObject*>
	{
		static constexpr const TCHAR* NodeType = TEXT("Object");
		static UObject* Read(FFuzzInput& Input) { return TElement<AActor*>::Read(Input); }
		static void WriteSample(FFuzzInputWriter& Writer, uint32 Index) { TElement<AActor*>::WriteSample(Writer, Index); }
		static std::string Key(const void* Value) { return TElement<AActor*>::Key(Value); }
	};

	template <typename T>
	std::vector<std::string> KeysOf(const TArray<T>& Array)
	{
		std::vector<std::string> Keys;
		for (const T& Element : Array)
		{
			Keys.push_back(TElement<T>::Key(Element));
		}
		return Keys;
	}

	// Predicate runs that any answers may take: partitioning passes over each range
	// up to the depth budget, the heap sort after it, and selection of the short ranges.
	int64 MaxSortRuns(int64 Num)
	{
		const int64 Log2 = int64(std::bit_width(uint64(Num)));
		return 8 * Num * (Log2 + 1) + 64;
	}

	// One node call through reflection: the parameter block laid out from the
	// node's parameters, filled and read by parameter name.
	class FNodeCall
	{
	public:
		explicit FNodeCall(const FString& NodeName) : Function(FindNode(NodeName)), Block(Function) {}

		template <typename T>
		T& Param(const TCHAR* Name) const
		{
			FProperty* const Property = Function->FindPropertyByName(FName(Name));
			FUZZ_CHECK(Property && size_t(Property->ElementSize) == sizeof(T));
			return *static_cast<T*>(Property->ContainerPtrToValuePtr(Block.GetData()));
		}

		void Run() const { USortPluginBPLibrary::StaticClass()->GetDefaultObject()->ProcessEvent(Function, Block.GetData()); }

	private:
		static UFunction* FindNode(const FString& NodeName)
		{
			UFunction* const Node = USortPluginBPLibrary::StaticClass()->FindFunctionByName(FName(NodeName));
			FUZZ_CHECK(Node);
			return Node;
		}

		UFunction* Function;
		FParmsBlock Block;
	};

	enum class ENodeForm : uint8 { SortCopy, SortInPlace, Filter, Count };

	template <typename T, typename SortDelegate, typename FilterDelegate>
	void FuzzNode(FFuzzInput& Input)
	{
		const ENodeForm Form = ENodeForm(Input.Byte() % uint8(ENodeForm::Count));
		const bool bInvertResult = Input.Bool();
		UFuzzPredicate* const Predicate = NewObject<UFuzzPredicate>();
		Predicate->Answers = Input.Chunk();
		TArray<T> Elements;
		for (int32 Count = int32(Input.Integer<uint16>() % (MaxElements + 1)); Count > 0; --Count)
		{
			Elements.Add(TElement<T>::Read(Input));
		}

		const bool bSort = Form != ENodeForm::Filter;
		const FString NodeName = FString(bSort ? TEXT("PredicateSort") : TEXT("PredicateFilter")) + TElement<T>::NodeType
			+ (Form == ENodeForm::SortInPlace ? TEXT("Ref") : TEXT(""));
		const FNodeCall Call(NodeName);
		TArray<T>& CallerArray = Call.Param<TArray<T>>(TEXT("Array"));
		CallerArray = Elements;
		Call.Param<bool>(TEXT("InvertResult")) = bInvertResult;
		const FName PredicateName(FString(TElement<T>::NodeType) + (bSort ? TEXT("Sort") : TEXT("Filter")));
		if (bSort)
		{
			Call.Param<SortDelegate>(TEXT("PredicateFunction")).BindUFunction(Predicate, PredicateName);
		}
		else
		{
			Call.Param<FilterDelegate>(TEXT("PredicateFunction")).BindUFunction(Predicate, PredicateName);
		}
		Predicate->ChangeCallerArray = [&CallerArray](ECallerArrayChange Change) {
			if (Change == ECallerArrayChange::Grow)
			{
				CallerArray.AddDefaulted(64);
			}
			else
			{
				CallerArray.Empty();
			}
		};

		Call.Run();

		const std::vector<std::string> Before = KeysOf(Elements);
		std::vector<std::string> After = KeysOf(Form == ENodeForm::SortInPlace ? CallerArray : Call.Param<TArray<T>>(TEXT("ReturnValue")));
		if (bSort)
		{
			FUZZ_CHECK(Predicate->Runs <= MaxSortRuns(Elements.Num()));
			std::vector<std::string> Sorted = Before;
			std::sort(Sorted.begin(), Sorted.end());
			std::sort(After.begin(), After.end());
			FUZZ_CHECK(After == Sorted);
		}
		else
		{
			// One run per element until the predicate destroys itself.
			FUZZ_CHECK(Predicate->Runs <= Elements.Num());
			FUZZ_CHECK(Predicate->IsPendingKill() || Predicate->Runs == Elements.Num());
			size_t Next = 0;
			for (const std::string& Kept : After)
			{
				while (Next < Before.size() && Before[Next] != Kept)
				{
					++Next;
				}
				FUZZ_CHECK(Next < Before.size());
				++Next;
			}
		}
		Predicate->ChangeCallerArray = nullptr;
	}

	constexpr uint32 SeedElements = 20;

	// The input of one seed: the node form, answers, and sample elements of type T.
	template <typename T>
	std::string MakeSeed(uint8 Family, ENodeForm Form, std::string_view Answers)
	{
		FFuzzInputWriter Writer;
		Writer.Byte(Family).Byte(uint8(Form)).Bool(Form == ENodeForm::SortInPlace).Chunk(Answers).Integer(uint16(SeedElements));
		for (uint32 Index = 0; Index < SeedElements; ++Index)
		{
			TElement<T>::WriteSample(Writer, Index);
		}
		return Writer.Get();
	}

	// The nodes of one element type, with the delegates they take.
	struct FNodeFamily
	{
		void (*Fuzz)(FFuzzInput&);
		std::string (*Seed)(uint8 Family, ENodeForm Form, std::string_view Answers);
	};

	template <typename T, typename SortDelegate, typename FilterDelegate>
	constexpr FNodeFamily Family{&FuzzNode<T, SortDelegate, FilterDelegate>, &MakeSeed<T>};

	constexpr FNodeFamily Families[] = {
		Family<AActor*, FActorSortDelegate, FActorFilterDelegate>,
		Family<float, FFloatSortDelegate, FFloatFilterDelegate>,
		Family<int32, FIntSortDelegate, FIntFilterDelegate>,
		Family<FName, FNameSortDelegate, FNameFilterDelegate>,
		Family<UObject*, FObjectSortDelegate, FObjectFilterDelegate>,
		Family<FString, FStringSortDelegate, FStringFilterDelegate>,
		Family<FVector, FVectorSortDelegate, FVectorFilterDelegate>,
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FFuzzInput Input(std::string_view(reinterpret_cast<const char*>(Data), Size));
	Families[Input.Byte() % std::size(Families)].Fuzz(Input);
	// The predicate goes with the run that made it, so every run ends with what it
	// allocated freed (and the leak check stays quiet).
	CollectGarbage();
	return 0;
}

std::vector<std::string> FuzzSeeds()
{
	// Each element type in each form, with answers that agree, contradict each
	// other, change the caller's array and destroy the predicate.
	using namespace std::string_view_literals;
	const std::string_view AnswerPatterns[] = {""sv, "\x01"sv, "\x01\x00\x00\x01\x01"sv, "\xF1\x00\x01"sv, "\xF3\x01"sv, "\x01\x01\x00\xF5\x01"sv};
	std::vector<std::string> Seeds;
	for (uint8 Index = 0; Index < std::size(Families); ++Index)
	{
		for (uint8 Form = 0; Form < uint8(ENodeForm::Count); ++Form)
		{
			Seeds.push_back(Families[Index].Seed(Index, ENodeForm(Form), AnswerPatterns[(Index + Form) % std::size(AnswerPatterns)]));
		}
	}
	return Seeds;
}
