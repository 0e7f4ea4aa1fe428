#pragma once

#include "Policies/JsonPrintPolicy.h"

// Readable text: CR LF line ends, one tab per nesting level, a space after colons.
template <class CharType>
struct TPrettyJsonPrintPolicy : public TJsonPrintPolicy<CharType>
{
	static void WriteLineTerminator(FJsonOutputStream& Stream)
	{
		Stream.AppendChar(CharType('\r'));
		Stream.AppendChar(CharType('\n'));
	}
	static void WriteTabs(FJsonOutputStream& Stream, int32 Count) { Stream.AppendRepeated(CharType('\t'), Count); }
	static void WriteSpace(FJsonOutputStream& Stream) { Stream.AppendChar(CharType(' ')); }
};
