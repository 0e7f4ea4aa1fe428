#pragma once

#include "CoreUObject.h"

// The base of every Blueprint function library: a class whose static,
// Blueprint-callable functions Blueprints call on its class default object.
UCLASS(Abstract)
class UBlueprintFunctionLibrary : public UObject
{
	DECLARE_UCLASS(UBlueprintFunctionLibrary, UObject)
};
