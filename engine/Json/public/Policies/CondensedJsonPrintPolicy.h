#pragma once

#include "Policies/JsonPrintPolicy.h"

// The shortest text: no white space at all outside strings.
template <class CharType>
struct TCondensedJsonPrintPolicy : public TJsonPrintPolicy<CharType>
{
	static void WriteLineBreak(FJsonOutputStream&, int32) {}
	static void WriteSpace(FJsonOutputStream&) {}
};
