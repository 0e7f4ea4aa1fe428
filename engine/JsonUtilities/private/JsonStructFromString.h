#pragma once

#include "UObject/UnrealType.h"

// Reads a struct member from a JSON string.
// - Colours: hexadecimal text, RGB, RRGGBB or RRGGBBAA with an optional "#" (see
//   FColor::FromHex); a linear colour takes the sRGB colour into linear space.
// - Date-times: "min", "max" and "now" (UTC), ignoring case, else ISO 8601 or the
//   engine's own text "YYYY.MM.DD-HH.MM.SS"; false when the text is none of these.
// - Other structs: their native text import, else the member-wise text of the
//   property ("(X=1,Y=2)"); text that does not import leaves the value as it was and
//   still counts as read.
bool JsonStringToStruct(const FString& Text, const FStructProperty& Property, void* Data);
