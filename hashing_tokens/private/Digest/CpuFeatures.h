#pragma once

// Instruction-set extensions that the digest kernels can use, probed once per process.
namespace CpuFeatures
{
	/** SHA extensions (SHA-1 and SHA-256 rounds) together with SSSE3 and SSE4.1. */
	bool HasShaExtensions();

	/** Carry-less multiplication (PCLMULQDQ) together with SSE4.1. */
	bool HasCarrylessMultiply();

	/** Carry-less multiplication of 256-bit registers (VPCLMULQDQ) with AVX2, enabled by the OS. */
	bool HasWideCarrylessMultiply();
}
