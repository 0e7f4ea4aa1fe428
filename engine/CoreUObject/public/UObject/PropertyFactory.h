/*
 * Maps a C++ type to a newly allocated FProperty object, with the choice of property class made at
 * compile time by template specialization. Callers fill an FPropertyParams and go through
 * CreatePropertyFor<T>, which forwards to the one specialization matching T; containers, enums and
 * C arrays call back into it for their element types, so nested types resolve recursively. Class
 * types without a case of their own fall to the struct specialization, whose condition lists the
 * others. Enum, struct and delegate lookups happen when Create runs, so those types must be
 * declared before properties using them are made.
 */
#pragma once

#include "Templates/SubclassOf.h"
#include "Templates/EnumAsByte.h"
#include "UObject/UnrealType.h"

#include <type_traits>


// Builds the property that describes a member or parameter of C++ type T: its
// kind, size and alignment come from the type; reflected types (structs, enums,
// classes, delegate signatures) are looked up where they were registered.
template <typename T, typename = void>
struct TPropertyFactory;

namespace PropertyFactoryDetail
{
	// These traits exist so the struct specialization can exclude templates that have their own.
	// TArray<int32> is also a class type, so without TIsArray the struct case would compete with
	// the TArray one. A new class template handled in this header needs a matching trait and
	// exclusion.
	template <typename T> struct TIsArray : std::false_type {};
	template <typename E> struct TIsArray<TArray<E>> : std::true_type { using Element = E; };
	template <typename T> struct TIsSet : std::false_type {};
	template <typename E> struct TIsSet<TSet<E>> : std::true_type { using Element = E; };
	template <typename T> struct TIsMap : std::false_type {};
	template <typename K, typename V> struct TIsMap<TMap<K, V>> : std::true_type { using Key = K; using Value = V; };
	template <typename T> struct TIsSubclassOf : std::false_type {};
	template <typename C> struct TIsSubclassOf<TSubclassOf<C>> : std::true_type { using Class = C; };
	template <typename T> struct TIsWeak : std::false_type {};
	template <typename C> struct TIsWeak<TWeakObjectPtr<C>> : std::true_type { using Class = C; };
	template <typename T> struct TIsSoft : std::false_type {};
	template <typename C> struct TIsSoft<TSoftObjectPtr<C>> : std::true_type { using Class = C; };
	template <typename T> struct TIsLazy : std::false_type {};
	template <typename C> struct TIsLazy<TLazyObjectPtr<C>> : std::true_type { using Class = C; };
	template <typename T> struct TIsInterface : std::false_type {};
	template <typename C> struct TIsInterface<TScriptInterface<C>> : std::true_type { using Class = C; };
	template <typename T> struct TIsEnumAsByte : std::false_type {};
	template <typename E> struct TIsEnumAsByte<TEnumAsByte<E>> : std::true_type { using Enum = E; };

	// Matching is exact: uint16 gives FUInt16Property, while bool, enums and const-qualified types
	// give void. That void is what switches off the numeric specialization, leaving the type to
	// the others.
	template <typename T>
	using TNumericPropertyFor =
		std::conditional_t<std::is_same_v<T, int8>, FInt8Property,
		std::conditional_t<std::is_same_v<T, int16>, FInt16Property,
		std::conditional_t<std::is_same_v<T, int32>, FIntProperty,
		std::conditional_t<std::is_same_v<T, int64>, FInt64Property,
		std::conditional_t<std::is_same_v<T, uint8>, FByteProperty,
		std::conditional_t<std::is_same_v<T, uint16>, FUInt16Property,
		std::conditional_t<std::is_same_v<T, uint32>, FUInt32Property,
		std::conditional_t<std::is_same_v<T, uint64>, FUInt64Property,
		std::conditional_t<std::is_same_v<T, float>, FFloatProperty,
		std::conditional_t<std::is_same_v<T, double>, FDoubleProperty, void>>>>>>>>>>;

	// Both conditions must hold. A type derived from FScriptDelegate but lacking the nested
	// FDelegateSignatureTag is not taken as a delegate and falls through to the struct case.
	template <typename T>
	concept CDynamicSingleDelegate = std::is_base_of_v<FScriptDelegate, T> && requires { typename T::FDelegateSignatureTag; };
	template <typename T>
	concept CDynamicMulticastDelegate = std::is_base_of_v<FMulticastScriptDelegate, T> && requires { typename T::FDelegateSignatureTag; };

	template <typename T>
	UClass* StaticClassOf() { return T::StaticClass(); }
}

// Callers brace-initialize this by position, so the order of the fields is part of its interface.
struct FPropertyParams
{
	// The containing container property for elements, keys and values; the registration and script
	// builders pass null for the properties they create.
	FField* Owner = nullptr;
	UStruct* OwnerStruct = nullptr;
	FName Name;
	// Native members pass their measured offset, and elements inside a container pass 0. Function
	// parameters and script class members pass -1, because their place is not known when the
	// property is made.
	int32 Offset = 0;
	EPropertyFlags Flags = CPF_None;
};

// Param<T> stores the address of this function in FParamSpec::Create, so its signature must stay
// in step with that function pointer type.
template <typename T>
FProperty* CreatePropertyFor(const FPropertyParams& Params)
{
	return TPropertyFactory<T>::Create(Params);
}

template <typename T>
struct TPropertyFactory<T, std::enable_if_t<!std::is_void_v<PropertyFactoryDetail::TNumericPropertyFor<T>>>>
{
	static FProperty* Create(const FPropertyParams& P)
	{
		return new PropertyFactoryDetail::TNumericPropertyFor<T>(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags);
	}
};

template <>
struct TPropertyFactory<bool>
{
	// Passes no bit mask, unlike BitfieldProperty in the struct builder, which constructs its
	// FBoolProperty directly with the mask it located.
	static FProperty* Create(const FPropertyParams& P) { return new FBoolProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags); }
};

template <>
struct TPropertyFactory<FString>
{
	static FProperty* Create(const FPropertyParams& P) { return new FStrProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags); }
};

template <>
struct TPropertyFactory<FName>
{
	static FProperty* Create(const FPropertyParams& P) { return new FNameProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags); }
};

template <>
struct TPropertyFactory<FText>
{
	static FProperty* Create(const FPropertyParams& P) { return new FTextProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags); }
};

// enum class members: the enum over a property of its underlying type. Plain
// enums one byte wide are byte properties showing the enum, as TEnumAsByte.
template <typename T>
struct TPropertyFactory<T, std::enable_if_t<std::is_enum_v<T>>>
{
	static FProperty* Create(const FPropertyParams& P)
	{
		using Underlying = std::underlying_type_t<T>;
		// A plain enum declared with uint16 as its underlying type is two bytes wide, so it takes
		// the other branch and becomes an FEnumProperty over an FUInt16Property. An enum class
		// takes that branch even at one byte.
		if constexpr (!TIsEnumClass<T>::Value && sizeof(T) == 1)
		{
			return new FByteProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags, StaticEnum<T>());
		}
		else
		{
			// Offset 0 because the underlying value occupies the same storage as the enum itself;
			// P.Offset goes only to the outer property.
			FPropertyParams UnderlyingParams{nullptr, P.OwnerStruct, FName(TEXT("UnderlyingType")), 0, P.Flags};
			auto* UnderlyingProp = static_cast<FNumericProperty*>(CreatePropertyFor<Underlying>(UnderlyingParams));
			return new FEnumProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags, StaticEnum<T>(), UnderlyingProp);
		}
	}
};

template <typename E>
struct TPropertyFactory<TEnumAsByte<E>>
{
	static FProperty* Create(const FPropertyParams& P)
	{
		return new FByteProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags, StaticEnum<E>());
	}
};

// T must be a complete type here, since std::is_base_of cannot test a class that is only
// forward-declared. Const is stripped, so const UObject* and UObject* give the same kind of
// property; for parameters, ParamFlagsFor records the constness as CPF_ConstParm.
template <typename T>
struct TPropertyFactory<T*, std::enable_if_t<std::is_base_of_v<UObject, std::remove_const_t<T>>>>
{
	static FProperty* Create(const FPropertyParams& P)
	{
		using ClassType = std::remove_const_t<T>;
		if constexpr (std::is_base_of_v<UClass, ClassType>)
		{
			// A bare UClass* names no base class, so UObject is used as the limit; TSubclassOf<C>
			// passes C instead.
			return new FClassProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags, UObject::StaticClass());
		}
		else
		{
			return new FObjectProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags, PropertyFactoryDetail::StaticClassOf<ClassType>());
		}
	}
};

template <typename C>
struct TPropertyFactory<TSubclassOf<C>>
{
	static FProperty* Create(const FPropertyParams& P)
	{
		return new FClassProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags, C::StaticClass());
	}
};

template <typename C>
struct TPropertyFactory<TWeakObjectPtr<C>>
{
	static FProperty* Create(const FPropertyParams& P) { return new FWeakObjectProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags, C::StaticClass()); }
};

template <typename C>
struct TPropertyFactory<TSoftObjectPtr<C>>
{
	static FProperty* Create(const FPropertyParams& P) { return new FSoftObjectProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags, C::StaticClass()); }
};

template <typename C>
struct TPropertyFactory<TLazyObjectPtr<C>>
{
	static FProperty* Create(const FPropertyParams& P) { return new FLazyObjectProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags, C::StaticClass()); }
};

template <typename C>
struct TPropertyFactory<TScriptInterface<C>>
{
	static FProperty* Create(const FPropertyParams& P) { return new FInterfaceProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags, C::StaticClass()); }
};

template <typename E>
struct TPropertyFactory<TArray<E>>
{
	static FProperty* Create(const FPropertyParams& P)
	{
		auto* Array = new FArrayProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags);
		// The array is constructed first because it is the owner of its element property.
		// Parameter flags are masked off since only the array itself is the parameter: for a
		// TArray<int32> parameter named Input, the outer property keeps CPF_Parm, while the inner
		// FIntProperty, also named Input, does not.
		Array->Inner = CreatePropertyFor<E>({Array, P.OwnerStruct, P.Name, 0, P.Flags & ~CPF_ParmFlags});
		return Array;
	}
};

template <typename E>
struct TPropertyFactory<TSet<E>>
{
	static FProperty* Create(const FPropertyParams& P)
	{
		auto* Set = new FSetProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags);
		Set->SetElementProperty(CreatePropertyFor<E>({Set, P.OwnerStruct, P.Name, 0, P.Flags & ~CPF_ParmFlags}));
		return Set;
	}
};

template <typename K, typename V>
struct TPropertyFactory<TMap<K, V>>
{
	static FProperty* Create(const FPropertyParams& P)
	{
		auto* Map = new FMapProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags);
		const EPropertyFlags InnerFlags = P.Flags & ~CPF_ParmFlags;
		// The suffix keeps the two inner names apart: a map named Scores has a key property
		// Scores_Key and a value property Scores.
		FProperty* Key = CreatePropertyFor<K>({Map, P.OwnerStruct, FName(P.Name.ToString() + TEXT("_Key")), 0, InnerFlags});
		FProperty* Value = CreatePropertyFor<V>({Map, P.OwnerStruct, P.Name, 0, InnerFlags});
		Map->SetKeyValueProperties(Key, Value);
		return Map;
	}
};

template <typename T>
struct TPropertyFactory<T, std::enable_if_t<PropertyFactoryDetail::CDynamicSingleDelegate<T>>>
{
	static FProperty* Create(const FPropertyParams& P)
	{
		// Signature is filled in by RegisterDelegateSignature during the Declare pass and read
		// here as it stands, so this must run after that pass.
		return new FDelegateProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags, TReflectedType<T>::Signature);
	}
};

template <typename T>
struct TPropertyFactory<T, std::enable_if_t<PropertyFactoryDetail::CDynamicMulticastDelegate<T>>>
{
	static FProperty* Create(const FPropertyParams& P)
	{
		return new FMulticastInlineDelegateProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags, TReflectedType<T>::Signature);
	}
};

// Any other class type is a reflected struct: it must be registered (its
// UScriptStruct is found at the time the property is made).
template <typename T>
struct TPropertyFactory<T, std::enable_if_t<std::is_class_v<T>
	&& !PropertyFactoryDetail::TIsArray<T>::value && !PropertyFactoryDetail::TIsSet<T>::value
	&& !PropertyFactoryDetail::TIsMap<T>::value && !PropertyFactoryDetail::TIsSubclassOf<T>::value
	&& !PropertyFactoryDetail::TIsWeak<T>::value && !PropertyFactoryDetail::TIsSoft<T>::value
	&& !PropertyFactoryDetail::TIsLazy<T>::value && !PropertyFactoryDetail::TIsInterface<T>::value
	&& !PropertyFactoryDetail::TIsEnumAsByte<T>::value
	&& !PropertyFactoryDetail::CDynamicSingleDelegate<T> && !PropertyFactoryDetail::CDynamicMulticastDelegate<T>
	&& !std::is_same_v<T, FString> && !std::is_same_v<T, FName> && !std::is_same_v<T, FText>>>
{
	static FProperty* Create(const FPropertyParams& P)
	{
		// The Declare pass creates every struct before the Define pass makes member properties, so
		// a struct may be used by one registered ahead of it.
		UScriptStruct* Struct = TBaseStructure<T>::Get();
		check(Struct && "struct type used in reflection but not registered");
		return new FStructProperty(P.Owner, P.OwnerStruct, P.Name, P.Offset, P.Flags, Struct);
	}
};

// Fixed-size C arrays: the element's property with ArrayDim set.
template <typename E, size_t N>
struct TPropertyFactory<E[N]>
{
	static FProperty* Create(const FPropertyParams& P)
	{
		// The element gets the array's own name, offset and flags. For int32[4] the result is a
		// plain FIntProperty at the first element's offset with ArrayDim 4, not an FArrayProperty,
		// which is reserved for TArray.
		FProperty* Property = CreatePropertyFor<E>(P);
		Property->ArrayDim = int32(N);
		return Property;
	}
};
