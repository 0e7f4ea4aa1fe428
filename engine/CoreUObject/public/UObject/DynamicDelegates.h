#pragma once

#include "UObject/UnrealType.h"

#include <initializer_list>
#include <type_traits>
#include <utility>

// A parameter block for a function, laid out from its parameters; C++ arguments
// are copied in (and out parameters back) through the parameters' properties.
class FParmsBlock
{
public:
	explicit FParmsBlock(const UFunction* Function);
	~FParmsBlock();
	// Data is a raw pointer, so a default copy would leave two blocks with destructors holding the
	// same memory.
	FParmsBlock(const FParmsBlock&) = delete;
	FParmsBlock& operator=(const FParmsBlock&) = delete;

	uint8* GetData() const { return Data; }
	FProperty* GetParam(int32 Index) const;
	void SetParam(int32 Index, const void* Value) const;
	// Moves the value in (Value is left valid but emptied).
	void MoveParam(int32 Index, void* Value) const;
	void GetParam(int32 Index, void* OutValue) const;

private:
	const UFunction* Function;
	uint8* Data;
};

namespace DynamicDelegateDetail
{
	// FString& counts as an output, while FString, const FString& and FString&& do not.
	template <typename T>
	constexpr bool IsOutArgument = std::is_lvalue_reference_v<T> && !std::is_const_v<std::remove_reference_t<T>>;

	// Pointers to const objects are stored as plain object pointers in the block.
	template <typename T>
	const void* ArgumentAddress(const T& Value) { return &Value; }

	template <typename... Args, size_t... I>
	void Marshal(const FParmsBlock& Block, std::index_sequence<I...>, const Args&... Values)
	{
		(Block.SetParam(int32(I), ArgumentAddress(Values)), ...);
	}

	// Each value becomes the parameter's own type (moved when given as an rvalue,
	// copied otherwise), which then moves into the block.
	template <typename... Args, typename... ValueTypes, size_t... I>
	void MarshalMoved(const FParmsBlock& Block, std::index_sequence<I...>, ValueTypes&&... Values)
	{
		auto MoveOne = [&Block]<typename A, typename V>(int32 Index, V&& Value)
		{
			std::remove_cvref_t<A> Owned(std::forward<V>(Value));
			Block.MoveParam(Index, &Owned);
		};
		(MoveOne.template operator()<Args>(int32(I), std::forward<ValueTypes>(Values)), ...);
	}

	template <typename... Args, size_t... I>
	void CopyOut(const FParmsBlock& Block, std::index_sequence<I...>, Args&&... Values)
	{
		// The index also advances over skipped arguments, so it stays in step with the parameters.
		// A by-value int32 arrives here as int32&& and is skipped; an int32& stays an lvalue
		// reference and is written back.
		auto CopyOne = [&Block]<typename A>(int32 Index, A&& Value)
		{
			if constexpr (IsOutArgument<A&&>)
			{
				Block.GetParam(Index, &Value);
			}
		};
		(CopyOne(int32(I), std::forward<Args>(Values)), ...);
	}
}

// A dynamic delegate of a declared signature, callable from C++.
template <typename Derived, typename Signature>
class TDynamicDelegate;

// Matches void signatures only; the primary template has no definition, so another return type
// fails to compile.
template <typename Derived, typename... Args>
class TDynamicDelegate<Derived, void(Args...)> : public FScriptDelegate
{
public:
	using FDelegateSignatureTag = void;
	using FSignaturePointer = void (*)(Args...);
	static constexpr bool bIsMulticast = false;

	bool ExecuteIfBound(Args... Values) const
	{
		// Checked first so that an unbound call builds no block and leaves output arguments
		// untouched.
		if (!IsBound())
		{
			return false;
		}
		const FParmsBlock Block(TReflectedType<Derived>::Signature);
		// Values go in as lvalues because CopyOut still needs them. Outputs are copied in too, so
		// the bound function starts from the caller's values.
		DynamicDelegateDetail::Marshal<Args...>(Block, std::index_sequence_for<Args...>(), Values...);
		ProcessDelegate(Block.GetData());
		DynamicDelegateDetail::CopyOut<Args...>(Block, std::index_sequence_for<Args...>(), std::forward<Args>(Values)...);
		return true;
	}
	void Execute(Args... Values) const { ExecuteIfBound(std::forward<Args>(Values)...); }
};

template <typename Derived, typename Signature>
class TDynamicMulticastDelegate;

template <typename Derived, typename... Args>
class TDynamicMulticastDelegate<Derived, void(Args...)> : public FMulticastScriptDelegate
{
public:
	using FDelegateSignatureTag = void;
	using FSignaturePointer = void (*)(Args...);
	static constexpr bool bIsMulticast = true;

	void Broadcast(Args... Values) const { BroadcastMoved(std::forward<Args>(Values)...); }
	// Broadcasts values the caller gives up (an event record about to be discarded):
	// arguments given as rvalues move into the parameter block instead of being copied.
	template <typename... ValueTypes>
	void BroadcastMoved(ValueTypes&&... Values) const
	{
		static_assert(sizeof...(ValueTypes) == sizeof...(Args), "one value per parameter");
		const FParmsBlock Block(TReflectedType<Derived>::Signature);
		DynamicDelegateDetail::MarshalMoved<Args...>(Block, std::index_sequence_for<Args...>(), std::forward<ValueTypes>(Values)...);
		ProcessMulticastDelegate(Block.GetData());
	}
	// Binds a function of Object by name, as AddDynamic does.
	void AddUniqueDynamic(UObject* Object, const FName& FunctionName)
	{
		FScriptDelegate Delegate;
		Delegate.BindUFunction(Object, FunctionName);
		AddUnique(Delegate);
	}
	void RemoveDynamic(UObject* Object, const FName& FunctionName) { Remove(Object, FunctionName); }
};

#define DYNAMIC_DELEGATE_BODY(Name, ...) \
	static constexpr const TCHAR* SignatureName = &TEXT(#Name)[1]; /* the name without its "F" */ \
	static std::initializer_list<const TCHAR*> ParamNames() { static const std::initializer_list<const TCHAR*> Names = {__VA_ARGS__}; return Names; }

#define DECLARE_DYNAMIC_DELEGATE_OneParam(Name, T1, N1) \
	struct Name : TDynamicDelegate<Name, void(T1)> { DYNAMIC_DELEGATE_BODY(Name, TEXT(#N1)) };
#define DECLARE_DYNAMIC_DELEGATE_TwoParams(Name, T1, N1, T2, N2) \
	struct Name : TDynamicDelegate<Name, void(T1, T2)> { DYNAMIC_DELEGATE_BODY(Name, TEXT(#N1), TEXT(#N2)) };
#define DECLARE_DYNAMIC_DELEGATE_ThreeParams(Name, T1, N1, T2, N2, T3, N3) \
	struct Name : TDynamicDelegate<Name, void(T1, T2, T3)> { DYNAMIC_DELEGATE_BODY(Name, TEXT(#N1), TEXT(#N2), TEXT(#N3)) };

#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(Name, T1, N1) \
	struct Name : TDynamicMulticastDelegate<Name, void(T1)> { DYNAMIC_DELEGATE_BODY(Name, TEXT(#N1)) };
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(Name, T1, N1, T2, N2) \
	struct Name : TDynamicMulticastDelegate<Name, void(T1, T2)> { DYNAMIC_DELEGATE_BODY(Name, TEXT(#N1), TEXT(#N2)) };
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(Name, T1, N1, T2, N2, T3, N3) \
	struct Name : TDynamicMulticastDelegate<Name, void(T1, T2, T3)> { DYNAMIC_DELEGATE_BODY(Name, TEXT(#N1), TEXT(#N2), TEXT(#N3)) };
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(Name, T1, N1, T2, N2, T3, N3, T4, N4) \
	struct Name : TDynamicMulticastDelegate<Name, void(T1, T2, T3, T4)> { DYNAMIC_DELEGATE_BODY(Name, TEXT(#N1), TEXT(#N2), TEXT(#N3), TEXT(#N4)) };
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(Name, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5) \
	struct Name : TDynamicMulticastDelegate<Name, void(T1, T2, T3, T4, T5)> { DYNAMIC_DELEGATE_BODY(Name, TEXT(#N1), TEXT(#N2), TEXT(#N3), TEXT(#N4), TEXT(#N5)) };
