// The sorting nodes against std::sort with the same comparison, on the same data
// in the same run, and a predicate sort through ProcessEvent against the same sort
// with a plain C++ comparison. Prints the ratios beside their targets; the exit
// code is non-zero when a target is missed.
#include "ElementOrder.h"
#include "SortPluginBPLibrary.h"
#include "SortRange.h"
#include "UObject/Registration.h"
#include "UObject/UObjectGlobals.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>

// Every heap allocation of the engine layer and the module goes through these: the
// bench is linked with --wrap for the C allocator, and C++ allocations land here too.
static std::atomic<int64> GAllocations{0};

extern "C"
{
	void* __real_malloc(size_t Size);
	void* __real_calloc(size_t Count, size_t Size);
	void* __real_realloc(void* Pointer, size_t Size);
	void* __real_aligned_alloc(size_t Alignment, size_t Size);

	void* __wrap_malloc(size_t Size) { ++GAllocations; return __real_malloc(Size); }
	void* __wrap_calloc(size_t Count, size_t Size) { ++GAllocations; return __real_calloc(Count, Size); }
	void* __wrap_realloc(void* Pointer, size_t Size) { ++GAllocations; return __real_realloc(Pointer, Size); }
	void* __wrap_aligned_alloc(size_t Alignment, size_t Size) { ++GAllocations; return __real_aligned_alloc(Alignment, Size); }
}

void* operator new(size_t Size)
{
	++GAllocations;
	if (void* Memory = __real_malloc(Size ? Size : 1))
	{
		return Memory;
	}
	throw std::bad_alloc();
}
void operator delete(void* Memory) noexcept { std::free(Memory); }
void operator delete(void* Memory, size_t) noexcept { std::free(Memory); }

// A predicate as a native Blueprint-callable function.
UCLASS()
class UBenchPredicate : public UObject
{
	DECLARE_UCLASS(UBenchPredicate, UObject)
public:
	int64 Runs = 0;
	UFUNCTION() void IntLess(const int32& A, const int32& B, bool& Result)
	{
		++Runs;
		Result = A < B;
	}
};

static FPackageRegistrant SortBenchRegistrant(TEXT("/Script/SortBench"), [](FPackageBuilder& Package)
{
	Package.Class<UBenchPredicate>(TEXT("BenchPredicate"))
		.Function<&UBenchPredicate::IntLess>(TEXT("IntLess"), {TEXT("A"), TEXT("B"), TEXT("Result")});
});

namespace
{
	constexpr int32 Repetitions = 11;

	double Seconds(const std::chrono::steady_clock::time_point Start)
	{
		return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
	}

	template <typename T, typename SortType>
	double TimeOneRun(const TArray<T>& Input, SortType Sort)
	{
		TArray<T> Copy(Input);
		const auto Start = std::chrono::steady_clock::now();
		Sort(Copy);
		return Seconds(Start);
	}

	bool Report(const char* Label, double Ours, double Theirs, const char* TheirName, double Target)
	{
		const double Ratio = Ours / Theirs;
		const bool bMet = Ratio <= Target;
		std::printf("%-34s node %9.2f ms  %-10s %9.2f ms  ratio %.2f (target <= %.2f) %s\n", Label, Ours * 1e3, TheirName,
			Theirs * 1e3, Ratio, Target, bMet ? "ok" : "MISSED");
		return bMet;
	}

	// The node and std::sort run in turn on fresh copies of Input; the fastest run
	// of each counts, which keeps noise from other processes out of the ratio.
	template <typename T, typename NodeType, typename LessType>
	bool CompareWithStdSort(const char* Label, const TArray<T>& Input, NodeType Node, LessType Less, double Target)
	{
		double Ours = 1e30;
		double Standard = 1e30;
		for (int32 Run = 0; Run < Repetitions; ++Run)
		{
			Ours = std::min(Ours, TimeOneRun(Input, Node));
			Standard = std::min(Standard, TimeOneRun(Input, [&Less](TArray<T>& Array) { std::sort(Array.begin(), Array.end(), Less); }));
		}
		return Report(Label, Ours, Standard, "std::sort", Target);
	}

	// The predicate sort's cost per delegate run against the same sort with the same
	// comparison written in C++, and the heap allocations each run makes.
	void ComparePredicateSort(const TArray<int32>& Input)
	{
		UBenchPredicate* Predicate = NewObject<UBenchPredicate>();
		Predicate->AddToRoot();
		FIntSortDelegate Delegate;
		Delegate.BindUFunction(Predicate, FName(TEXT("IntLess")));

		double Native = 1e30;
		double ThroughProcessEvent = 1e30;
		int64 AllocationsPerSort = 0;
		for (int32 Run = 0; Run < Repetitions; ++Run)
		{
			Native = std::min(Native, TimeOneRun(Input, [](TArray<int32>& Array)
			{
				SortPlugin::SortRange(Array.GetData(), Array.Num(), [](const int32& A, const int32& B) { return A < B; });
			}));
			Predicate->Runs = 0;
			ThroughProcessEvent = std::min(ThroughProcessEvent, TimeOneRun(Input, [&](TArray<int32>& Array)
			{
				const int64 Before = GAllocations;
				USortPluginBPLibrary::PredicateSortIntegerRef(Array, Delegate, false);
				AllocationsPerSort = GAllocations - Before;
			}));
		}
		const double Runs = double(Predicate->Runs);
		std::printf("%-34s %.0f delegate runs, %.2f M runs/s, %.1f ns per run; %.1fx the C++ comparison; "
			"%lld allocations per sort (the working copy), %.4f per run\n",
			"PredicateSortInteger, 10^5 random", Runs, Runs / ThroughProcessEvent / 1e6, ThroughProcessEvent / Runs * 1e9,
			ThroughProcessEvent / Native, static_cast<long long>(AllocationsPerSort), double(AllocationsPerSort) / Runs);
		Predicate->RemoveFromRoot();
	}
}

int main()
{
	ProcessNewlyLoadedUObjects();
	std::mt19937 Random(628);

	TArray<int32> Integers;
	TArray<float> Floats;
	for (int32 Index = 0; Index < 1000000; ++Index)
	{
		Integers.Add(int32(Random()));
		Floats.Add(std::uniform_real_distribution<float>(-1e6f, 1e6f)(Random));
	}
	TArray<FString> Strings;
	for (int32 Index = 0; Index < 100000; ++Index)
	{
		FString Text;
		const int32 Length = 4 + int32(Random() % 12);
		for (int32 Char = 0; Char < Length; ++Char)
		{
			Text.AppendChar(TCHAR((Random() % 2 ? u'a' : u'A') + Random() % 26));
		}
		Strings.Add(Text);
	}
	TArray<int32> PredicateInput(Integers.GetData(), 100000);

	bool bAllMet = true;
	bAllMet &= CompareWithStdSort("SortInteger, 10^6 random", Integers,
		[](TArray<int32>& Array) { USortPluginBPLibrary::SortIntegerRef(Array, true); }, [](int32 A, int32 B) { return A < B; }, 1.3);
	bAllMet &= CompareWithStdSort("SortFloat, 10^6 random", Floats,
		[](TArray<float>& Array) { USortPluginBPLibrary::SortFloatRef(Array, true); }, [](float A, float B) { return A < B; }, 1.3);
	bAllMet &= CompareWithStdSort("SortString, 10^5 random", Strings,
		[](TArray<FString>& Array) { USortPluginBPLibrary::SortStringRef(Array, true); }, SortPlugin::FStringLess(), 1.5);
	ComparePredicateSort(PredicateInput);
	return bAllMet ? 0 : 1;
}
