#pragma once

#include "CoreTypes.h"
#include "Templates/SharedPointer.h"

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

// How a delegate bound to an object learns that the object is gone. Plain C++
// objects carry no such knowledge (a raw binding trusts its caller); the object
// system specialises this for UObject-derived classes with a weak object pointer.
template <typename T>
struct TDelegateLiveness
{
	static std::function<bool()> Make(const T*) { return nullptr; }
};

// A single-cast native delegate with the engine's binding names. Executing one
// whose bound object has died does nothing (ExecuteIfBound) or returns a default.
template <typename Signature>
class TDelegate;

template <typename RetType, typename... ArgTypes>
class TDelegate<RetType(ArgTypes...)>
{
public:
	using FFunction = std::function<RetType(ArgTypes...)>;

	TDelegate() = default;

	template <typename FunctorType>
	static TDelegate CreateLambda(FunctorType&& Functor)
	{
		TDelegate Result;
		Result.Function = FFunction(std::forward<FunctorType>(Functor));
		return Result;
	}
	template <typename UserClass, typename MethodType>
	static TDelegate CreateRaw(UserClass* Object, MethodType Method)
	{
		return CreateLambda([Object, Method](ArgTypes... Args) -> RetType { return (Object->*Method)(std::forward<ArgTypes>(Args)...); });
	}
	template <typename UserClass, typename MethodType>
	static TDelegate CreateSP(const std::shared_ptr<UserClass>& Object, MethodType Method)
	{
		TDelegate Result;
		std::weak_ptr<UserClass> Weak = Object;
		Result.Function = [Weak, Method](ArgTypes... Args) -> RetType { return (Weak.lock().get()->*Method)(std::forward<ArgTypes>(Args)...); };
		Result.IsAlive = [Weak] { return !Weak.expired(); };
		return Result;
	}
	template <typename UserClass, typename MethodType>
	static TDelegate CreateUObject(UserClass* Object, MethodType Method)
	{
		TDelegate Result = CreateRaw(Object, Method);
		Result.IsAlive = TDelegateLiveness<UserClass>::Make(Object);
		return Result;
	}

	template <typename FunctorType>
	void BindLambda(FunctorType&& Functor) { *this = CreateLambda(std::forward<FunctorType>(Functor)); }
	template <typename UserClass, typename MethodType>
	void BindRaw(UserClass* Object, MethodType Method) { *this = CreateRaw(Object, Method); }
	template <typename UserClass, typename MethodType>
	void BindSP(const std::shared_ptr<UserClass>& Object, MethodType Method) { *this = CreateSP(Object, Method); }
	template <typename UserClass, typename MethodType>
	void BindUObject(UserClass* Object, MethodType Method) { *this = CreateUObject(Object, Method); }

	void Unbind() { Function = nullptr; IsAlive = nullptr; }
	bool IsBound() const { return Function && (!IsAlive || IsAlive()); }

	RetType Execute(ArgTypes... Args) const
	{
		check(IsBound());
		return Function(std::forward<ArgTypes>(Args)...);
	}
	// Runs the delegate when it is bound to something alive; true when it ran.
	bool ExecuteIfBound(ArgTypes... Args) const requires std::same_as<RetType, void>
	{
		if (!IsBound())
		{
			return false;
		}
		Function(std::forward<ArgTypes>(Args)...);
		return true;
	}

private:
	FFunction Function;
	std::function<bool()> IsAlive;
};

#define DECLARE_DELEGATE(Name) using Name = TDelegate<void()>
#define DECLARE_DELEGATE_OneParam(Name, P1) using Name = TDelegate<void(P1)>
#define DECLARE_DELEGATE_TwoParams(Name, P1, P2) using Name = TDelegate<void(P1, P2)>
#define DECLARE_DELEGATE_ThreeParams(Name, P1, P2, P3) using Name = TDelegate<void(P1, P2, P3)>
#define DECLARE_DELEGATE_FourParams(Name, P1, P2, P3, P4) using Name = TDelegate<void(P1, P2, P3, P4)>
#define DECLARE_DELEGATE_RetVal(Ret, Name) using Name = TDelegate<Ret()>
#define DECLARE_DELEGATE_RetVal_OneParam(Ret, Name, P1) using Name = TDelegate<Ret(P1)>
#define DECLARE_DELEGATE_RetVal_TwoParams(Ret, Name, P1, P2) using Name = TDelegate<Ret(P1, P2)>
