/*
 * Probes the processor through CPUID on the first query and answers later queries from the stored
 * bits, so that callers can choose a kernel at run time.
 */
#include "CpuFeatures.h"

#include <cpuid.h>

namespace
{
	/** XCR0: which register states the operating system saves; bits 1 and 2 are the SSE and AVX halves. */
	unsigned long long ReadExtendedControlRegister()
	{
		unsigned Low = 0, High = 0;
		__asm__ volatile("xgetbv" : "=a"(Low), "=d"(High) : "c"(0));
		return (static_cast<unsigned long long>(High) << 32) | Low;
	}

	struct FCpuFeatureBits
	{
		bool bShaExtensions = false;
		bool bCarrylessMultiply = false;
		bool bWideCarrylessMultiply = false;

		FCpuFeatureBits()
		{
			unsigned Eax = 0, Ebx = 0, Ecx = 0, Edx = 0;
			if (!__get_cpuid(1, &Eax, &Ebx, &Ecx, &Edx))
			{
				return;
			}
			const bool bSsse3 = Ecx & bit_SSSE3;
			const bool bSse41 = Ecx & bit_SSE4_1;
			bCarrylessMultiply = bSse41 && (Ecx & bit_PCLMUL);
			// OSXSAVE is tested first because xgetbv faults without it; the mask needs both state
			// bits, so an XCR0 of 0x3 gives false.
			const bool bAvxStateEnabled = (Ecx & bit_OSXSAVE) && (Ecx & bit_AVX) && (ReadExtendedControlRegister() & 0x6) == 0x6;

			if (__get_cpuid_count(7, 0, &Eax, &Ebx, &Ecx, &Edx))
			{
				bShaExtensions = bSsse3 && bSse41 && (Ebx & bit_SHA);
				// Requires the 128-bit feature too, since the wide CRC kernel hands its last bytes
				// to that one.
				bWideCarrylessMultiply = bCarrylessMultiply && bAvxStateEnabled && (Ebx & bit_AVX2) && (Ecx & bit_VPCLMULQDQ);
			}
		}
	};

	const FCpuFeatureBits& Features()
	{
		static const FCpuFeatureBits Bits;
		return Bits;
	}
}

bool CpuFeatures::HasShaExtensions()
{
	return Features().bShaExtensions;
}

bool CpuFeatures::HasCarrylessMultiply()
{
	return Features().bCarrylessMultiply;
}

bool CpuFeatures::HasWideCarrylessMultiply()
{
	return Features().bWideCarrylessMultiply;
}
