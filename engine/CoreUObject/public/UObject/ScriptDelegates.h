#pragma once

#include "UObject/WeakObjectPtr.h"

// A Blueprint callback: a weak object and the name of one of its functions.
class FScriptDelegate
{
public:
	void BindUFunction(UObject* InObject, const FName& InFunctionName)
	{
		Object = InObject;
		FunctionName = InFunctionName;
	}
	void Unbind() { Object.Reset(); FunctionName = NAME_None; }
	void Clear() { Unbind(); }

	// Bound to a function name on an object that still lives.
	bool IsBound() const;
	bool IsBoundToObject(const UObject* InObject) const { return InObject && Object.Get() == InObject; }
	UObject* GetUObject() const { return Object.Get(); }
	FName GetFunctionName() const { return FunctionName; }
	// Whether the object it was bound to is gone.
	bool IsStale() const { return Object.IsStale(); }

	// Runs the function with a parameter block laid out from its parameters;
	// does nothing when unbound or when the object or function is missing.
	void ProcessDelegate(void* Parameters) const;
	bool ExecuteIfBound(void* Parameters) const;

	bool operator==(const FScriptDelegate& Other) const { return Object == Other.Object && FunctionName == Other.FunctionName; }
	bool operator!=(const FScriptDelegate& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FScriptDelegate& Delegate) { return GetTypeHash(Delegate.Object) ^ GetTypeHash(Delegate.FunctionName); }

	// "ObjectName.FunctionName", or "None" when unbound.
	FString ToString() const;

private:
	FWeakObjectPtr Object;
	FName FunctionName;
};

// A Blueprint event: every binding whose object still lives receives a broadcast.
class FMulticastScriptDelegate
{
public:
	bool IsBound() const;
	bool Contains(const FScriptDelegate& Delegate) const { return InvocationList.Contains(Delegate); }
	bool Contains(const UObject* Object, FName FunctionName) const;
	void Add(const FScriptDelegate& Delegate);
	void AddUnique(const FScriptDelegate& Delegate);
	void Remove(const FScriptDelegate& Delegate);
	void Remove(const UObject* Object, FName FunctionName);
	void RemoveAll(const UObject* Object);
	void Clear() { InvocationList.Empty(); }
	// Runs every live binding, in the order bound, each with its own copy of the
	// block's values passed to ProcessEvent; dead bindings are dropped.
	void ProcessMulticastDelegate(void* Parameters) const;
	const TArray<FScriptDelegate>& GetAllBindings() const { return InvocationList; }

	bool operator==(const FMulticastScriptDelegate& Other) const { return InvocationList == Other.InvocationList; }
	FString ToString() const;

private:
	void CompactInvocationList() const;
	mutable TArray<FScriptDelegate> InvocationList;
};
