/*
 * Finds the existing name nearest to a misspelt one, and gathers the names to compare it with.
 * SuggestName measures each candidate by edit distance, under a limit that grows with the written
 * name. The lists are read from reflection on each call, so they follow the types present at that
 * moment.
 */
#include "ContentSuggestions.h"
#include "ContentTypes.h"

#include "UObject/UObjectGlobals.h"

#include <algorithm>
#include <vector>

namespace
{
	// Levenshtein distance of the lower-cased names.
	int32 EditDistance(const FString& A, const FString& B)
	{
		const FString Left = A.ToLower();
		const FString Right = B.ToLower();
		// One row of the distance table is enough: Row[J] is the cost of turning the part of Left
		// read so far into the first J letters of Right. Diagonal saves the old value to the upper
		// left before it is overwritten.
		std::vector<int32> Row(size_t(Right.Len()) + 1);
		for (int32 J = 0; J <= Right.Len(); ++J)
		{
			Row[size_t(J)] = J;
		}
		for (int32 I = 1; I <= Left.Len(); ++I)
		{
			int32 Diagonal = Row[0];
			Row[0] = I;
			for (int32 J = 1; J <= Right.Len(); ++J)
			{
				const int32 Above = Row[size_t(J)];
				Row[size_t(J)] = std::min({Above + 1, Row[size_t(J) - 1] + 1, Diagonal + (Left[I - 1] == Right[J - 1] ? 0 : 1)});
				Diagonal = Above;
			}
		}
		return Row[size_t(Right.Len())];
	}

	// The fields of Struct (and its parents) that have one of Flags.
	template <typename FieldType>
	TArray<FString> FieldNames(const UStruct* Struct, EPropertyFlags Flags)
	{
		TArray<FString> Names;
		for (TFieldIterator<FieldType> It(Struct); It; ++It)
		{
			if (It->HasAnyPropertyFlags(Flags))
			{
				Names.Add(It->GetName());
			}
		}
		return Names;
	}

	template <typename Visitor>
	void ForEachClassUp(const UClass* Class, Visitor&& Visit)
	{
		for (; Class; Class = Class->GetSuperClass())
		{
			Visit(Class);
		}
	}
}

// Six letters give a limit of (6 + 2) / 3 + 1 = 3, so distances 0 to 2 pass.
FString SuggestName(const FString& Written, const TArray<FString>& Known)
{
	// A third of the name may be wrong (at least one letter), no more; names of
	// one or two letters are too short to tell a slip from another name.
	int32 Best = Written.Len() < 3 ? 0 : (Written.Len() + 2) / 3 + 1;
	const FString* Closest = nullptr;
	for (const FString& Name : Known)
	{
		const int32 Distance = EditDistance(Written, Name);
		// Of two equally near names the earlier stays. The same name in other case has distance 0
		// and is still suggested; an exact match is not.
		if (Distance < Best && !Name.Equals(Written, ESearchCase::CaseSensitive))
		{
			Best = Distance;
			Closest = &Name;
		}
	}
	return Closest ? FString::Printf(TEXT(" (did you mean %s?)"), **Closest) : FString();
}

namespace ContentNames
{
	TArray<FString> CallableFunctions(const UClass* Class)
	{
		TArray<FString> Names;
		ForEachClassUp(Class, [&Names](const UClass* Each) {
			for (const UFunction* Function : Each->GetOwnFunctions())
			{
				// Delegate signatures are functions in reflection too, but cannot be called by
				// name.
				if (Function->HasAnyFunctionFlags(FUNC_BlueprintCallable) && !Function->HasAnyFunctionFlags(FUNC_Delegate))
				{
					Names.Add(Function->GetName());
				}
			}
		});
		return Names;
	}

	TArray<FString> Events(const UClass* Class)
	{
		return FieldNames<FMulticastDelegateProperty>(Class, CPF_BlueprintAssignable);
	}

	TArray<FString> Classes()
	{
		TArray<FString> Names;
		ForEachObjectOfClass(UClass::StaticClass(), [&Names](UObject* Object) { Names.Add(GetPrefixedClassName(static_cast<UClass*>(Object))); });
		return Names;
	}

	TArray<FString> Params(const UFunction* Function)
	{
		return FieldNames<FProperty>(Function, CPF_Parm);
	}
}
