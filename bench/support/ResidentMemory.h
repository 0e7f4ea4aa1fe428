#pragma once

#include <cstdint>

// The process's resident memory now (VmRSS), in bytes; 0 when the kernel does not say.
uint64_t ResidentBytes();

// The process's peak resident memory so far (VmHWM), in bytes; 0 when the kernel does not say.
uint64_t PeakResidentBytes();
