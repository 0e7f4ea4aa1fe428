/*
 * Describes typed values that generic code knows only by address, so the Blueprint VM, the garbage
 * collector and text import and export can work on them without their C++ types. A caller turns a
 * container pointer into a value pointer with the property's offset, then uses the virtual
 * operations of FProperty. A value's life runs from InitializeValue on raw memory, through copies,
 * moves and comparisons, to DestroyValue. TPropertyValueOps supplies these operations where the
 * value is one C++ type; enum, bool and struct properties bring their own. Array, set and map
 * properties need their element properties set before their values are used, and the script
 * helpers at the end join such a property to one container in memory.
 */
#pragma once

#include "UObject/Class.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

#include <new>
#include <type_traits>

// A reflected member or parameter: where it lies (offset, element size, fixed array
// dimension), its CPF_* flags, and how its values are made, destroyed, copied,
// compared, hashed and written to and read from text in the engine's formats.
class FProperty : public FField
{
	DECLARE_FIELD(FProperty, FField)
public:
	// InOffset may be a placeholder: the script builders pass -1 and the real offset comes with
	// the later layout. Element size and alignment come from the derived class, which knows the
	// value type.
	FProperty(FField* InOwner, UStruct* InOwnerStruct, const FName& InName, int32 InOffset, EPropertyFlags InFlags, int32 InElementSize, int32 InAlignment);

	// Above 1 for a fixed C array member. The value then is ArrayDim elements lying ElementSize
	// bytes apart.
	int32 ArrayDim = 1;
	int32 ElementSize = 0;
	EPropertyFlags PropertyFlags = CPF_None;
	FProperty* PropertyLinkNext = nullptr;
	FProperty* NextRef = nullptr;

	// Covers the whole fixed array: an int32 member with ArrayDim 3 takes 4 * 3 = 12 bytes.
	int32 GetSize() const { return ElementSize * ArrayDim; }
	int32 GetMinAlignment() const { return Alignment; }
	int32 GetOffset_ForInternal() const { return Offset_Internal; }
	// Changes only the recorded offset and moves no data, so it belongs to layout, before any
	// container of this kind holds values.
	void SetOffset_Internal(int32 Offset) { Offset_Internal = Offset; }
	// With CPF_None this is false, while HasAllPropertyFlags is true for the same argument,
	// because an empty mask has no bit that could be missing.
	bool HasAnyPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) != 0; }
	bool HasAllPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) == Flags; }
	// Adds to the flags already there; it does not replace them.
	void SetPropertyFlags(EPropertyFlags Flags) { PropertyFlags |= Flags; }
	void ClearPropertyFlags(EPropertyFlags Flags) { PropertyFlags &= ~Flags; }

	template <typename ValueType = void>
	ValueType* ContainerPtrToValuePtr(void* Container, int32 ArrayIndex = 0) const
	{
		// With offset 16, element size 4 and ArrayIndex 2 the value lies at 16 + 4 * 2 = 24 bytes
		// into the container. The index is not compared with ArrayDim, so the caller keeps it
		// within range, and the offset must have been laid out.
		return reinterpret_cast<ValueType*>(static_cast<uint8*>(Container) + Offset_Internal + ElementSize * ArrayIndex);
	}
	template <typename ValueType = void>
	const ValueType* ContainerPtrToValuePtr(const void* Container, int32 ArrayIndex = 0) const
	{
		// The same arithmetic for a container that may only be read.
		return reinterpret_cast<const ValueType*>(static_cast<const uint8*>(Container) + Offset_Internal + ElementSize * ArrayIndex);
	}

	// The member's name as authored (editor-made structs strip their suffixes).
	FString GetAuthoredName() const;

	// Value operations on ArrayDim elements at Dest (the "complete" value) or on one.
	virtual void InitializeValue(void* Dest) const = 0;
	// Ends the life of all ArrayDim elements but leaves their memory to its owner. Call it once
	// for each InitializeValue; the storage must be initialised again before another value is
	// copied in.
	virtual void DestroyValue(void* Dest) const = 0;
	// Handles one element, whatever ArrayDim is. Dest must already hold a live value, because
	// implementations assign over it.
	virtual void CopySingleValue(void* Dest, const void* Src) const = 0;
	// Use this rather than CopySingleValue for a member that may be a fixed array, or only its
	// first element is copied.
	void CopyCompleteValue(void* Dest, const void* Src) const;
	// For a container whose memory is allocated but whose member is not yet constructed. On a live
	// member it would overwrite the old value without destroying it.
	void InitializeValue_InContainer(void* Container) const { InitializeValue(ContainerPtrToValuePtr(Container)); }
	void DestroyValue_InContainer(void* Container) const { DestroyValue(ContainerPtrToValuePtr(Container)); }
	// Gives Dest the value at Src where Src is about to be discarded: containers and
	// strings hand over their storage. Src stays a valid value for its owner to destroy.
	virtual void MoveCompleteValue(void* Dest, void* Src) const { CopyCompleteValue(Dest, Src); }
	// Copies a value into a buffer the VM hands out (a result slot): same as a copy here.
	void CopyCompleteValueToScriptVM(void* Dest, const void* Src) const { CopyCompleteValue(Dest, Src); }
	// Compares one element. B may be null in the common implementation, which then compares A with
	// a default-constructed value.
	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const = 0;
	// Hashes one element. Sets and maps look elements up by hash, so two values that Identical
	// calls equal must give the same hash, or a lookup can miss.
	virtual uint32 GetValueTypeHash(const void* Src) const = 0;

	// Text in the engine's formats. PPF_Delimited quotes strings and names (as
	// inside structs and containers).
	virtual void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const = 0;
	// Reads a value; returns the text after it, or null when it cannot be read (Data unchanged then).
	const TCHAR* ImportText(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject) const;
	bool ExportText_Direct(FString& ValueStr, const void* Data, const void* Delta, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const;

	// Object references held by a value, for the garbage collector.
	virtual bool ContainsObjectReference() const { return false; }
	// Does nothing by default, which suits values without references. A type that answers true
	// from ContainsObjectReference must override this as well, or the collector never sees its
	// references and may destroy objects still in use.
	virtual void CollectReferences(void* Value, FReferenceCollector& Collector) const { (void)Value; (void)Collector; }

	// The C++ spelling of the type, for messages and tests.
	virtual FString GetCPPType() const = 0;

protected:
	// Derived types put their parsing here, while callers use the public, non-virtual ImportText.
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject) const = 0;

private:
	// Private so that layout code changes it only through SetOffset_Internal.
	int32 Offset_Internal = 0;
	int32 Alignment = 1;
};

// What a value type's own layout allows, as property flags: plain-old-data values are
// copied as bytes, zero-constructed ones start as zero bytes, and values without a
// destructor are dropped without touching them. Containers use these to handle their
// elements as blocks instead of one virtual call per element.
template <typename T>
constexpr EPropertyFlags ValueLayoutFlagsFor()
{
	// An int32 or a UObject* passes all three tests below and gets all three flags. Each test
	// stands alone, so a type can have any mix of them.
	EPropertyFlags Flags = CPF_None;
	// Tests the C++ type itself, so adding a user-written copy constructor or destructor to a
	// value type removes the flag and with it the block copies.
	if constexpr (std::is_trivially_copyable_v<T>)
	{
		Flags |= CPF_IsPlainOldData;
	}
	// Scalars include pointers and enums. Other class types get no flag here even if their default
	// state happens to be all zero bytes; FScriptArray is named because it is a class type and
	// would fail the scalar test.
	if constexpr (std::is_scalar_v<T> || std::is_same_v<T, FScriptArray>)
	{
		Flags |= CPF_ZeroConstructor;
	}
	// Without this flag each element has to be destroyed, since it may own storage.
	if constexpr (std::is_trivially_destructible_v<T>)
	{
		Flags |= CPF_NoDestructor;
	}
	return Flags;
}

// Value operations of properties whose values are one C++ type.
template <typename InTCppType, typename BaseType>
class TPropertyValueOps : public BaseType
{
public:
	using TCppType = InTCppType;
	// Passes size and alignment taken from TCppType right after the flags, then any extra
	// arguments. Every BaseType constructor must therefore accept them in that order, as
	// FObjectPropertyBase does with its class last.
	template <typename... ArgTypes>
	TPropertyValueOps(FField* InOwner, UStruct* InOwnerStruct, const FName& InName, int32 InOffset, EPropertyFlags InFlags, ArgTypes&&... Args)
		: BaseType(InOwner, InOwnerStruct, InName, InOffset, InFlags, int32(sizeof(TCppType)), int32(alignof(TCppType)), std::forward<ArgTypes>(Args)...)
	{
		// Adds the layout flags on top of the flags passed in, so callers need not know or repeat
		// them.
		this->SetPropertyFlags(ValueLayoutFlagsFor<TCppType>());
	}

	// These three are plain casts: Address must point at a live TCppType, not at the container
	// that holds it. The _InContainer versions add the offset first.
	static TCppType& GetPropertyValue(void* Address) { return *static_cast<TCppType*>(Address); }
	static const TCppType& GetPropertyValue(const void* Address) { return *static_cast<const TCppType*>(Address); }
	static void SetPropertyValue(void* Address, const TCppType& Value) { *static_cast<TCppType*>(Address) = Value; }
	const TCppType& GetPropertyValue_InContainer(const void* Container, int32 ArrayIndex = 0) const
	{
		// The template keyword is needed because the base class depends on a template parameter;
		// without it the compiler reads the angle bracket as less-than.
		return *this->template ContainerPtrToValuePtr<TCppType>(Container, ArrayIndex);
	}
	void SetPropertyValue_InContainer(void* Container, const TCppType& Value, int32 ArrayIndex = 0) const
	{
		*this->template ContainerPtrToValuePtr<TCppType>(Container, ArrayIndex) = Value;
	}

	// Expects raw storage. An old value at Dest would be overwritten without its destructor
	// running.
	void InitializeValue(void* Dest) const override
	{
		for (int32 I = 0; I < this->ArrayDim; ++I)
		{
			// The empty parentheses value-initialise, so numbers start at 0 and pointers at null
			// instead of holding whatever the memory had.
			new (static_cast<TCppType*>(Dest) + I) TCppType();
		}
	}
	void DestroyValue(void* Dest) const override
	{
		// Runs destructors only; for scalars this compiles to nothing.
		for (int32 I = 0; I < this->ArrayDim; ++I)
		{
			(static_cast<TCppType*>(Dest) + I)->~TCppType();
		}
	}
	// Untyped containers (FScriptArray, FScriptSet) override these four; the
	// guards keep the template valid for them.
	void MoveCompleteValue(void* Dest, void* Src) const override
	{
		// Moving gains nothing for trivially copyable types, so they take the copy path, as do
		// types that cannot be move-assigned.
		if constexpr (std::is_move_assignable_v<TCppType> && !std::is_trivially_copyable_v<TCppType>)
		{
			// Dest != Src sits in the loop condition so that moving a value onto itself does
			// nothing; a self-move could leave a string or container empty.
			for (int32 I = 0; Dest != Src && I < this->ArrayDim; ++I)
			{
				// Assigns over a live value, so Dest must be initialised. Src is left moved-from
				// but still needs its DestroyValue.
				static_cast<TCppType*>(Dest)[I] = std::move(static_cast<TCppType*>(Src)[I]);
			}
		}
		else
		{
			// Goes through the property's own CopySingleValue, so an override in a derived class
			// takes effect here too.
			this->CopyCompleteValue(Dest, Src);
		}
	}
	void CopySingleValue(void* Dest, const void* Src) const override
	{
		// For a type without copy assignment the body is empty and nothing is copied; properties
		// of such types have to override this method, as the container properties do.
		if constexpr (std::is_copy_assignable_v<TCppType>)
		{
			// Copying a value onto itself is skipped, so a type's assignment operator need not
			// cope with it.
			if (Dest != Src)
			{
				*static_cast<TCppType*>(Dest) = *static_cast<const TCppType*>(Src);
			}
		}
	}
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override
	{
		(void)PortFlags;
		// Chosen at compile time: the comparison is used only where the type has an equality
		// operator.
		if constexpr (requires(const TCppType& X) { X == X; })
		{
			const TCppType& Left = *static_cast<const TCppType*>(A);
			// A null B stands for the default value: an int32 of 0 is identical to null, one of 5
			// is not.
			return B ? Left == *static_cast<const TCppType*>(B) : Left == TCppType();
		}
		// Without an equality operator, two values count as equal only if they are the same object
		// in memory.
		return A == B;
	}
	uint32 GetValueTypeHash(const void* Src) const override
	{
		// Uses the type's GetTypeHash when one can be called.
		if constexpr (requires(const TCppType& X) { GetTypeHash(X); })
		{
			return GetTypeHash(*static_cast<const TCppType*>(Src));
		}
		// A type without a hash function gives 0 for every value. Equal values still hash alike,
		// but hashed containers can no longer tell elements apart by hash.
		return 0;
	}
};

// --- Numbers ------------------------------------------------------------------

class FNumericProperty : public FProperty
{
	DECLARE_FIELD(FNumericProperty, FProperty)
public:
	using FProperty::FProperty;

	// The defaults describe an integer; TNumericProperty overrides both from its type, so a float
	// property answers true here and false to IsInteger.
	virtual bool IsFloatingPoint() const { return false; }
	virtual bool IsInteger() const { return true; }
	// The enum a byte property shows its values as; null for plain numbers.
	virtual UEnum* GetIntPropertyEnum() const { return nullptr; }
	// The two overloads differ only in signedness, so an int32 argument is ambiguous and does not
	// compile. Cast to int64 or uint64 to choose.
	virtual void SetIntPropertyValue(void* Data, uint64 Value) const = 0;
	virtual void SetIntPropertyValue(void* Data, int64 Value) const = 0;
	virtual void SetFloatingPointPropertyValue(void* Data, double Value) const = 0;
	virtual void SetNumericPropertyValueFromString(void* Data, const TCHAR* Value) const = 0;
	virtual int64 GetSignedIntPropertyValue(const void* Data) const = 0;
	virtual uint64 GetUnsignedIntPropertyValue(const void* Data) const = 0;
	virtual double GetFloatingPointPropertyValue(const void* Data) const = 0;
	virtual FString GetNumericPropertyValueToString(const void* Data) const = 0;
};

// Reads and writes any number type through int64, uint64 or double, so callers can handle numbers
// without knowing their width. All access is by cast to T, so Data must point at a T.
template <typename T>
class TNumericProperty : public TPropertyValueOps<T, FNumericProperty>
{
	using Base = TPropertyValueOps<T, FNumericProperty>;

public:
	using Base::Base;

	bool IsFloatingPoint() const override { return std::is_floating_point_v<T>; }
	bool IsInteger() const override { return std::is_integral_v<T>; }
	// Values too large for an integer T are cut to its low bits, not clamped: 300 written to a
	// uint8 becomes 300 - 256 = 44.
	void SetIntPropertyValue(void* Data, uint64 Value) const override { *static_cast<T*>(Data) = T(Value); }
	void SetIntPropertyValue(void* Data, int64 Value) const override { *static_cast<T*>(Data) = T(Value); }
	// For integer types the fraction is dropped toward zero, so 3.9 becomes 3 and -3.9 becomes -3.
	// The caller must keep the truncated value within the range of T, since C++ leaves the result
	// undefined outside it.
	void SetFloatingPointPropertyValue(void* Data, double Value) const override { *static_cast<T*>(Data) = T(Value); }
	void SetNumericPropertyValueFromString(void* Data, const TCHAR* Value) const override;
	int64 GetSignedIntPropertyValue(const void* Data) const override { return int64(*static_cast<const T*>(Data)); }
	// A negative value wraps: an int8 of -1 reads as 18446744073709551615. Use the signed getter
	// for signed types.
	uint64 GetUnsignedIntPropertyValue(const void* Data) const override { return uint64(*static_cast<const T*>(Data)); }
	// A double holds whole numbers exactly up to 2^53, so larger 64-bit integers may come back
	// rounded.
	double GetFloatingPointPropertyValue(const void* Data) const override { return double(*static_cast<const T*>(Data)); }
	FString GetNumericPropertyValueToString(const void* Data) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	FString GetCPPType() const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject) const override;
};

// DECLARE_FIELD is given FNumericProperty as parent although the direct C++ base is the template.
// Inherited constructors keep the access they had in the base, so the position of the using line
// does not hide them.
#define DECLARE_NUMERIC_PROPERTY(TClass, TCpp) \
	class TClass : public TNumericProperty<TCpp> \
	{ \
		DECLARE_FIELD(TClass, FNumericProperty) \
		using TNumericProperty<TCpp>::TNumericProperty; \
	};

// uint8 is not in this list because a byte may also stand for an enumerator and needs the extra
// enum field of FByteProperty.
DECLARE_NUMERIC_PROPERTY(FInt8Property, int8)
DECLARE_NUMERIC_PROPERTY(FInt16Property, int16)
DECLARE_NUMERIC_PROPERTY(FIntProperty, int32)
DECLARE_NUMERIC_PROPERTY(FInt64Property, int64)
DECLARE_NUMERIC_PROPERTY(FUInt16Property, uint16)
DECLARE_NUMERIC_PROPERTY(FUInt32Property, uint32)
DECLARE_NUMERIC_PROPERTY(FUInt64Property, uint64)
DECLARE_NUMERIC_PROPERTY(FFloatProperty, float)
DECLARE_NUMERIC_PROPERTY(FDoubleProperty, double)
#undef DECLARE_NUMERIC_PROPERTY

// A byte, optionally shown as the enumerators of an enum (TEnumAsByte, Blueprint enums).
class FByteProperty : public TNumericProperty<uint8>
{
	DECLARE_FIELD(FByteProperty, FNumericProperty)
public:
	// InEnum is optional; without it this is a plain number. Storage is one uint8 either way, so
	// the enum affects neither size nor copying.
	FByteProperty(FField* InOwner, UStruct* InOwnerStruct, const FName& InName, int32 InOffset, EPropertyFlags InFlags, UEnum* InEnum = nullptr)
		: TNumericProperty<uint8>(InOwner, InOwnerStruct, InName, InOffset, InFlags), Enum(InEnum) {}

	// Null for a plain byte, so check it before asking for enumerator names.
	UEnum* Enum;
	UEnum* GetIntPropertyEnum() const override { return Enum; }
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	FString GetCPPType() const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject) const override;
};

// An enum stored in its underlying integer (enum class members).
class FEnumProperty : public FProperty
{
	DECLARE_FIELD(FEnumProperty, FProperty)
public:
	// The storage type is known only at run time, from InUnderlying, so this class implements the
	// value operations itself instead of taking them from TPropertyValueOps.
	FEnumProperty(FField* InOwner, UStruct* InOwnerStruct, const FName& InName, int32 InOffset, EPropertyFlags InFlags, UEnum* InEnum, FNumericProperty* InUnderlying);
	~FEnumProperty() override;

	UEnum* GetEnum() const { return Enum; }
	FNumericProperty* GetUnderlyingProperty() const { return UnderlyingProp; }

	void InitializeValue(void* Dest) const override;
	// The value is a bare integer that owns nothing, so there is nothing to release.
	void DestroyValue(void*) const override {}
	void CopySingleValue(void* Dest, const void* Src) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	uint32 GetValueTypeHash(const void* Src) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	FString GetCPPType() const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject) const override;

private:
	UEnum* Enum;
	// The numeric property that stands for the stored integer; its type decides how wide the value
	// is.
	FNumericProperty* UnderlyingProp;
};

// --- Booleans -----------------------------------------------------------------

// A bool, or one bit of a bitfield: the byte at ByteOffset, masked by ByteMask.
class FBoolProperty : public FProperty
{
	DECLARE_FIELD(FBoolProperty, FProperty)
public:
	// A native bool.
	FBoolProperty(FField* InOwner, UStruct* InOwnerStruct, const FName& InName, int32 InOffset, EPropertyFlags InFlags);
	// A bitfield bit: Offset is the byte holding it, Mask the bit within that byte.
	FBoolProperty(FField* InOwner, UStruct* InOwnerStruct, const FName& InName, int32 InOffset, EPropertyFlags InFlags, uint8 InByteMask, int32 InFieldSize);

	// FieldMask tells the two kinds apart: 0xff means the bool has its whole byte, anything else
	// means other bits share it.
	bool IsNativeBool() const { return FieldMask == 0xff; }
	// With ByteMask 0x04, a byte of 0x0D gives 0x0D & 0x04 = 0x04, so true, while 0x09 gives 0, so
	// false. An instance method, unlike the static getters of other properties, because the mask
	// belongs to the property.
	bool GetPropertyValue(const void* Address) const { return (*static_cast<const uint8*>(Address) & ByteMask) != 0; }
	void SetPropertyValue(void* Address, bool bValue) const;
	bool GetPropertyValue_InContainer(const void* Container, int32 ArrayIndex = 0) const { return GetPropertyValue(ContainerPtrToValuePtr(Container, ArrayIndex)); }
	void SetPropertyValue_InContainer(void* Container, bool bValue, int32 ArrayIndex = 0) const { SetPropertyValue(ContainerPtrToValuePtr(Container, ArrayIndex), bValue); }

	void InitializeValue(void* Dest) const override;
	void DestroyValue(void*) const override {}
	// Copies through the mask, not as a byte: a byte copy would also overwrite the neighbouring
	// flags of a bitfield.
	void CopySingleValue(void* Dest, const void* Src) const override { SetPropertyValue(Dest, GetPropertyValue(Src)); }
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	// Hashes the logical value only, so other bits in the same byte cannot make two equal flags
	// hash differently.
	uint32 GetValueTypeHash(const void* Src) const override { return GetPropertyValue(Src) ? 1u : 0u; }
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	FString GetCPPType() const override;

	// The defaults describe a native bool: one byte, value in the lowest bit, no neighbours.
	uint8 FieldSize = 1;
	uint8 ByteMask = 1;
	uint8 FieldMask = 0xff;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject) const override;
};

// --- Text -----------------------------------------------------------------------

#define DECLARE_TEXT_PROPERTY(TClass, TCpp) \
	class TClass : public TPropertyValueOps<TCpp, FProperty> \
	{ \
		DECLARE_FIELD(TClass, FProperty) \
	public: \
		using TPropertyValueOps<TCpp, FProperty>::TPropertyValueOps; \
		void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override; \
		FString GetCPPType() const override { return TEXT(#TCpp); } \
	protected: \
		const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject) const override; \
	};

// Value handling comes whole from TPropertyValueOps; each class adds only its text import and
// export. The type name is the macro argument turned into text, so FStrProperty reports FString.
DECLARE_TEXT_PROPERTY(FStrProperty, FString)
DECLARE_TEXT_PROPERTY(FNameProperty, FName)
DECLARE_TEXT_PROPERTY(FTextProperty, FText)
#undef DECLARE_TEXT_PROPERTY

// --- Structs --------------------------------------------------------------------

class FStructProperty : public FProperty
{
	DECLARE_FIELD(FStructProperty, FProperty)
public:
	FStructProperty(FField* InOwner, UStruct* InOwnerStruct, const FName& InName, int32 InOffset, EPropertyFlags InFlags, UScriptStruct* InStruct);

	// Must be set before any value operation, since each one below calls through it. It does the
	// work that a C++ type does in TPropertyValueOps.
	UScriptStruct* Struct;

	// The count goes along, so the struct code builds the whole fixed array in one call and no
	// loop is needed here.
	void InitializeValue(void* Dest) const override { Struct->InitializeStruct(Dest, ArrayDim); }
	void DestroyValue(void* Dest) const override { Struct->DestroyStruct(Dest, ArrayDim); }
	// Passes 1 and not ArrayDim: this is the single-element operation, and passing ArrayDim would
	// copy past the element when it is called for one item.
	void CopySingleValue(void* Dest, const void* Src) const override { Struct->CopyScriptStruct(Dest, Src, 1); }
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	uint32 GetValueTypeHash(const void* Src) const override { return Struct->GetStructTypeHash(Src); }
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	bool ContainsObjectReference() const override;
	void CollectReferences(void* Value, FReferenceCollector& Collector) const override;
	FString GetCPPType() const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject) const override;
};

// --- Containers -------------------------------------------------------------------

// The element type of a container property is itself a property with offset 0.
class FArrayProperty : public TPropertyValueOps<FScriptArray, FProperty>
{
	DECLARE_FIELD(FArrayProperty, FProperty)
public:
	// Leaves Inner null; whoever creates the property sets it before the first use of a value.
	FArrayProperty(FField* InOwner, UStruct* InOwnerStruct, const FName& InName, int32 InOffset, EPropertyFlags InFlags)
		: TPropertyValueOps<FScriptArray, FProperty>(InOwner, InOwnerStruct, InName, InOffset, InFlags) {}
	~FArrayProperty() override;

	// Describes one element. The stored FScriptArray does not know its element type, so copying,
	// comparing and destroying elements all need this property.
	FProperty* Inner = nullptr;

	// Overridden along with move and copy because the elements have to be handled through Inner.
	// InitializeValue is not: an empty array has no elements and needs no element type.
	void DestroyValue(void* Dest) const override;
	void MoveCompleteValue(void* Dest, void* Src) const override;
	void CopySingleValue(void* Dest, const void* Src) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	uint32 GetValueTypeHash(const void* Src) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	// An array matters to the collector only if its elements do, so an array of strings can be
	// skipped whole. Inner must be set.
	bool ContainsObjectReference() const override { return Inner->ContainsObjectReference(); }
	void CollectReferences(void* Value, FReferenceCollector& Collector) const override;
	// Built from the element's own spelling: an array of strings gives TArray<FString>.
	FString GetCPPType() const override { return TEXT("TArray<") + Inner->GetCPPType() + TEXT(">"); }

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject) const override;
};

class FSetProperty : public TPropertyValueOps<FScriptSet, FProperty>
{
	DECLARE_FIELD(FSetProperty, FProperty)
public:
	FSetProperty(FField* InOwner, UStruct* InOwnerStruct, const FName& InName, int32 InOffset, EPropertyFlags InFlags)
		: TPropertyValueOps<FScriptSet, FProperty>(InOwner, InOwnerStruct, InName, InOffset, InFlags) {}
	~FSetProperty() override;

	// Set it through SetElementProperty rather than directly, so that SetLayout matches the
	// element's size and alignment.
	FProperty* ElementProp = nullptr;
	// FScriptSet stores no type information, so this layout goes with each access to a slot. A
	// stale layout would address the wrong bytes.
	FScriptSetLayout SetLayout;
	// Computes the slot layout once the element property is set.
	void SetElementProperty(FProperty* Element);

	void DestroyValue(void* Dest) const override;
	void MoveCompleteValue(void* Dest, void* Src) const override;
	void CopySingleValue(void* Dest, const void* Src) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	uint32 GetValueTypeHash(const void* Src) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	bool ContainsObjectReference() const override { return ElementProp->ContainsObjectReference(); }
	void CollectReferences(void* Value, FReferenceCollector& Collector) const override;
	FString GetCPPType() const override { return TEXT("TSet<") + ElementProp->GetCPPType() + TEXT(">"); }

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject) const override;
};

// Where key and value lie in one pair of a map.
struct FScriptMapLayout
{
	// Distance from the start of a pair to its value. The key lies at the start, so it has no
	// offset of its own.
	int32 ValueOffset = 0;
	int32 PairSize = 0;
	uint32 PairAlignment = 1;
	FScriptSetLayout SetLayout;
};

// Stored as a set whose elements are key and value pairs, hence the FScriptSet value type it
// shares with FSetProperty.
class FMapProperty : public TPropertyValueOps<FScriptSet, FProperty>
{
	DECLARE_FIELD(FMapProperty, FProperty)
public:
	FMapProperty(FField* InOwner, UStruct* InOwnerStruct, const FName& InName, int32 InOffset, EPropertyFlags InFlags)
		: TPropertyValueOps<FScriptSet, FProperty>(InOwner, InOwnerStruct, InName, InOffset, InFlags) {}
	~FMapProperty() override;

	FProperty* KeyProp = nullptr;
	FProperty* ValueProp = nullptr;
	FScriptMapLayout MapLayout;
	// Sets both together because the layout of a pair depends on both types.
	void SetKeyValueProperties(FProperty* Key, FProperty* Value);

	void DestroyValue(void* Dest) const override;
	void MoveCompleteValue(void* Dest, void* Src) const override;
	void CopySingleValue(void* Dest, const void* Src) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	uint32 GetValueTypeHash(const void* Src) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	// Either side is enough: a map from names to objects must still be visited for its values.
	bool ContainsObjectReference() const override { return KeyProp->ContainsObjectReference() || ValueProp->ContainsObjectReference(); }
	void CollectReferences(void* Value, FReferenceCollector& Collector) const override;
	// There is no space after the comma, so a map from names to strings reads TMap<FName,FString>.
	// Code that compares these names must spell them the same way.
	FString GetCPPType() const override { return TEXT("TMap<") + KeyProp->GetCPPType() + TEXT(",") + ValueProp->GetCPPType() + TEXT(">"); }

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject) const override;
};

// --- Object references ---------------------------------------------------------------

class FObjectPropertyBase : public FProperty
{
	DECLARE_FIELD(FObjectPropertyBase, FProperty)
public:
	// Takes size and alignment because the kinds of reference differ in storage: a raw pointer, a
	// weak pointer, a path. TPropertyValueOps fills both in.
	FObjectPropertyBase(FField* InOwner, UStruct* InOwnerStruct, const FName& InName, int32 InOffset, EPropertyFlags InFlags, int32 InSize, int32 InAlignment, UClass* InClass)
		: FProperty(InOwner, InOwnerStruct, InName, InOffset, InFlags, InSize, InAlignment), PropertyClass(InClass) {}

	UClass* PropertyClass;

	// Lets callers read and write any kind of reference as a plain UObject*, whatever its storage.
	// For kinds that do not keep their object alive, expect null.
	virtual UObject* GetObjectPropertyValue(const void* Address) const = 0;
	virtual void SetObjectPropertyValue(void* Address, UObject* Value) const = 0;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	// "Class'/Script/Package.Object'", or "None".
	static FString GetExportPath(const UObject* Object);

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject) const override;
};

// bStrongReference says whether the value keeps its object alive. Only strong kinds are shown to
// the collector; the others must cope with the object being destroyed.
template <typename TCpp, bool bStrongReference>
class TObjectPropertyOps : public TPropertyValueOps<TCpp, FObjectPropertyBase>
{
	using Base = TPropertyValueOps<TCpp, FObjectPropertyBase>;

public:
	using Base::Base;
	bool ContainsObjectReference() const override { return bStrongReference; }
	void CollectReferences(void* Value, FReferenceCollector& Collector) const override
	{
		// Decided at compile time, because only the strong kind stores a bare UObject* that the
		// cast below may read. For the others this method does nothing.
		if constexpr (bStrongReference)
		{
			// Visits the whole fixed array; stopping at the first element would leave the rest
			// unprotected from collection.
			for (int32 I = 0; I < this->ArrayDim; ++I)
			{
				Collector.AddReferencedObject(static_cast<UObject**>(Value)[I]);
			}
		}
		(void)Value;
		(void)Collector;
	}
};

// The plain pointer member, and the strong kind among these references: while a reachable object
// holds it, its target survives collection.
class FObjectProperty : public TObjectPropertyOps<UObject*, true>
{
	DECLARE_FIELD(FObjectProperty, FObjectPropertyBase)
public:
	using TObjectPropertyOps<UObject*, true>::TObjectPropertyOps;
	UObject* GetObjectPropertyValue(const void* Address) const override { return *static_cast<UObject* const*>(Address); }
	void SetObjectPropertyValue(void* Address, UObject* Value) const override { *static_cast<UObject**>(Address) = Value; }
	FString GetCPPType() const override;
};

// A reference to a class, limited to MetaClass and its children (TSubclassOf).
class FClassProperty : public FObjectProperty
{
	DECLARE_FIELD(FClassProperty, FObjectProperty)
public:
	// Takes only the meta class, so the PropertyClass inherited from the base is not the caller's
	// choice.
	FClassProperty(FField* InOwner, UStruct* InOwnerStruct, const FName& InName, int32 InOffset, EPropertyFlags InFlags, UClass* InMetaClass);
	// The limit on which classes may be stored. SetObjectPropertyValue is inherited and does not
	// test it, so code that writes directly must check first.
	UClass* MetaClass;
	FString GetCPPType() const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject) const override;
};

// Does not keep its target alive. The hash and comparison come from FWeakObjectPtr, not from the
// raw address.
class FWeakObjectProperty : public TObjectPropertyOps<FWeakObjectPtr, false>
{
	DECLARE_FIELD(FWeakObjectProperty, FObjectPropertyBase)
public:
	using TObjectPropertyOps<FWeakObjectPtr, false>::TObjectPropertyOps;
	// Resolves on each call, so an earlier result should not be kept across a garbage collection.
	UObject* GetObjectPropertyValue(const void* Address) const override { return static_cast<const FWeakObjectPtr*>(Address)->Get(); }
	void SetObjectPropertyValue(void* Address, UObject* Value) const override { *static_cast<FWeakObjectPtr*>(Address) = Value; }
	FString GetCPPType() const override;
};

class FLazyObjectProperty : public TObjectPropertyOps<FLazyObjectPtr, false>
{
	DECLARE_FIELD(FLazyObjectProperty, FObjectPropertyBase)
public:
	using TObjectPropertyOps<FLazyObjectPtr, false>::TObjectPropertyOps;
	UObject* GetObjectPropertyValue(const void* Address) const override { return static_cast<const FLazyObjectPtr*>(Address)->Get(); }
	void SetObjectPropertyValue(void* Address, UObject* Value) const override { *static_cast<FLazyObjectPtr*>(Address) = Value; }
	FString GetCPPType() const override;
};

// A reference by path that resolves while the object is loaded; its text is the path.
class FSoftObjectProperty : public TObjectPropertyOps<FSoftObjectPtr, false>
{
	DECLARE_FIELD(FSoftObjectProperty, FObjectPropertyBase)
public:
	using TObjectPropertyOps<FSoftObjectPtr, false>::TObjectPropertyOps;
	UObject* GetObjectPropertyValue(const void* Address) const override { return static_cast<const FSoftObjectPtr*>(Address)->Get(); }
	void SetObjectPropertyValue(void* Address, UObject* Value) const override { *static_cast<FSoftObjectPtr*>(Address) = Value; }
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	FString GetCPPType() const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject) const override;
};

class FInterfaceProperty : public TPropertyValueOps<FScriptInterface, FProperty>
{
	DECLARE_FIELD(FInterfaceProperty, FProperty)
public:
	FInterfaceProperty(FField* InOwner, UStruct* InOwnerStruct, const FName& InName, int32 InOffset, EPropertyFlags InFlags, UClass* InInterfaceClass)
		: TPropertyValueOps<FScriptInterface, FProperty>(InOwner, InOwnerStruct, InName, InOffset, InFlags), InterfaceClass(InInterfaceClass) {}
	// The interface the stored object is meant to implement; the value operations inherited from
	// TPropertyValueOps do not consult it.
	UClass* InterfaceClass;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	// True whatever the interface class is, so the collector always visits these values.
	bool ContainsObjectReference() const override { return true; }
	void CollectReferences(void* Value, FReferenceCollector& Collector) const override;
	FString GetCPPType() const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject) const override;
};

// --- Delegates --------------------------------------------------------------------

class FDelegateProperty : public TPropertyValueOps<FScriptDelegate, FProperty>
{
	DECLARE_FIELD(FDelegateProperty, FProperty)
public:
	FDelegateProperty(FField* InOwner, UStruct* InOwnerStruct, const FName& InName, int32 InOffset, EPropertyFlags InFlags, UFunction* InSignature)
		: TPropertyValueOps<FScriptDelegate, FProperty>(InOwner, InOwnerStruct, InName, InOffset, InFlags), SignatureFunction(InSignature) {}
	// Describes the parameters a bound function takes. The stored FScriptDelegate holds just an
	// object and a function name, so the parameter layout has to come from here.
	UFunction* SignatureFunction;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	FString GetCPPType() const override { return TEXT("FScriptDelegate"); }

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject) const override;
};

// Equality compares the binding lists element by element, so the same bindings added in another
// order count as different. An event with no bindings equals a null B in Identical.
class FMulticastDelegateProperty : public TPropertyValueOps<FMulticastScriptDelegate, FProperty>
{
	DECLARE_FIELD(FMulticastDelegateProperty, FProperty)
public:
	FMulticastDelegateProperty(FField* InOwner, UStruct* InOwnerStruct, const FName& InName, int32 InOffset, EPropertyFlags InFlags, UFunction* InSignature)
		: TPropertyValueOps<FMulticastScriptDelegate, FProperty>(InOwner, InOwnerStruct, InName, InOffset, InFlags), SignatureFunction(InSignature) {}
	UFunction* SignatureFunction;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	FString GetCPPType() const override { return TEXT("FMulticastScriptDelegate"); }

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject) const override;
};

// The kind of multicast delegate a class member holds directly.
class FMulticastInlineDelegateProperty : public FMulticastDelegateProperty
{
	DECLARE_FIELD(FMulticastInlineDelegateProperty, FMulticastDelegateProperty)
public:
	using FMulticastDelegateProperty::FMulticastDelegateProperty;
};

// --- Container access through reflection ------------------------------------------

class FScriptArrayHelper
{
public:
	// Takes a const address and casts the const away so that one helper serves reading and
	// editing. On a container that must not change, call only the reading methods.
	FScriptArrayHelper(const FArrayProperty* InProperty, const void* InArray)
		: Inner(InProperty->Inner), Array(static_cast<FScriptArray*>(const_cast<void*>(InArray))), ElementSize(Inner->ElementSize) {}

	int32 Num() const { return Array->Num(); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	// The index is widened before multiplying: 600000000 * 4 would overflow an int32. The index is
	// not checked, and the pointer should be fetched again after the array grows, since its
	// storage may move.
	uint8* GetRawPtr(int32 Index = 0) { return static_cast<uint8*>(Array->GetData()) + SIZE_T(Index) * ElementSize; }
	// Adds initialised elements at the end; returns the first new index.
	int32 AddValues(int32 Count);
	int32 AddValue() { return AddValues(1); }
	void InsertValues(int32 Index, int32 Count = 1);
	void RemoveValues(int32 Index, int32 Count = 1);
	void EmptyValues(int32 Slack = 0);
	void Resize(int32 NewNum);

private:
	// Makes Count elements from Index on (storage already there) default values.
	void InitializeValues(int32 Index, int32 Count);

	// Must stay declared before ElementSize: members are initialised in declaration order, and
	// ElementSize is read through Inner.
	FProperty* Inner;
	FScriptArray* Array;
	int32 ElementSize;
};

class FScriptSetHelper
{
public:
	// Copies the layout out of the property, so create the helper only after SetElementProperty
	// has run.
	FScriptSetHelper(const FSetProperty* InProperty, const void* InSet)
		: ElementProp(InProperty->ElementProp), Set(static_cast<FScriptSet*>(const_cast<void*>(InSet))), Layout(InProperty->SetLayout) {}

	int32 Num() const { return Set->Num(); }
	// Upper bound for looping, not a count. Removal can leave holes: after adding three elements
	// and removing index 1, Num is 2 and this is 3. Loop below it and skip indices that fail
	// IsValidIndex.
	int32 GetMaxIndex() const { return Set->GetMaxIndex(); }
	bool IsValidIndex(int32 Index) const { return Set->IsValidIndex(Index, Layout); }
	// Writing a different value through this pointer leaves the element filed under its old hash;
	// call Rehash afterwards.
	uint8* GetElementPtr(int32 Index) { return static_cast<uint8*>(Set->GetData(Index, Layout)); }
	// Adds an initialised element, unhashed; call Rehash once it is filled in.
	int32 AddDefaultValue_Invalid_NeedsRehash();
	// Adds a copy of Element unless an equal one is present; returns its index.
	int32 AddElement(const void* Element);
	// Depends on the hash, so an element added unhashed is not reliably found until Rehash has
	// run.
	int32 FindElementIndex(const void* Element) const;
	void RemoveAt(int32 Index);
	void EmptyElements(int32 Slack = 0);
	void Rehash();

	FProperty* ElementProp;

private:
	FScriptSet* Set;
	FScriptSetLayout Layout;
};

class FScriptMapHelper
{
public:
	// The copied layout holds both the slot layout for the set and the offset of the value inside
	// a pair.
	FScriptMapHelper(const FMapProperty* InProperty, const void* InMap)
		: KeyProp(InProperty->KeyProp), ValueProp(InProperty->ValueProp), Map(static_cast<FScriptSet*>(const_cast<void*>(InMap))), Layout(InProperty->MapLayout) {}

	int32 Num() const { return Map->Num(); }
	// As with sets, indices may have holes, so a loop up to this bound tests IsValidIndex for each
	// one.
	int32 GetMaxIndex() const { return Map->GetMaxIndex(); }
	bool IsValidIndex(int32 Index) const { return Map->IsValidIndex(Index, Layout.SetLayout); }
	uint8* GetPairPtr(int32 Index) { return static_cast<uint8*>(Map->GetData(Index, Layout.SetLayout)); }
	// The key is at the start of the pair, so its address is the pair's own. Changing a key in
	// place requires Rehash; changing a value does not, because pairs are found by key.
	uint8* GetKeyPtr(int32 Index) { return GetPairPtr(Index); }
	// With a ValueOffset of 8, the pair at 0x100 has its value at 0x108.
	uint8* GetValuePtr(int32 Index) { return GetPairPtr(Index) + Layout.ValueOffset; }
	// Both key and value start as defaults. Fill in the key and call Rehash before looking
	// anything up; AddPair does it in one step.
	int32 AddDefaultValue_Invalid_NeedsRehash();
	// Adds or replaces (in place) the pair with an equal key; returns its index.
	int32 AddPair(const void* Key, const void* Value);
	int32 FindMapIndexWithKey(const void* Key) const;
	uint8* FindValueFromHash(const void* Key);
	void RemoveAt(int32 Index);
	void EmptyValues(int32 Slack = 0);
	void Rehash();

	FProperty* KeyProp;
	FProperty* ValueProp;

private:
	// Not owned: the helper only points at the map, which must outlive it.
	FScriptSet* Map;
	FScriptMapLayout Layout;
};
