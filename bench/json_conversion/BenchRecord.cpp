/*
 * Registers the benchmark's enum and two structs for reflection and builds the record to convert.
 * Registration and filling both expand the shared member lists, so a new member needs an edit here
 * only if Fill has no overload for its type. One generator feeds the members in list order, so
 * MakeBenchRecord gives equal values on every call, and moving a member changes what later ones
 * receive.
 */
#include "BenchRecord.h"

#include "UObject/Registration.h"

#include <random>

namespace
{
	void RegisterBenchTypes(FPackageBuilder& Package)
	{
		Package.Enum<EBenchKind>(TEXT("EBenchKind"), {{TEXT("Weapon"), 0}, {TEXT("Armour"), 1}, {TEXT("Potion"), 2}, {TEXT("Quest"), 3}});
#define BENCH_PROPERTY(Owner, Name) .Property(TEXT(#Name), &Owner::Name)
#define BENCH_INNER_PROPERTY(Type, Name) BENCH_PROPERTY(FBenchInner, Name)
#define BENCH_RECORD_PROPERTY(Type, Name) BENCH_PROPERTY(FBenchRecord, Name)
		Package.Struct<FBenchInner>(TEXT("BenchInner")) BENCH_INNER_MEMBERS(BENCH_INNER_PROPERTY);
		Package.Struct<FBenchRecord>(TEXT("BenchRecord")) BENCH_RECORD_MEMBERS(BENCH_RECORD_PROPERTY);
#undef BENCH_RECORD_PROPERTY
#undef BENCH_INNER_PROPERTY
#undef BENCH_PROPERTY
	}

	const FPackageRegistrant Registrant(TEXT("/Script/ZkBPJsonBench"), &RegisterBenchTypes);

	// Values of the shapes game data has: small and large integers, fractions,
	// words with the odd escape or character outside ASCII.
	class FValueSource
	{
	public:
		void Fill(int32& Out) { Out = int32(Random() % 200000) - 100000; }
		// The shift drops the top bit so the draw fits a signed 64-bit integer, and the
		// subtraction centres it: results run from -2^62 to 2^62 - 1.
		void Fill(int64& Out) { Out = int64(Random() >> 1) - (int64(1) << 62); }
		void Fill(float& Out) { Out = std::uniform_real_distribution<float>(-1000.0f, 1000.0f)(Random); }
		void Fill(double& Out) { Out = std::uniform_real_distribution<double>(-1e6, 1e6)(Random); }
		void Fill(bool& Out) { Out = (Random() & 1) != 0; }
		void Fill(EBenchKind& Out) { Out = EBenchKind(Random() % std::size(BenchKindNames)); }
		void Fill(FString& Out)
		{
			static const char* const Words[] = {"sword", "shield", "potion of healing", "caf\xC3\xA9", "\"quoted\"",
				"path/to/asset", "line\nbreak", "\xE4\xB8\xAD\xE6\x96\x87", "dragon", "gold coin"};
			Out = FString::FromUtf8(Words[Random() % std::size(Words)]);
		}
		void Fill(FBenchInner& Out)
		{
#define BENCH_FILL(Type, Name) Fill(Out.Name);
			BENCH_INNER_MEMBERS(BENCH_FILL)
#undef BENCH_FILL
		}
		template <typename T>
		void Fill(TArray<T>& Out)
		{
			Out.SetNum(ArrayLength);
			for (T& Element : Out)
			{
				// Overload resolution picks the filler by element type, so an array of FBenchInner
				// fills each element member by member.
				Fill(Element);
			}
		}

	private:
		std::mt19937_64 Random{1106};
	};
}

FBenchRecord MakeBenchRecord()
{
	FValueSource Source;
	FBenchRecord Record;
#define BENCH_FILL(Type, Name) Source.Fill(Record.Name);
	BENCH_RECORD_MEMBERS(BENCH_FILL)
#undef BENCH_FILL
	return Record;
}
