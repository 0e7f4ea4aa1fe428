// Times the sorting nodes' routine against std::sort with the same comparison on
// the same data in the same run, and prints the ratios with their targets.
#include "ArraySorting.h"
#include "ElementOrder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace
{
	constexpr int32 Repetitions = 11;

	template <typename T, typename SortType>
	double TimeOneRun(const TArray<T>& Input, SortType Sort)
	{
		TArray<T> Copy(Input);
		const auto Start = std::chrono::steady_clock::now();
		Sort(Copy);
		const std::chrono::duration<double> Elapsed = std::chrono::steady_clock::now() - Start;
		return Elapsed.count();
	}

	// Both sorts run in turn on fresh copies of Input; the fastest run of each
	// counts, which keeps noise from other processes out of the ratio.
	template <typename T, typename LessType>
	bool Compare(const char* Label, const TArray<T>& Input, LessType Less, double Target)
	{
		double Ours = 1e30;
		double Standard = 1e30;
		for (int32 Run = 0; Run < Repetitions; ++Run)
		{
			Ours = std::min(Ours, TimeOneRun(Input, [&Less](TArray<T>& Array) { SortPlugin::SortInDirection(Array, true, Less); }));
			Standard = std::min(Standard, TimeOneRun(Input, [&Less](TArray<T>& Array) { std::sort(Array.begin(), Array.end(), Less); }));
		}
		const double Ratio = Ours / Standard;
		const bool bMet = Ratio <= Target;
		std::printf("%-28s SortRange %8.2f ms  std::sort %8.2f ms  ratio %.2f (target <= %.2f) %s\n", Label,
			Ours * 1e3, Standard * 1e3, Ratio, Target, bMet ? "ok" : "MISSED");
		return bMet;
	}
}

int main()
{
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

	bool bAllMet = true;
	bAllMet &= Compare("SortInteger, 10^6 random", Integers, [](int32 A, int32 B) { return A < B; }, 1.3);
	bAllMet &= Compare("SortFloat, 10^6 random", Floats, [](float A, float B) { return A < B; }, 1.3);
	bAllMet &= Compare("SortString, 10^5 random", Strings, SortPlugin::FStringLess(), 1.5);
	return bAllMet ? 0 : 1;
}
