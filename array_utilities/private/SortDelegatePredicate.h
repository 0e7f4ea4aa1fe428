#pragma once

#include "CoreUObject.h"

#include <type_traits>

// Running the predicate delegates of the predicate nodes.
namespace SortPlugin
{
	// The parameter blocks of one run, laid out as the delegate signatures lay out
	// their parameters: copies of the arguments in order, then Result.
	template <typename ArgType>
	struct TFilterParms
	{
		ArgType Value;
		bool Result = false;
	};

	template <typename ArgType>
	struct TSortParms
	{
		ArgType A;
		ArgType B;
		bool Result = false;
	};

	// The type a delegate's block holds for each argument: the type of its first
	// parameter without reference or const (a pointer to const stays one).
	template <typename SignaturePointer>
	struct TFirstParameter;

	template <typename First, typename... Rest>
	struct TFirstParameter<void (*)(First, Rest...)>
	{
		using Type = std::remove_cvref_t<First>;
	};

	template <typename DelegateType>
	using TPredicateArgument = typename TFirstParameter<typename DelegateType::FSignaturePointer>::Type;

	// Whether a block laid out for Signature is what Function reads: the same number
	// of parameters, each of the same kind, type, size and position.
	bool TakesParametersOf(const UFunction* Function, const UFunction* Signature);

	// Runs the function Delegate is bound to with Parms, when it can run: it names a
	// function, its object still lives (the reference is weak, so a destroyed or
	// pending-kill object counts as gone) and that object's class has a function of
	// that name with the delegate's parameters. Checked at every run, since a run may
	// destroy the object. Returns whether it ran; Parms.Result holds the answer.
	template <typename DelegateType, typename ParmsType>
	bool ExecutePredicateDelegate(const DelegateType& Delegate, ParmsType& Parms)
	{
		const FName FunctionName = Delegate.GetFunctionName();
		if (FunctionName.IsNone())
		{
			return false;
		}
		UObject* const Object = Delegate.GetUObject();
		if (!Object)
		{
			return false;
		}
		UFunction* const Function = Object->FindFunction(FunctionName);
		if (!Function || !TakesParametersOf(Function, TReflectedType<DelegateType>::Signature))
		{
			return false;
		}
		Object->ProcessEvent(Function, &Parms);
		return true;
	}

	// The test of a predicate node: one delegate run per test, with the arguments in
	// the order the node asks (A and B for a sort, Value for a filter). A delegate
	// that cannot run answers false, and InvertResult turns every answer around.
	// Holds its own copy of the delegate, whose object reference stays weak.
	template <typename DelegateType>
	class FSortDelegatePredicate
	{
		using ArgType = TPredicateArgument<DelegateType>;

	public:
		FSortDelegatePredicate(const DelegateType& InPredicateFunction, bool bInInvertResult)
			: PredicateFunction(InPredicateFunction), bInvertResult(bInInvertResult) {}

		template <typename ElementType>
		bool operator()(const ElementType& A, const ElementType& B) const
		{
			TSortParms<ArgType> Parms{A, B};
			return Answer(Parms);
		}

		template <typename ElementType>
		bool operator()(const ElementType& Value) const
		{
			TFilterParms<ArgType> Parms{Value};
			return Answer(Parms);
		}

	private:
		template <typename ParmsType>
		bool Answer(ParmsType& Parms) const
		{
			ExecutePredicateDelegate(PredicateFunction, Parms);
			return Parms.Result != bInvertResult;
		}

		DelegateType PredicateFunction;
		bool bInvertResult;
	};
}
