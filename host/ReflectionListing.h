#pragma once

#include "CoreMinimal.h"

// The Blueprint surface of the game at a glance, as lines of text: for every
// reflection package of its modules ("/Script/..."), the enums with their values,
// the structs with their members, the delegate signatures, and every class that
// has functions or events, with their parameters in content text.
TArray<FString> ListBlueprintSurface();
