#pragma once

// Fundamental types of the engine layer. Characters are UTF-16 code units, as on
// the engine's Windows target, so TEXT("x") is a char16_t literal.
#include <cstddef>
#include <cstdint>
#include <cassert>

using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;
using SIZE_T = std::size_t;
using SSIZE_T = std::ptrdiff_t;
using UPTRINT = std::uintptr_t;
using PTRINT = std::intptr_t;

using TCHAR = char16_t;
using ANSICHAR = char;
using WIDECHAR = char16_t;
using UTF8CHAR = char;
using UTF16CHAR = char16_t;
using UTF32CHAR = char32_t;

#define TEXT_PASTE(x) u##x
#define TEXT(x) TEXT_PASTE(x)

#define INDEX_NONE (-1)

#define FORCEINLINE inline
#define FORCENOINLINE __attribute__((noinline))

// Internal consistency checks: on in debug builds, gone in release builds, as the engine's.
#define check(expr) assert(expr)
#define checkSlow(expr) assert(expr)
#define ensure(expr) (static_cast<bool>(expr))

#define UE_ARRAY_COUNT(arr) (sizeof(arr) / sizeof((arr)[0]))

enum EForceInit { ForceInit, ForceInitToZero };
enum ENoInit { NoInit };

#define MAX_int32 (static_cast<int32>(0x7fffffff))
#define MIN_int32 (static_cast<int32>(0x80000000))
#define MAX_int64 (static_cast<int64>(0x7fffffffffffffffLL))
#define MIN_int64 (static_cast<int64>(0x8000000000000000LL))
#define MAX_uint8 (static_cast<uint8>(0xff))
#define MAX_uint16 (static_cast<uint16>(0xffff))
#define MAX_uint32 (static_cast<uint32>(0xffffffffu))
#define MAX_uint64 (static_cast<uint64>(0xffffffffffffffffULL))
#define MAX_int8 (static_cast<int8>(0x7f))
#define MAX_int16 (static_cast<int16>(0x7fff))
#define MAX_flt (3.402823466e+38F)
