#pragma once

#include <cstdint>
#include <cstring>

// Loads and stores of fixed byte order. memcpy keeps them free of alignment and
// aliasing assumptions; the compiler turns each into a single (byte-swapped) move.
namespace ByteOrder
{
	inline std::uint32_t LoadLittle32(const std::uint8_t* Bytes)
	{
		std::uint32_t Value;
		std::memcpy(&Value, Bytes, sizeof(Value));
		return Value;
	}

	inline std::uint64_t LoadLittle64(const std::uint8_t* Bytes)
	{
		std::uint64_t Value;
		std::memcpy(&Value, Bytes, sizeof(Value));
		return Value;
	}

	inline std::uint32_t LoadBig32(const std::uint8_t* Bytes)
	{
		return __builtin_bswap32(LoadLittle32(Bytes));
	}

	inline void StoreLittle32(std::uint8_t* Bytes, std::uint32_t Value)
	{
		std::memcpy(Bytes, &Value, sizeof(Value));
	}

	inline void StoreLittle64(std::uint8_t* Bytes, std::uint64_t Value)
	{
		std::memcpy(Bytes, &Value, sizeof(Value));
	}

	inline void StoreBig32(std::uint8_t* Bytes, std::uint32_t Value)
	{
		StoreLittle32(Bytes, __builtin_bswap32(Value));
	}

	inline void StoreBig64(std::uint8_t* Bytes, std::uint64_t Value)
	{
		StoreLittle64(Bytes, __builtin_bswap64(Value));
	}
}
