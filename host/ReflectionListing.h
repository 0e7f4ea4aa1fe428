#pragma once

#include "CoreMinimal.h"

// The Blueprint surface of the game at a glance, as lines of text: for every
// reflection package of its modules ("/Script/..."), the enums with their values,
// the structs with their members, the delegate signatures, and every class that
// has functions or events, with their parameters in content text. With a Pattern,
// only the types and members whose names hold it (ignoring case, "*" and "?" as
// wildcards); a class whose name holds it comes with all of its members.
TArray<FString> ListBlueprintSurface(const FString& Pattern = FString());
