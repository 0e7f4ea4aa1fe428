#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

/**
 * Calls Body(std::integral_constant<std::size_t, I>{}) for I = 0 .. Count - 1, written out at compile
 * time. The round functions use it so that round constants, rotation amounts and the rotating roles of
 * the working variables are constants, which lets the compiler keep every variable in a register.
 */
template <std::size_t Count, typename TBody>
[[gnu::always_inline]] inline void Unroll(TBody&& Body)
{
	[&]<std::size_t... Index>(std::index_sequence<Index...>) __attribute__((always_inline))
	{
		(Body(std::integral_constant<std::size_t, Index>{}), ...);
	}(std::make_index_sequence<Count>{});
}
