#pragma once

#include "Policies/JsonPrintPolicy.h"

// Readable text: CR LF line ends, one tab per nesting level, a space after colons.
template <class CharType>
struct TPrettyJsonPrintPolicy : public TJsonPrintPolicy<CharType>
{
	static void WriteLineBreak(FJsonOutputStream& Stream, int32 Tabs) { Stream.AppendLineBreak(Tabs); }
	static void WriteSpace(FJsonOutputStream& Stream) { Stream.AppendChar(CharType(' ')); }
};
