#pragma once

#include "JsonPropertyConversion.h"

// One more level of nesting (a struct, container or instanced object inside the
// value being converted) for as long as it lives.
class FJsonNestingLevel
{
public:
	explicit FJsonNestingLevel(int32& InDepth) : Depth(InDepth) { ++Depth; }
	~FJsonNestingLevel() { --Depth; }
	FJsonNestingLevel(const FJsonNestingLevel&) = delete;
	FJsonNestingLevel& operator=(const FJsonNestingLevel&) = delete;

	bool IsWithinBound() const { return Depth <= JsonConversionMaxDepth; }

private:
	int32& Depth;
};
