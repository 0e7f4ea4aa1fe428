#pragma once

#include "CoreTypes.h"

// The kinds of JSON value. None is the kind of a value that was never given one.
enum class EJson
{
	None,
	Null,
	String,
	Number,
	Boolean,
	Array,
	Object
};

// What a writer put down last; the pretty layout of an entry depends on it.
enum class EJsonToken : uint8
{
	None,
	CurlyOpen,
	CurlyClose,
	SquareOpen,
	SquareClose,
	String,
	Number,
	Boolean,
	Null
};

// Reading and writing both stop at this many nested arrays and objects, so deep
// or self-referring input fails cleanly instead of exhausting the stack. Whatever
// the reader accepts, the writers can write back.
constexpr int32 JsonMaxNestingDepth = 512;
