#pragma once

#include "CoreMinimal.h"
#include "Serialization/JsonOutputStream.h"

#include <type_traits>

// What every print policy writes the same way. The writers produce FString text,
// so the character type is TCHAR; the parameter keeps the engine's spelling
// TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>.
template <class CharType>
struct TJsonPrintPolicy
{
	static_assert(std::is_same_v<CharType, TCHAR>, "JSON writers write FString text, whose characters are TCHAR");

	static void WriteChar(FJsonOutputStream& Stream, CharType Char) { Stream.AppendChar(Char); }
	static void WriteDouble(FJsonOutputStream& Stream, double Value) { Stream.AppendDouble(Value); }
};
