#pragma once

#include <cstdint>
#include <string>

// A fresh directory under the system's temporary one, named Prefix and a unique suffix;
// empty (with a message on the standard error) when none can be made.
std::string MakeWorkDirectory(const std::string& Prefix);

// A sparse file of Bytes: the disk stays out of a transfer's reading, for both sides alike.
void MakeSparseFile(const std::string& Path, uint64_t Bytes);
