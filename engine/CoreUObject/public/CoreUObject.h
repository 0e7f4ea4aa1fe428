#pragma once

// Everything a module needs of the object system, reflection and the Blueprint VM.
#include "CoreMinimal.h"
#include "Templates/EnumAsByte.h"
#include "Templates/SubclassOf.h"
#include "UObject/Class.h"
#include "UObject/DynamicDelegates.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/Stack.h"
#include "UObject/UnrealType.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/WeakObjectPtr.h"
