#pragma once

#include "UObject/NativeThunk.h"
#include "UObject/PropertyFactory.h"

#include <functional>
#include <initializer_list>
#include <tuple>
#include <type_traits>
#include <vector>

// Registration of a module's reflected types, written once beside the code in the
// module's reflection file:
//
//   static FPackageRegistrant Registrant(TEXT("/Script/MyModule"), [](FPackageBuilder& Package)
//   {
//       Package.Enum<EMyEnum>(TEXT("EMyEnum"), {{TEXT("A"), 0}, {TEXT("B"), 1}});
//       Package.Struct<FMyStruct>(TEXT("MyStruct")).Property(TEXT("Value"), &FMyStruct::Value);
//       Package.Class<UMyLibrary>(TEXT("MyLibrary"))
//           .Function<&UMyLibrary::DoIt>(TEXT("DoIt"), {TEXT("Input"), TEXT("Output")}, FUNC_BlueprintCallable);
//   });
//
// The builder runs twice when the engine completes registration: first every type
// is declared (so types can refer to each other across files and modules), then
// members, functions and bases are defined. Property kinds, sizes, offsets and
// parameter flags are deduced from the C++ types.

enum class ERegistrationPass : uint8 { Declare, Define };

// A parameter name, optionally marked as a by-reference input (UPARAM(ref)) or
// with further property flags.
struct FParamName
{
	FParamName(const TCHAR* InName, EPropertyFlags InExtraFlags = CPF_None) : Name(InName), ExtraFlags(InExtraFlags) {}
	const TCHAR* Name;
	EPropertyFlags ExtraFlags;
	bool bByRefInput = false;
};

inline FParamName RefParam(const TCHAR* Name)
{
	FParamName Param(Name);
	Param.bByRefInput = true;
	return Param;
}

// A parameter of a hand-written exec function, whose type cannot be deduced.
struct FParamSpec
{
	FName Name;
	EPropertyFlags Flags;
	FProperty* (*Create)(const FPropertyParams&);
};

// One key and value of a declaration's metadata: meta=(Key="Value").
struct FMetaDataEntry
{
	const TCHAR* Key;
	const TCHAR* Value;
};

template <typename T>
FParamSpec Param(const TCHAR* Name, EPropertyFlags Flags = CPF_Parm)
{
	return FParamSpec{FName(Name), Flags | CPF_Parm, &CreatePropertyFor<T>};
}

namespace RegistrationDetail
{
	// The flags of a parameter of C++ type T.
	template <typename T>
	constexpr EPropertyFlags ParamFlagsFor()
	{
		using Bare = std::remove_reference_t<T>;
		EPropertyFlags Flags = CPF_Parm;
		if constexpr (std::is_lvalue_reference_v<T> && std::is_const_v<Bare>)
		{
			Flags |= CPF_OutParm | CPF_ReferenceParm | CPF_ConstParm;
		}
		else if constexpr (std::is_lvalue_reference_v<T>)
		{
			Flags |= CPF_OutParm;
		}
		if constexpr (std::is_pointer_v<Bare> && std::is_const_v<std::remove_pointer_t<Bare>>)
		{
			Flags |= CPF_ConstParm;
		}
		return Flags;
	}

	template <typename T>
	using TStoredType = std::remove_const_t<std::remove_pointer_t<std::remove_cvref_t<T>>>;

	template <typename T>
	using TPropertyType = std::conditional_t<std::is_pointer_v<std::remove_cvref_t<T>>,
		std::remove_const_t<std::remove_pointer_t<std::remove_cvref_t<T>>>*, std::remove_cvref_t<T>>;

	UPackage* FindOrCreateScriptPackage(const TCHAR* Name);
	UEnum* DeclareEnum(UPackage* Package, const TCHAR* Name);
	UScriptStruct* DeclareStruct(UPackage* Package, const TCHAR* Name, ICppStructOps* Ops);
	UClass* DeclareClass(UPackage* Package, const TCHAR* Name, FClassConstructor Constructor, int32 Size, int32 Alignment, EClassFlags Flags);
	UFunction* DeclareFunction(UObject* Outer, const TCHAR* Name, EFunctionFlags Flags, FNativeFuncPtr Func);
	// Appends a parameter or member property to a struct, function or class.
	void AddProperty(UStruct* Owner, FProperty* Property);
	void AddFunction(UClass* Class, UFunction* Function);

	// Adds the parameter properties of signature R(Args...) named by Names.
	template <typename R, typename... Args>
	void AddSignatureParams(UFunction* Function, const std::vector<FParamName>& Names)
	{
		check(Names.size() == sizeof...(Args));
		size_t Index = 0;
		bool bHasOut = false;
		[[maybe_unused]] auto AddOne = [&]<typename A>()
		{
			const FParamName& Name = Names[Index++];
			EPropertyFlags Flags = ParamFlagsFor<A>() | Name.ExtraFlags;
			if (Name.bByRefInput)
			{
				Flags |= CPF_ReferenceParm;
			}
			bHasOut |= (Flags & CPF_OutParm) != 0 && (Flags & CPF_ConstParm) == 0;
			AddProperty(Function, CreatePropertyFor<TPropertyType<A>>({nullptr, Function, FName(Name.Name), -1, Flags}));
		};
		(AddOne.template operator()<Args>(), ...);
		if constexpr (!std::is_void_v<R>)
		{
			AddProperty(Function, CreatePropertyFor<TPropertyType<R>>({nullptr, Function, FName(TEXT("ReturnValue")), -1, CPF_Parm | CPF_OutParm | CPF_ReturnParm}));
			bHasOut = true;
		}
		if (bHasOut)
		{
			Function->FunctionFlags |= FUNC_HasOutParms;
		}
	}

	template <typename R, typename Tuple, size_t... I>
	void AddSignatureParamsFromTuple(UFunction* Function, const std::vector<FParamName>& Names, std::index_sequence<I...>)
	{
		AddSignatureParams<R, std::tuple_element_t<I, Tuple>...>(Function, Names);
	}

	template <typename Owner, typename Member>
	int32 MemberOffset(Member Owner::*Pointer)
	{
		alignas(Owner) static unsigned char Storage[sizeof(Owner)];
		const Owner* Object = reinterpret_cast<const Owner*>(Storage);
		return int32(reinterpret_cast<const unsigned char*>(&(Object->*Pointer)) - Storage);
	}

	// Finds which byte and bit of T a bitfield setter touches.
	template <typename T>
	std::pair<int32, uint8> LocateBitfield(void (*SetBit)(T&))
	{
		alignas(T) unsigned char Clear[sizeof(T)];
		alignas(T) unsigned char Set[sizeof(T)];
		std::memset(Clear, 0, sizeof(T));
		std::memset(Set, 0, sizeof(T));
		SetBit(*reinterpret_cast<T*>(Set));
		for (int32 Byte = 0; Byte < int32(sizeof(T)); ++Byte)
		{
			if (Clear[Byte] != Set[Byte])
			{
				return {Byte, uint8(Clear[Byte] ^ Set[Byte])};
			}
		}
		check(false && "bitfield setter changed nothing");
		return {0, 0};
	}
}

template <typename DelegateType>
void RegisterDelegateSignature(UObject* Outer, ERegistrationPass Pass);

// Members and functions of one struct or class.
template <typename T, typename Derived>
class TStructBuilderBase
{
public:
	TStructBuilderBase(UStruct* InStruct, ERegistrationPass InPass) : Struct(InStruct), Pass(InPass) {}

	template <typename Member>
	Derived& Property(const TCHAR* Name, Member T::*Pointer, EPropertyFlags Flags = CPF_Edit | CPF_BlueprintVisible)
	{
		if (Pass == ERegistrationPass::Define)
		{
			const int32 Offset = RegistrationDetail::MemberOffset(Pointer);
			RegistrationDetail::AddProperty(Struct, CreatePropertyFor<Member>({nullptr, Struct, FName(Name), Offset, Flags}));
		}
		return static_cast<Derived&>(*this);
	}

	// A one-bit bitfield member, located through a setter: [](T& V) { V.bFlag = 1; }.
	Derived& BitfieldProperty(const TCHAR* Name, void (*SetBit)(T&), EPropertyFlags Flags = CPF_Edit | CPF_BlueprintVisible)
	{
		if (Pass == ERegistrationPass::Define)
		{
			const auto [Offset, Mask] = RegistrationDetail::LocateBitfield<T>(SetBit);
			RegistrationDetail::AddProperty(Struct, new FBoolProperty(nullptr, Struct, FName(Name), Offset, Flags, Mask, 1));
		}
		return static_cast<Derived&>(*this);
	}

protected:
	UStruct* Struct;
	ERegistrationPass Pass;
};

template <typename T>
class TStructBuilder : public TStructBuilderBase<T, TStructBuilder<T>>
{
	using Base = TStructBuilderBase<T, TStructBuilder<T>>;

public:
	using Base::Base;

	// Declares the native base struct (whose members the iteration visits after T's).
	template <typename BaseStruct>
	TStructBuilder& Super()
	{
		static_assert(std::is_base_of_v<BaseStruct, T>);
		if (this->Pass == ERegistrationPass::Define)
		{
			this->Struct->SetSuperStruct(TBaseStructure<BaseStruct>::Get());
		}
		return *this;
	}
};

template <typename T>
class TClassBuilder : public TStructBuilderBase<T, TClassBuilder<T>>
{
	using Base = TStructBuilderBase<T, TClassBuilder<T>>;

public:
	using Base::Base;

	// A native function; its parameters are named in order (the return value is
	// "ReturnValue"), kinds and flags come from the signature.
	template <auto NativeFunction>
	TClassBuilder& Function(const TCHAR* Name, std::initializer_list<FParamName> ParamNames, EFunctionFlags Flags = FUNC_BlueprintCallable)
	{
		using Traits = NativeThunkDetail::TFunctionTraits<decltype(NativeFunction)>;
		const EFunctionFlags Kind = FUNC_Native | FUNC_Final | FUNC_Public | (Traits::bIsStatic ? FUNC_Static : FUNC_None) | (Traits::bIsConst ? FUNC_Const : FUNC_None);
		if (this->Pass == ERegistrationPass::Define)
		{
			UFunction* Func = RegistrationDetail::DeclareFunction(this->Struct, Name, Flags | Kind, &NativeThunk<NativeFunction>);
			using Args = typename Traits::ArgTypes;
			RegistrationDetail::AddSignatureParamsFromTuple<typename Traits::ReturnType, Args>(
				Func, std::vector<FParamName>(ParamNames), std::make_index_sequence<std::tuple_size_v<Args>>());
			RegistrationDetail::AddFunction(static_cast<UClass*>(this->Struct), Func);
		}
		return *this;
	}

	// A hand-written exec function with explicitly typed parameters, and the
	// metadata of its declaration (such as FunctionMetaData::CustomStructureParam).
	TClassBuilder& CustomFunction(const TCHAR* Name, FNativeFuncPtr Exec, EFunctionFlags Flags, std::initializer_list<FParamSpec> Params,
		std::initializer_list<FMetaDataEntry> MetaData = {})
	{
		if (this->Pass == ERegistrationPass::Define)
		{
			UFunction* Func = RegistrationDetail::DeclareFunction(this->Struct, Name, Flags | FUNC_Native | FUNC_Final | FUNC_Public, Exec);
			for (const FParamSpec& Spec : Params)
			{
				if ((Spec.Flags & CPF_OutParm) != 0)
				{
					Func->FunctionFlags |= FUNC_HasOutParms;
				}
				RegistrationDetail::AddProperty(Func, Spec.Create({nullptr, Func, Spec.Name, -1, Spec.Flags}));
			}
			for (const FMetaDataEntry& Entry : MetaData)
			{
				Func->SetMetaData(FName(Entry.Key), Entry.Value);
			}
			RegistrationDetail::AddFunction(static_cast<UClass*>(this->Struct), Func);
		}
		return *this;
	}

	// A dynamic delegate signature declared inside this class.
	template <typename DelegateType>
	TClassBuilder& DelegateSignature()
	{
		RegisterDelegateSignature<DelegateType>(this->Struct, this->Pass);
		return *this;
	}
};

class FPackageBuilder
{
public:
	FPackageBuilder(UPackage* InPackage, ERegistrationPass InPass) : Package(InPackage), Pass(InPass) {}

	UPackage* GetPackage() const { return Package; }
	ERegistrationPass GetPass() const { return Pass; }

	template <typename E>
	FPackageBuilder& Enum(const TCHAR* Name, std::initializer_list<TPair<const TCHAR*, int64>> Values)
	{
		const UEnum::ECppForm Form = TIsEnumClass<E>::Value ? UEnum::ECppForm::EnumClass : UEnum::ECppForm::Regular;
		return EnumWithForm<E>(Name, Form, Values);
	}
	// For enums declared as namespace E { enum Type { ... }; } (names "E::A").
	template <typename E>
	FPackageBuilder& EnumWithForm(const TCHAR* Name, UEnum::ECppForm Form, std::initializer_list<TPair<const TCHAR*, int64>> Values)
	{
		if (Pass == ERegistrationPass::Declare)
		{
			UEnum* Enum = RegistrationDetail::DeclareEnum(Package, Name);
			TArray<TPair<FString, int64>> Names;
			for (const TPair<const TCHAR*, int64>& Value : Values)
			{
				Names.Add(TPair<FString, int64>(FString(Value.Key), Value.Value));
			}
			Enum->SetEnums(Names, Form);
			TReflectedType<E>::Enum = Enum;
		}
		return *this;
	}

	template <typename T>
	TStructBuilder<T> Struct(const TCHAR* Name)
	{
		if (Pass == ERegistrationPass::Declare)
		{
			TReflectedType<T>::Struct = RegistrationDetail::DeclareStruct(Package, Name, new TCppStructOps<T>());
		}
		return TStructBuilder<T>(TReflectedType<T>::Struct, Pass);
	}

	template <typename T>
	TClassBuilder<T> Class(const TCHAR* Name, EClassFlags Flags = CLASS_None)
	{
		if (Pass == ERegistrationPass::Declare)
		{
			FClassConstructor Constructor = nullptr;
			if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
			{
				Constructor = [](void* Memory) -> UObject* { return new (Memory) T(); };
			}
			TReflectedType<T>::Class = RegistrationDetail::DeclareClass(Package, Name, Constructor, int32(sizeof(T)), int32(alignof(T)), Flags);
		}
		else if constexpr (!std::is_same_v<T, UObject>)
		{
			TReflectedType<T>::Class->SetSuperStruct(TReflectedType<typename T::Super>::Class);
		}
		return TClassBuilder<T>(TReflectedType<T>::Class, Pass);
	}

	// A dynamic delegate signature declared at package level.
	template <typename DelegateType>
	FPackageBuilder& DelegateSignature()
	{
		RegisterDelegateSignature<DelegateType>(Package, Pass);
		return *this;
	}

private:
	UPackage* Package;
	ERegistrationPass Pass;
};

// One module's registration, queued before main() and completed by
// ProcessNewlyLoadedUObjects().
class FPackageRegistrant
{
public:
	using FBuildFunction = void (*)(FPackageBuilder&);
	FPackageRegistrant(const TCHAR* PackageName, FBuildFunction Build);
};

template <typename DelegateType>
void RegisterDelegateSignature(UObject* Outer, ERegistrationPass Pass)
{
	if (Pass == ERegistrationPass::Declare)
	{
		const FString Name = FString(DelegateType::SignatureName) + TEXT("__DelegateSignature");
		const EFunctionFlags Flags = FUNC_Public | FUNC_Delegate | (DelegateType::bIsMulticast ? FUNC_MulticastDelegate : FUNC_None);
		TReflectedType<DelegateType>::Signature = RegistrationDetail::DeclareFunction(Outer, *Name, Flags, nullptr);
		return;
	}
	UFunction* Signature = TReflectedType<DelegateType>::Signature;
	using Traits = NativeThunkDetail::TFunctionTraits<typename DelegateType::FSignaturePointer>;
	using Args = typename Traits::ArgTypes;
	std::vector<FParamName> Names;
	for (const TCHAR* Name : DelegateType::ParamNames())
	{
		Names.emplace_back(Name);
	}
	RegistrationDetail::AddSignatureParamsFromTuple<void, Args>(Signature, Names, std::make_index_sequence<std::tuple_size_v<Args>>());
	if (UClass* OwnerClass = Cast<UClass>(Outer))
	{
		RegistrationDetail::AddFunction(OwnerClass, Signature);
	}
}
