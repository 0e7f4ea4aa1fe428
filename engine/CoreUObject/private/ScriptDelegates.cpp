/*
 * Binds an object to a function name, looks the function up only when called, and runs it on a raw
 * parameter block. The multicast form holds a list of such bindings, drops stale ones when the
 * list is changed or broadcast, and calls the rest one by one. FParmsBlock makes the memory for a
 * call: it initialises a value for each member of a UFunction, lets callers fill and read them by
 * index, and destroys them at its own end.
 */
#include "UObject/DynamicDelegates.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/Stack.h"

bool FScriptDelegate::IsBound() const
{
	return !FunctionName.IsNone() && Object.Get() != nullptr;
}

void FScriptDelegate::ProcessDelegate(void* Parameters) const
{
	UObject* Target = Object.Get();
	if (!Target || FunctionName.IsNone())
	{
		return;
	}
	UFunction* Function = Target->FindFunction(FunctionName);
	if (!Function)
	{
		// The name is resolved at each call, so the target may turn out to lack it. That is
		// reported, while an unbound delegate returns silently above.
		FFrame::KismetExecutionMessage(*FString::Printf(TEXT("Delegate bound to %s has no function %s"), *Target->GetName(), *FunctionName.ToString()));
		return;
	}
	Target->ProcessEvent(Function, Parameters);
}

bool FScriptDelegate::ExecuteIfBound(void* Parameters) const
{
	if (!IsBound())
	{
		return false;
	}
	ProcessDelegate(Parameters);
	// True means the delegate was bound, not that a function ran: a name the target lacks still
	// gives true.
	return true;
}

FString FScriptDelegate::ToString() const
{
	const UObject* Target = Object.Get();
	if (!Target || FunctionName.IsNone())
	{
		return TEXT("None");
	}
	return Target->GetPathName() + TEXT(".") + FunctionName.ToString();
}

bool FMulticastScriptDelegate::IsBound() const
{
	for (const FScriptDelegate& Delegate : InvocationList)
	{
		if (Delegate.IsBound())
		{
			return true;
		}
	}
	return false;
}

bool FMulticastScriptDelegate::Contains(const UObject* Object, FName FunctionName) const
{
	for (const FScriptDelegate& Delegate : InvocationList)
	{
		if (Delegate.IsBoundToObject(Object) && Delegate.GetFunctionName() == FunctionName)
		{
			return true;
		}
	}
	return false;
}

void FMulticastScriptDelegate::CompactInvocationList() const
{
	InvocationList.RemoveAll([](const FScriptDelegate& Delegate) { return Delegate.IsStale(); });
}

void FMulticastScriptDelegate::Add(const FScriptDelegate& Delegate)
{
	CompactInvocationList();
	// Duplicates are kept here, so a delegate added twice runs twice per broadcast.
	InvocationList.Add(Delegate);
}

void FMulticastScriptDelegate::AddUnique(const FScriptDelegate& Delegate)
{
	CompactInvocationList();
	InvocationList.AddUnique(Delegate);
}

void FMulticastScriptDelegate::Remove(const FScriptDelegate& Delegate)
{
	// Takes out a single entry, so a delegate added twice stays bound once. The overload by object
	// and name removes every match.
	InvocationList.RemoveSingle(Delegate);
	CompactInvocationList();
}

void FMulticastScriptDelegate::Remove(const UObject* Object, FName FunctionName)
{
	InvocationList.RemoveAll([&](const FScriptDelegate& Delegate) { return Delegate.IsBoundToObject(Object) && Delegate.GetFunctionName() == FunctionName; });
	CompactInvocationList();
}

void FMulticastScriptDelegate::RemoveAll(const UObject* Object)
{
	InvocationList.RemoveAll([&](const FScriptDelegate& Delegate) { return Delegate.IsBoundToObject(Object); });
	CompactInvocationList();
}

void FMulticastScriptDelegate::ProcessMulticastDelegate(void* Parameters) const
{
	// Handlers may bind or unbind while the event runs: run a snapshot. Each
	// handler gets the block as the broadcaster filled it.
	CompactInvocationList();
	// A handler removed by an earlier one still runs this time, and one added meanwhile waits for
	// the next broadcast.
	const TArray<FScriptDelegate> Snapshot = InvocationList;
	for (const FScriptDelegate& Delegate : Snapshot)
	{
		// Tested at each turn, because an earlier handler may have destroyed this one's object
		// since the list was compacted.
		if (Delegate.IsBound())
		{
			Delegate.ProcessDelegate(Parameters);
		}
	}
}

FString FMulticastScriptDelegate::ToString() const
{
	FString Result = TEXT("(");
	bool bFirst = true;
	for (const FScriptDelegate& Delegate : InvocationList)
	{
		// Skipped before the comma is written, so dead entries leave no gap; with nothing bound
		// the text is "()".
		if (!Delegate.IsBound())
		{
			continue;
		}
		if (!bFirst)
		{
			Result += TEXT(",");
		}
		bFirst = false;
		Result += Delegate.ToString();
	}
	return Result + TEXT(")");
}

// FParmsBlock ---------------------------------------------------------------------------

FParmsBlock::FParmsBlock(const UFunction* InFunction)
	: Function(InFunction)
{
	check(Function);
	const SIZE_T Size = SIZE_T(Function->GetPropertiesSize() > 0 ? Function->GetPropertiesSize() : 1);
	// aligned_alloc wants a multiple of the alignment: 20 bytes become (20 + 15) / 16 * 16 = 32. A
	// function without members asks for 1 byte and gets 16.
	Data = static_cast<uint8*>(std::aligned_alloc(16, (Size + 15) / 16 * 16));
	FMemory::Memzero(Data, Size);
	for (FField* Field = Function->ChildProperties; Field; Field = Field->Next)
	{
		static_cast<FProperty*>(Field)->InitializeValue_InContainer(Data);
	}
}

FParmsBlock::~FParmsBlock()
{
	// Walks the same chain as the constructor, so the function must outlive the block with its
	// members unchanged.
	for (FField* Field = Function->ChildProperties; Field; Field = Field->Next)
	{
		static_cast<FProperty*>(Field)->DestroyValue_InContainer(Data);
	}
	std::free(Data);
}

// Counts along ChildProperties from 0; past the last member the result is null. SetParam,
// MoveParam and the copying GetParam need an index that exists.
FProperty* FParmsBlock::GetParam(int32 Index) const
{
	FField* Field = Function->ChildProperties;
	for (int32 I = 0; Field && I < Index; ++I)
	{
		Field = Field->Next;
	}
	return static_cast<FProperty*>(Field);
}

void FParmsBlock::SetParam(int32 Index, const void* Value) const
{
	FProperty* Property = GetParam(Index);
	Property->CopyCompleteValue(Property->ContainerPtrToValuePtr(Data), Value);
}

void FParmsBlock::MoveParam(int32 Index, void* Value) const
{
	FProperty* Property = GetParam(Index);
	Property->MoveCompleteValue(Property->ContainerPtrToValuePtr(Data), Value);
}

void FParmsBlock::GetParam(int32 Index, void* OutValue) const
{
	FProperty* Property = GetParam(Index);
	Property->CopyCompleteValue(OutValue, Property->ContainerPtrToValuePtr(Data));
}
