#pragma once

#include <cstdint>

// The process's resident memory now (VmRSS), in bytes; 0 when the kernel does not say.
uint64_t ResidentBytes();

// The process's peak resident memory so far (VmHWM), in bytes; 0 when the kernel does not say.
uint64_t PeakResidentBytes();

// Sets the high-water mark back to the current resident size (through /proc/self/clear_refs);
// false when the kernel does not allow it, and then no later peak can be told apart from earlier ones.
bool ResetPeakResident();
