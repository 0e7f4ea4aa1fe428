#pragma once

// What every fuzz target shares: its seeds, a reader for the structured inputs,
// the texts made from raw bytes, and the check that turns a broken promise into
// a crash libFuzzer keeps the input of.

#include "CoreMinimal.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The small corpus a target starts from, made with the project's own code. Every
// target defines it; `<target> -write_seeds=<dir>` writes it to dir and exits.
std::vector<std::string> FuzzSeeds();

// A broken promise: libFuzzer reports the abort and keeps the input.
#define FUZZ_CHECK(Condition) \
	do \
	{ \
		if (!(Condition)) \
		{ \
			std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #Condition); \
			std::abort(); \
		} \
	} while (false)

namespace FuzzText
{
	// Each pair of bytes is one UTF-16 code unit (little end first): any string an
	// FString can hold, lone surrogates and zero characters included. An odd last
	// byte is dropped.
	FString FromCodeUnits(std::string_view Bytes);
	std::string ToCodeUnits(const FString& Text);

	// The bytes as UTF-8 through the engine's conversion (bad sequences included).
	inline FString FromUtf8(std::string_view Bytes) { return FString::FromUtf8(Bytes); }

	// The first byte says how the rest becomes text: odd as UTF-16 code units, even as UTF-8.
	FString FromTaggedBytes(std::string_view Bytes);
	std::string TagAsUtf8(std::string_view Utf8);
	std::string TagAsCodeUnits(const FString& Text);
}

// Reads a structured input front to back; past the end every read gives zeros and
// empty strings, so any input is a valid one. FFuzzInputWriter writes the same
// layout, for seeds.
class FFuzzInput
{
public:
	explicit FFuzzInput(std::string_view InBytes) : Bytes(InBytes) {}

	uint8 Byte() { return Position < Bytes.size() ? uint8(Bytes[Position++]) : 0; }
	bool Bool() { return (Byte() & 1) != 0; }
	template <typename IntegerType>
	IntegerType Integer()
	{
		std::make_unsigned_t<IntegerType> Value = 0;
		for (size_t I = 0; I < sizeof(IntegerType); ++I)
		{
			Value |= std::make_unsigned_t<IntegerType>(Byte()) << (8 * I);
		}
		return IntegerType(Value);
	}
	// A value in [0, Count) from two bytes, so for counts up to 65536; 0 when Count is 0.
	uint32 Below(uint32 Count) { return Count ? Integer<uint16>() % Count : 0; }
	// A length byte, then that many bytes (fewer at the end of the input).
	std::string_view Chunk()
	{
		const size_t Length = Byte();
		const std::string_view Result = Bytes.substr(Position < Bytes.size() ? Position : Bytes.size(), Length);
		Position += Result.size();
		return Result;
	}
	// Everything not read yet.
	std::string_view Rest()
	{
		const std::string_view Result = Bytes.substr(Position < Bytes.size() ? Position : Bytes.size());
		Position = Bytes.size();
		return Result;
	}

private:
	std::string_view Bytes;
	size_t Position = 0;
};

class FFuzzInputWriter
{
public:
	FFuzzInputWriter& Byte(uint8 Value) { Bytes += char(Value); return *this; }
	FFuzzInputWriter& Bool(bool Value) { return Byte(Value ? 1 : 0); }
	template <typename IntegerType>
	FFuzzInputWriter& Integer(IntegerType Value)
	{
		for (size_t I = 0; I < sizeof(IntegerType); ++I)
		{
			Byte(uint8(std::make_unsigned_t<IntegerType>(Value) >> (8 * I)));
		}
		return *this;
	}
	FFuzzInputWriter& Below(uint32 Value) { return Integer(uint16(Value)); }
	FFuzzInputWriter& Chunk(std::string_view Chunk)
	{
		Byte(uint8(Chunk.size()));
		Bytes.append(Chunk.substr(0, 255));
		return *this;
	}
	FFuzzInputWriter& Rest(std::string_view Rest) { Bytes.append(Rest); return *this; }

	const std::string& Get() const { return Bytes; }

private:
	std::string Bytes;
};
