#pragma once

// What nearly every file of the engine layer and the modules needs.
#include "CoreTypes.h"
#include "HAL/UnrealMemory.h"
#include "Templates/TypeHash.h"
#include "Templates/SharedPointer.h"
#include "Containers/Array.h"
#include "Containers/Set.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "Containers/StringConv.h"
#include "Misc/Char.h"
#include "Misc/CString.h"
#include "UObject/NameTypes.h"
#include "Internationalization/Text.h"
#include "Delegates/Delegate.h"
