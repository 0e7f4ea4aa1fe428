#pragma once

// The benchmark's record as plain C++ (standard strings and vectors), converted to
// and from JSON text with RapidJSON: the anchor the reflected converters are
// measured against. Keys and value forms match the module's text (authored names,
// enumerators by name, floats widened to double).
#include "BenchRecord.h"

#include <string>
#include <type_traits>
#include <vector>

struct FPlainInner;

template <typename T>
struct TPlainOf
{
	using Type = T;
};
template <>
struct TPlainOf<FString>
{
	using Type = std::string;
};
template <>
struct TPlainOf<FBenchInner>
{
	using Type = FPlainInner;
};
template <typename T>
struct TPlainOf<TArray<T>>
{
	using Type = std::vector<typename TPlainOf<T>::Type>;
};

#define BENCH_PLAIN_MEMBER(MemberType, Name) typename TPlainOf<MemberType>::Type Name{};

struct FPlainInner
{
	BENCH_INNER_MEMBERS(BENCH_PLAIN_MEMBER)
};

struct FPlainRecord
{
	BENCH_RECORD_MEMBERS(BENCH_PLAIN_MEMBER)
};

#undef BENCH_PLAIN_MEMBER

// The same values as Record, in plain form.
FPlainRecord ToPlainRecord(const FBenchRecord& Record);

// Condensed or pretty (tab-indented, LF line ends) UTF-8 text.
std::string PlainRecordToJson(const FPlainRecord& Record, bool bPrettyPrint);

// Fills Record from text holding a JSON object; false for any other text or a
// member of the wrong type.
bool JsonToPlainRecord(const std::string& Json, FPlainRecord& Record);
