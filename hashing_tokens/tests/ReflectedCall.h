/*
 * Lets a test call a native function by name through reflection. The constructor finds the
 * function and initialises a parameter block, Set fills parameters, Invoke hands the block to
 * ProcessEvent, and Get or ReturnValue read the results from that same block. Check GetFunction()
 * before the rest, since a failed lookup leaves the block empty and Owner null.
 */
#pragma once

#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

/**
 * One call of a native function found by name through reflection, made as the Blueprint VM makes it:
 * a parameter block laid out from the function's properties, handed to ProcessEvent.
 */
class FReflectedCall
{
public:
	FReflectedCall(UClass* Class, const TCHAR* FunctionName)
		: Function(Class ? Class->FindFunctionByName(FName(FunctionName)) : nullptr)
	{
		if (Function)
		{
			/* Rounds ParmsSize up to whole max_align_t units and adds one, which keeps the block
			   aligned and non-empty even without parameters. With 32-byte units, 20 bytes give 51
			   / 32 + 1 = 2. */
			Block.resize((Function->ParmsSize + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t) + 1);
			for (TFieldIterator<FProperty> Property(Function); Property; ++Property)
			{
				/* Set assigns to existing values, so strings and containers must be constructed
				   first; the destructor undoes this property by property. */
				Property->InitializeValue_InContainer(Block.data());
			}
			Owner = Class;
		}
	}

	~FReflectedCall()
	{
		if (Function)
		{
			for (TFieldIterator<FProperty> Property(Function); Property; ++Property)
			{
				Property->DestroyValue_InContainer(Block.data());
			}
		}
	}

	/* A copied block would hold the same strings and arrays bit for bit, and both destructors
	   would destroy them. */
	FReflectedCall(const FReflectedCall&) = delete;
	FReflectedCall& operator=(const FReflectedCall&) = delete;

	UFunction* GetFunction() const { return Function; }

	/** Parameter names in declaration order, the return value last. */
	std::vector<FString> ParameterNames() const
	{
		std::vector<FString> Names;
		for (TFieldIterator<FProperty> Property(Function); Property; ++Property)
		{
			Names.push_back(Property->GetName());
		}
		return Names;
	}

	FProperty* Parameter(const TCHAR* Name) const
	{
		FProperty* Property = Function ? Function->FindPropertyByName(FName(Name)) : nullptr;
		EXPECT_NE(Property, nullptr) << "no parameter " << TCHAR_TO_UTF8(Name);
		return Property;
	}

	/* T must be the property's exact C++ type, as the address is simply treated as a T. */
	template <typename T>
	FReflectedCall& Set(const TCHAR* Name, const T& Value)
	{
		*Parameter(Name)->template ContainerPtrToValuePtr<T>(Block.data()) = Value;
		return *this;
	}

	/* The reference points into Block, so it lasts only as long as this object, and a later Invoke
	   can change what it shows. */
	template <typename T>
	const T& Get(const TCHAR* Name) const
	{
		return *Parameter(Name)->template ContainerPtrToValuePtr<T>(Block.data());
	}

	FReflectedCall& Invoke()
	{
		Owner->GetDefaultObject()->ProcessEvent(Function, Block.data());
		return *this;
	}

	template <typename T>
	const T& ReturnValue() const
	{
		return Get<T>(TEXT("ReturnValue"));
	}

private:
	UFunction* Function = nullptr;
	UClass* Owner = nullptr;
	std::vector<std::max_align_t> Block;
};
