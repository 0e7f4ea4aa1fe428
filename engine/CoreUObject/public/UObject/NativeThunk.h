#pragma once

#include "UObject/Stack.h"

#include <tuple>
#include <type_traits>
#include <utility>

// Exec functions generated from C++ function pointers: each argument is read from
// the frame in order (from bytecode or from the parameter block), the function is
// called and its return value written to the result slot.
namespace NativeThunkDetail
{
	template <typename T>
	struct TFunctionTraits;

	template <typename R, typename... A>
	struct TFunctionTraits<R (*)(A...)>
	{
		using ReturnType = R;
		using ArgTypes = std::tuple<A...>;
		using ClassType = void;
		static constexpr bool bIsStatic = true;
		static constexpr bool bIsConst = false;
	};

	template <typename R, typename C, typename... A>
	struct TFunctionTraits<R (C::*)(A...)>
	{
		using ReturnType = R;
		using ArgTypes = std::tuple<A...>;
		using ClassType = C;
		static constexpr bool bIsStatic = false;
		static constexpr bool bIsConst = false;
	};

	template <typename R, typename C, typename... A>
	struct TFunctionTraits<R (C::*)(A...) const>
	{
		using ReturnType = R;
		using ArgTypes = std::tuple<A...>;
		using ClassType = C;
		static constexpr bool bIsStatic = false;
		static constexpr bool bIsConst = true;
	};

	template <typename T>
	constexpr bool IsByReference = std::is_lvalue_reference_v<T> && !std::is_const_v<std::remove_reference_t<T>>;
	template <typename T>
	constexpr bool IsConstReference = std::is_lvalue_reference_v<T> && std::is_const_v<std::remove_reference_t<T>>;
	template <typename T>
	constexpr bool IsDelegate = std::is_base_of_v<FScriptDelegate, std::remove_cvref_t<T>> || std::is_base_of_v<FMulticastScriptDelegate, std::remove_cvref_t<T>>;

	// Const references are read where the value lies (a variable, the parameter block)
	// unless the function could change that value while it reads it: through one of its
	// own by-reference parameters, or through script it runs from a delegate argument.
	template <typename... A>
	constexpr bool MayReadInPlace = !(IsByReference<A> || ...) && !(IsDelegate<A> || ...);

	// By-value arguments (and const references that are not read in place): a local
	// copy of the value. Non-const references (outputs, by-reference inputs): the
	// caller's variable.
	template <typename T, bool bMayReadInPlace>
	struct TArgHolder
	{
		using ValueType = std::remove_cvref_t<T>;

		ValueType Local{};
		const ValueType* Source = &Local;
		ValueType* Target = &Local;

		void Read(FFrame& Stack)
		{
			if constexpr (IsByReference<T>)
			{
				Target = &Stack.StepCompiledInRef<ValueType>(&Local);
			}
			else if constexpr (IsConstReference<T> && bMayReadInPlace)
			{
				Source = &Stack.StepCompiledInConstRef<ValueType>(&Local);
			}
			else
			{
				Stack.StepCompiledIn(&Local);
			}
		}
		// A by-value argument takes the local copy over: it is not used again.
		T Get()
		{
			if constexpr (IsConstReference<T>)
			{
				return *Source;
			}
			else if constexpr (IsByReference<T>)
			{
				return *Target;
			}
			else
			{
				return std::move(Local);
			}
		}
	};

	template <auto Function, typename Tuple, size_t... I>
	void Invoke(UObject* Context, FFrame& Stack, void* Result, std::index_sequence<I...>)
	{
		using Traits = TFunctionTraits<decltype(Function)>;
		constexpr bool bMayReadInPlace = MayReadInPlace<std::tuple_element_t<I, Tuple>...>;
		std::tuple<TArgHolder<std::tuple_element_t<I, Tuple>, bMayReadInPlace>...> Args;
		(std::get<I>(Args).Read(Stack), ...);
		Stack.Finish();
		if (FFrame::IsScriptAborted())
		{
			return;
		}
		auto Call = [&]() -> decltype(auto)
		{
			if constexpr (Traits::bIsStatic)
			{
				return Function(std::get<I>(Args).Get()...);
			}
			else
			{
				using C = typename Traits::ClassType;
				return (static_cast<C*>(Context)->*Function)(std::get<I>(Args).Get()...);
			}
		};
		if constexpr (std::is_void_v<typename Traits::ReturnType>)
		{
			(void)Result;
			Call();
		}
		else if (Result)
		{
			*static_cast<std::remove_cvref_t<typename Traits::ReturnType>*>(Result) = Call();
		}
		else
		{
			(void)Call();
		}
	}
}

template <auto Function>
void NativeThunk(UObject* Context, FFrame& Stack, void* Result)
{
	using Traits = NativeThunkDetail::TFunctionTraits<decltype(Function)>;
	using Args = typename Traits::ArgTypes;
	NativeThunkDetail::Invoke<Function, Args>(Context, Stack, Result, std::make_index_sequence<std::tuple_size_v<Args>>());
}
