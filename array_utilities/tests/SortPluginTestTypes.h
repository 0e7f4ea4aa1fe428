#pragma once

// What the node tests bind and call: native predicates a Blueprint would bind,
// actors placed at given locations, and node calls through reflection.
#include "SortPluginBPLibrary.h"
#include "UObject/DynamicDelegates.h"

#include <utility>
#include <vector>

// Predicates bound to the library's delegates. Each records its runs.
UCLASS()
class UPredicateProbe : public UObject
{
	DECLARE_UCLASS(UPredicateProbe, UObject)
public:
	std::vector<std::pair<int32, int32>> IntRuns;
	TArray<FString> StringRuns;
	int32 RunCount = 0;
	// The caller's array that IntLessGrowingArray grows while a node works on it.
	TArray<int32>* ArrayToChange = nullptr;

	UFUNCTION() void IntLess(const int32& A, const int32& B, bool& Result);
	UFUNCTION() void IntAboveTwo(const int32& Value, bool& Result);
	UFUNCTION() void IntNeverAnswers(const int32& A, const int32& B, bool& Result);
	UFUNCTION() void IntLessThenDestroyed(const int32& A, const int32& B, bool& Result);
	UFUNCTION() void IntRandomAnswer(const int32& A, const int32& B, bool& Result);
	UFUNCTION() void IntLessGrowingArray(const int32& A, const int32& B, bool& Result);
	UFUNCTION() void IntAboveTwoEmptyingArray(const int32& Value, bool& Result);
	UFUNCTION() void FloatLess(const float& A, const float& B, bool& Result);
	UFUNCTION() void FloatPositive(const float& Value, bool& Result);
	UFUNCTION() void NameLess(const FName& A, const FName& B, bool& Result);
	UFUNCTION() void NameIsNotNone(const FName& Value, bool& Result);
	UFUNCTION() void StringLess(FString A, FString B, bool& Result);
	UFUNCTION() void StringRandomAnswer(FString A, FString B, bool& Result);
	UFUNCTION() void StringChangesValue(FString Value, bool& Result);
	UFUNCTION() void VectorXLess(const FVector& A, const FVector& B, bool& Result);
	UFUNCTION() void VectorAboveGround(const FVector& Value, bool& Result);
	UFUNCTION() void ActorXLess(const AActor* A, const AActor* B, bool& Result);
	UFUNCTION() void ActorIsSet(const AActor* Value, bool& Result);
	UFUNCTION() void ObjectXLess(const UObject* A, const UObject* B, bool& Result);
	UFUNCTION() void ObjectIsSet(const UObject* Value, bool& Result);
	// The right parameters in a different shape or of a different type.
	UFUNCTION() void IntLessByValue(int32 A, int32 B, bool& Result);
	UFUNCTION() void IntLessWithoutResult(const int32& A, const int32& B);
	UFUNCTION() void Int64Less(const int64& A, const int64& B, bool& Result);
	// For predicates written as Blueprint functions.
	UFUNCTION() static bool IsLess(int32 A, int32 B) { return A < B; }
};

namespace SortPluginTest
{
	// An actor standing at Location, as one placed in a level.
	AActor* SpawnActorAt(const FVector& Location);

	template <typename DelegateType>
	DelegateType Bound(UObject* Object, const TCHAR* FunctionName)
	{
		DelegateType Delegate;
		Delegate.BindUFunction(Object, FName(FunctionName));
		return Delegate;
	}

	// One call of a library node through reflection, as the Blueprint VM makes it:
	// the node found by name, its parameters set and read by name in a block laid
	// out from the node's parameters.
	class FNodeCall
	{
	public:
		explicit FNodeCall(const TCHAR* NodeName);

		template <typename T>
		FNodeCall& With(const TCHAR* ParamName, const T& Value)
		{
			*Slot<T>(ParamName) = Value;
			return *this;
		}
		FNodeCall& Run();
		template <typename T>
		T Out(const TCHAR* ParamName) const { return *Slot<T>(ParamName); }
		template <typename T>
		T Result() const { return Out<T>(TEXT("ReturnValue")); }

	private:
		template <typename T>
		T* Slot(const TCHAR* ParamName) const { return static_cast<T*>(SlotOfSize(ParamName, sizeof(T))); }
		void* SlotOfSize(const TCHAR* ParamName, SIZE_T Size) const;

		UFunction* Function;
		FParmsBlock Block;
	};
}
