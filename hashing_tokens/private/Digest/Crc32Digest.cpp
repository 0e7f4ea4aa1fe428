/*
 * Keeps a running CRC-32 and picks the routine that advances it. A non-empty Add turns the stored
 * CRC back into a raw register, runs the table kernel or, for long input, the widest folding
 * kernel the processor supports, and inverts the result again. The lookup tables are built at
 * compile time.
 */
#include "Crc32Digest.h"

#include "ByteOrder.h"
#include "CpuFeatures.h"

#include <array>

namespace
{
	constexpr std::uint32_t ReflectedPolynomial = 0xEDB88320u;

	using FCrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

	// Table k advances the register over one byte followed by k zero bytes, which lets slicing-by-8
	// combine eight table lookups into one step over eight bytes.
	constexpr FCrcTables MakeTables()
	{
		FCrcTables Tables{};
		for (std::uint32_t Byte = 0; Byte < 256; ++Byte)
		{
			std::uint32_t Value = Byte;
			for (int Bit = 0; Bit < 8; ++Bit)
			{
				// One step per bit, lowest first: byte 0x80 shifts down to 1 in seven steps, and
				// the eighth leaves 0xEDB88320.
				Value = (Value >> 1) ^ ((Value & 1u) ? ReflectedPolynomial : 0u);
			}
			Tables[0][Byte] = Value;
		}
		for (std::size_t Table = 1; Table < Tables.size(); ++Table)
		{
			for (std::size_t Byte = 0; Byte < 256; ++Byte)
			{
				const std::uint32_t Previous = Tables[Table - 1][Byte];
				Tables[Table][Byte] = (Previous >> 8) ^ Tables[0][Previous & 0xFF];
			}
		}
		return Tables;
	}

	constexpr FCrcTables Tables = MakeTables();

	// Inputs this short are done faster by the tables than by setting up the folding registers.
	constexpr std::uint64_t CarrylessMinimumLength = 256;

	using FUpdateFunction = std::uint32_t (*)(std::uint32_t, const std::uint8_t*, std::uint64_t);

	FUpdateFunction SelectLongInputKernel()
	{
		if (CpuFeatures::HasWideCarrylessMultiply())
		{
			return &Crc32Kernels::UpdateCarrylessWide;
		}
		return CpuFeatures::HasCarrylessMultiply() ? &Crc32Kernels::UpdateCarryless : &Crc32Kernels::UpdatePortable;
	}
}

std::uint32_t Crc32Kernels::UpdatePortable(std::uint32_t Register, const std::uint8_t* Data, std::uint64_t Length)
{
	const auto& T = Tables;
	for (; Length >= 8; Data += 8, Length -= 8)
	{
		const std::uint32_t One = ByteOrder::LoadLittle32(Data) ^ Register;
		const std::uint32_t Two = ByteOrder::LoadLittle32(Data + 4);
		// The first of the eight bytes has seven after it, so it uses table 7, and the last uses
		// table 0. The old register is 32 bits wide and so enters through the first four bytes
		// alone.
		Register = T[7][One & 0xFF] ^ T[6][(One >> 8) & 0xFF] ^ T[5][(One >> 16) & 0xFF] ^ T[4][One >> 24]
			^ T[3][Two & 0xFF] ^ T[2][(Two >> 8) & 0xFF] ^ T[1][(Two >> 16) & 0xFF] ^ T[0][Two >> 24];
	}
	for (; Length > 0; ++Data, --Length)
	{
		Register = (Register >> 8) ^ T[0][(Register ^ *Data) & 0xFF];
	}
	return Register;
}

void Crc32Digest::Add(const void* Data, std::uint64_t Length)
{
	if (Length == 0)
	{
		return;
	}
	static const FUpdateFunction LongInputKernel = SelectLongInputKernel();
	// The length of this call decides, not that of the stream: 255 bytes go to the tables, 256 to
	// the selected kernel.
	const FUpdateFunction Kernel = Length >= CarrylessMinimumLength ? LongInputKernel : &Crc32Kernels::UpdatePortable;
	// After a reset Crc is 0, so the register starts at 0xFFFFFFFF.
	Crc = ~Kernel(~Crc, static_cast<const std::uint8_t*>(Data), Length);
}

std::string Crc32Digest::GetHashHex() const
{
	static constexpr char Digits[] = "0123456789abcdef";
	std::string Text(8, '0');
	for (int Digit = 0; Digit < 8; ++Digit)
	{
		// The shift runs from 28 down to 0, so leading zeros stay: 0xA gives 0000000a.
		Text[Digit] = Digits[(Crc >> (28 - 4 * Digit)) & 0xF];
	}
	return Text;
}

std::string Crc32Digest::HashString(std::string_view Bytes)
{
	Reset();
	Add(Bytes.data(), Bytes.size());
	return GetHashHex();
}
