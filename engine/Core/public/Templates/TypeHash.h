#pragma once

#include "CoreTypes.h"
#include <cstring>
#include <type_traits>

// Hash values the engine's hashed containers use. Sets and maps call GetTypeHash on
// their keys; types of the layer provide their own overload beside their definition.
inline uint32 HashCombine(uint32 A, uint32 C)
{
	uint32 B = 0x9e3779b9;
	A += B;
	A -= B; A -= C; A ^= (C >> 13);
	B -= C; B -= A; B ^= (A << 8);
	C -= A; C -= B; C ^= (B >> 13);
	A -= B; A -= C; A ^= (C >> 12);
	B -= C; B -= A; B ^= (A << 16);
	C -= A; C -= B; C ^= (B >> 5);
	A -= B; A -= C; A ^= (C >> 3);
	B -= C; B -= A; B ^= (A << 10);
	C -= A; C -= B; C ^= (B >> 15);
	return C;
}

template <typename T>
inline std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, uint32> GetTypeHash(T Value)
{
	const uint64 Bits = uint64(Value);
	return sizeof(T) <= 4 ? uint32(Bits) : uint32(Bits) + uint32(Bits >> 32) * 23;
}

inline uint32 GetTypeHash(float Value)
{
	uint32 Bits;
	std::memcpy(&Bits, &Value, sizeof(Bits));
	return Bits;
}

inline uint32 GetTypeHash(double Value)
{
	uint64 Bits;
	std::memcpy(&Bits, &Value, sizeof(Bits));
	return GetTypeHash(Bits);
}

inline uint32 GetTypeHash(const void* Pointer)
{
	const UPTRINT Bits = reinterpret_cast<UPTRINT>(Pointer) >> 4;
	return GetTypeHash(uint64(Bits));
}

template <typename T>
inline uint32 GetTypeHash(T* Pointer)
{
	return GetTypeHash(static_cast<const void*>(Pointer));
}
