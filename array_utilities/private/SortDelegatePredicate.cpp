/*
 * Decides whether a parameter block laid out for one signature can be handed to another function,
 * by walking both parameter lists in step and comparing them pair by pair.
 */
#include "SortDelegatePredicate.h"

namespace SortPlugin
{
	namespace
	{
		// The type a property names beyond its kind: the struct of a struct, the
		// class of an object reference.
		const UObject* ValueTypeOf(const FProperty* Property)
		{
			if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
			{
				return Struct->Struct;
			}
			if (const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(Property))
			{
				return Object->PropertyClass;
			}
			return nullptr;
		}

		bool IsSameParameter(const FProperty* Mine, const FProperty* Theirs)
		{
			// The block reaches ProcessEvent as a bare pointer, so layout must agree as well as
			// kind. Kinds without a value type compare nullptr with nullptr and pass; an object
			// parameter of another class, even a parent class, is refused.
			return Mine->GetClass() == Theirs->GetClass()
				&& Mine->ElementSize == Theirs->ElementSize
				&& Mine->ArrayDim == Theirs->ArrayDim
				&& Mine->GetOffset_ForInternal() == Theirs->GetOffset_ForInternal()
				&& Mine->HasAnyPropertyFlags(CPF_ReturnParm) == Theirs->HasAnyPropertyFlags(CPF_ReturnParm)
				&& ValueTypeOf(Mine) == ValueTypeOf(Theirs);
		}
	}

	bool TakesParametersOf(const UFunction* Function, const UFunction* Signature)
	{
		if (!Signature || Function->NumParms != Signature->NumParms || Function->ParmsSize != Signature->ParmsSize)
		{
			return false;
		}
		// Parameters lead both member chains, in order.
		const FField* Mine = Function->ChildProperties;
		const FField* Theirs = Signature->ChildProperties;
		for (int32 Index = 0; Index < Signature->NumParms; ++Index, Mine = Mine->Next, Theirs = Theirs->Next)
		{
			// Only the first NumParms members are visited, so the casts to FProperty hold; local
			// variables come later in the chain.
			if (!Mine || !Theirs || !IsSameParameter(static_cast<const FProperty*>(Mine), static_cast<const FProperty*>(Theirs)))
			{
				return false;
			}
		}
		return true;
	}
}
