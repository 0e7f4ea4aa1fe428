#pragma once

#include "UObject/Stack.h"

// The struct variable a Blueprint passed to a wildcard struct pin.
struct FWildcardStructParameter
{
	const FStructProperty* Property = nullptr;
	void* Address = nullptr;

	const UScriptStruct* GetStruct() const { return Property ? Property->Struct : nullptr; }

	// Evaluates the next argument in place, without copying it: evaluating a variable
	// leaves its property and address in the frame. Anything but a struct variable
	// (a constant, a variable of another kind) resolves to no property, and so does
	// every argument of a call from native code, whose parameter block gives only
	// an address.
	static FWildcardStructParameter Step(FFrame& Stack)
	{
		Stack.MostRecentProperty = nullptr;
		Stack.MostRecentPropertyAddress = nullptr;
		Stack.StepCompiledIn(nullptr);
		return FWildcardStructParameter{CastField<FStructProperty>(Stack.MostRecentProperty), Stack.MostRecentPropertyAddress};
	}
};
