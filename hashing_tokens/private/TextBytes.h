#pragma once

#include "CoreMinimal.h"

#include <string>

/**
 * The UTF-8 bytes of a text, up to its first U+0000, by the engine's converter: a surrogate pair
 * becomes one 4-byte sequence; an unpaired surrogate, U+FFFE and U+FFFF each become one "?" byte.
 * Every text that this module hashes, signs or reads a key from goes through it.
 */
std::string ToUtf8String(const FString& Text);

/** ASCII bytes (hex digits, token text) widened one for one into a text. */
FString WidenAscii(const std::string& Bytes);
