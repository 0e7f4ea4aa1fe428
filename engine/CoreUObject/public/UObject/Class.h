#pragma once

#include "UObject/Field.h"
#include "UObject/Object.h"

class FProperty;
class FOutputDevice;

// A reflected object that can be chained (functions of a class, enums of a package).
class UField : public UObject
{
	DECLARE_UCLASS(UField, UObject)
public:
	UField* Next = nullptr;

	// The declaration's metadata (UFUNCTION(meta=(Key="Value"))): what tools and
	// content compilers read about a type beyond its flags. GetMetaData is empty
	// for a key that is not set.
	void SetMetaData(FName Key, const FString& Value);
	const FString& GetMetaData(FName Key) const;
	bool HasMetaData(FName Key) const { return MetaData.Contains(Key); }

private:
	TMap<FName, FString> MetaData;
};

// Metadata keys of functions.
namespace FunctionMetaData
{
	// A comma-separated list of parameters whose declared type is a placeholder: the
	// function's hand-written exec reads whatever struct the caller passes there.
	inline const TCHAR* const CustomStructureParam = TEXT("CustomStructureParam");
}

// A type with members: struct, class or function (whose members are its parameters
// and locals).
class UStruct : public UField
{
	DECLARE_UCLASS(UStruct, UField)
public:
	UStruct* GetSuperStruct() const { return SuperStruct; }
	void SetSuperStruct(UStruct* NewSuper) { SuperStruct = NewSuper; }
	bool IsChildOf(const UStruct* Other) const;

	// Appends a member to this struct's own members (declaration order).
	void AddCppProperty(FProperty* Property);
	FProperty* FindPropertyByName(FName Name) const;
	// The member whose authored name (GetAuthoredNameForField) is Name, ignoring
	// case as names do: how a person names a member of an editor-made struct,
	// whose stored name carries a generated suffix.
	FProperty* FindPropertyByAuthoredName(const FString& Name) const;
	// Lays out members without a native offset, sizes the struct and builds the
	// property chains over this struct and its bases.
	virtual void Link();
	bool IsLinked() const { return bLinked; }

	// Initialises, destroys or copies every member (bases included) of an instance.
	void InitializeMembers(void* Data) const;
	void DestroyMembers(void* Data) const;
	void CopyMembers(void* Dest, const void* Src) const;

	// The key a member is shown under; structs made in the editor override this.
	virtual FString GetAuthoredNameForField(const FField* Field) const;

	int32 GetPropertiesSize() const { return PropertiesSize; }
	int32 GetMinAlignment() const { return MinAlignment; }
	void SetPropertiesSize(int32 Size) { PropertiesSize = Size; }
	void SetMinAlignment(int32 Alignment) { MinAlignment = Alignment; }

	// This struct's own members, in declaration order.
	FField* ChildProperties = nullptr;
	// Every member, own ones first, then those of each base in turn.
	FProperty* PropertyLink = nullptr;
	// Members that may hold object references, for the garbage collector.
	FProperty* RefLink = nullptr;
	// Bytecode of a script function.
	TArray<uint8> Script;

	~UStruct() override;

protected:
	UStruct* SuperStruct = nullptr;
	int32 PropertiesSize = 0;
	int32 MinAlignment = 1;
	bool bLinked = false;
};

// Operations of a native struct type, derived from its C++ type.
struct ICppStructOps
{
	ICppStructOps(int32 InSize, int32 InAlignment, EStructFlags InLayoutFlags) : Size(InSize), Alignment(InAlignment), LayoutFlags(InLayoutFlags) {}
	virtual ~ICppStructOps() = default;

	virtual void Construct(void* Dest) = 0;
	virtual void Destruct(void* Dest) = 0;
	virtual void Copy(void* Dest, const void* Src, int32 ArrayDim) = 0;
	virtual bool HasIdentical() const = 0;
	virtual bool Identical(const void* A, const void* B, uint32 PortFlags, bool& bOutResult) = 0;
	virtual bool HasExportTextItem() const = 0;
	virtual bool ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) = 0;
	virtual bool HasImportTextItem() const = 0;
	virtual bool ImportTextItem(const TCHAR*& Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) = 0;
	virtual bool HasGetTypeHash() const = 0;
	virtual uint32 GetStructTypeHash(const void* Src) = 0;
	// Object references the struct holds outside reflected members.
	virtual bool HasAddStructReferencedObjects() const = 0;
	virtual void AddStructReferencedObjects(void* Data, FReferenceCollector& Collector) = 0;

	int32 GetSize() const { return Size; }
	int32 GetAlignment() const { return Alignment; }
	// STRUCT_IsPlainOldData, STRUCT_ZeroConstructor and STRUCT_NoDestructor as the type allows.
	EStructFlags GetLayoutFlags() const { return LayoutFlags; }

private:
	int32 Size;
	int32 Alignment;
	EStructFlags LayoutFlags;
};

// What a native struct type offers beyond construction, destruction and copy.
// Specialise TStructOpsTypeTraits (deriving from TStructOpsTypeTraitsBase2) for a
// struct with its own text form, equality, hash or native object references.
template <typename T>
struct TStructOpsTypeTraitsBase2
{
	static constexpr bool WithExportTextItem = false;
	static constexpr bool WithImportTextItem = false;
	static constexpr bool WithIdenticalViaEquality = false;
	static constexpr bool WithGetTypeHash = false;
	static constexpr bool WithAddStructReferencedObjects = false;
};

template <typename T>
struct TStructOpsTypeTraits : TStructOpsTypeTraitsBase2<T>
{
};

template <typename T>
struct TCppStructOps final : ICppStructOps
{
	using Traits = TStructOpsTypeTraits<T>;
	TCppStructOps() : ICppStructOps(int32(sizeof(T)), int32(alignof(T)), LayoutFlagsOf()) {}

	// A value-initialised trivially constructible type is all zero bytes.
	static constexpr EStructFlags LayoutFlagsOf()
	{
		return (std::is_trivially_copyable_v<T> ? STRUCT_IsPlainOldData : STRUCT_NoFlags)
			| (std::is_trivially_default_constructible_v<T> ? STRUCT_ZeroConstructor : STRUCT_NoFlags)
			| (std::is_trivially_destructible_v<T> ? STRUCT_NoDestructor : STRUCT_NoFlags);
	}

	void Construct(void* Dest) override { new (Dest) T(); }
	void Destruct(void* Dest) override { static_cast<T*>(Dest)->~T(); }
	void Copy(void* Dest, const void* Src, int32 ArrayDim) override
	{
		for (int32 I = 0; I < ArrayDim; ++I)
		{
			static_cast<T*>(Dest)[I] = static_cast<const T*>(Src)[I];
		}
	}
	bool HasIdentical() const override { return Traits::WithIdenticalViaEquality; }
	bool Identical(const void* A, const void* B, uint32, bool& bOutResult) override
	{
		if constexpr (Traits::WithIdenticalViaEquality)
		{
			bOutResult = *static_cast<const T*>(A) == *static_cast<const T*>(B);
			return true;
		}
		return false;
	}
	bool HasExportTextItem() const override { return Traits::WithExportTextItem; }
	bool ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) override
	{
		if constexpr (requires { Traits::ExportText(std::declval<const T&>(), ValueStr); })
		{
			// Types of modules below the object system give their text through the traits.
			return Traits::ExportText(*static_cast<const T*>(PropertyValue), ValueStr);
		}
		else if constexpr (Traits::WithExportTextItem)
		{
			return static_cast<const T*>(PropertyValue)->ExportTextItem(ValueStr, *static_cast<const T*>(DefaultValue ? DefaultValue : PropertyValue), Parent, PortFlags, ExportRootScope);
		}
		return false;
	}
	bool HasImportTextItem() const override { return Traits::WithImportTextItem; }
	bool ImportTextItem(const TCHAR*& Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) override
	{
		if constexpr (requires { Traits::ImportText(std::declval<T&>(), Buffer); })
		{
			return Traits::ImportText(*static_cast<T*>(Data), Buffer);
		}
		else if constexpr (Traits::WithImportTextItem)
		{
			return static_cast<T*>(Data)->ImportTextItem(Buffer, PortFlags, OwnerObject, ErrorText);
		}
		return false;
	}
	bool HasGetTypeHash() const override { return Traits::WithGetTypeHash; }
	uint32 GetStructTypeHash(const void* Src) override
	{
		if constexpr (Traits::WithGetTypeHash)
		{
			return GetTypeHash(*static_cast<const T*>(Src));
		}
		return 0;
	}
	bool HasAddStructReferencedObjects() const override { return Traits::WithAddStructReferencedObjects; }
	void AddStructReferencedObjects(void* Data, FReferenceCollector& Collector) override
	{
		if constexpr (Traits::WithAddStructReferencedObjects)
		{
			static_cast<T*>(Data)->AddStructReferencedObjects(Collector);
		}
		(void)Data;
		(void)Collector;
	}
};

class UScriptStruct : public UStruct
{
	DECLARE_UCLASS(UScriptStruct, UStruct)
public:
	~UScriptStruct() override;

	ICppStructOps* GetCppStructOps() const { return CppStructOps; }
	void SetCppStructOps(ICppStructOps* Ops);
	EStructFlags StructFlags = STRUCT_NoFlags;

	void Link() override;
	void InitializeStruct(void* Dest, int32 ArrayDim = 1) const;
	void DestroyStruct(void* Dest, int32 ArrayDim = 1) const;
	void CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim = 1) const;
	bool CompareScriptStruct(const void* A, const void* B, uint32 PortFlags) const;
	uint32 GetStructTypeHash(const void* Src) const;

	static constexpr EStructFlags StructLayoutFlags = STRUCT_IsPlainOldData | STRUCT_ZeroConstructor | STRUCT_NoDestructor;

private:
	EStructFlags ComputeLayoutFlags() const;

	ICppStructOps* CppStructOps = nullptr;
};

using FNativeFuncPtr = void (*)(UObject* Context, FFrame& Stack, void* Result);

class UFunction : public UStruct
{
	DECLARE_UCLASS(UFunction, UStruct)
public:
	EFunctionFlags FunctionFlags = FUNC_None;
	uint8 NumParms = 0;
	uint16 ParmsSize = 0;
	uint16 ReturnValueOffset = MAX_uint16;
	FNativeFuncPtr Func = nullptr;

	bool HasAnyFunctionFlags(EFunctionFlags Flags) const { return (FunctionFlags & Flags) != 0; }
	bool HasAllFunctionFlags(EFunctionFlags Flags) const { return (FunctionFlags & Flags) == Flags; }
	FProperty* GetReturnProperty() const;
	UClass* GetOuterUClass() const;
	// Parameters come first in the member chain; Link lays them out and sizes the block.
	void Link() override;
	void Invoke(UObject* Object, FFrame& Stack, void* Result);
};

class UEnum : public UField
{
	DECLARE_UCLASS(UEnum, UField)
public:
	enum class ECppForm : uint8
	{
		Regular,    // enum EFoo { A, B }: names are "A"
		Namespaced, // namespace EFoo { enum Type { A } }: names are "EFoo::A"
		EnumClass,  // enum class EFoo { A }: names are "EFoo::A"
	};

	// Sets the enumerators; names are given without prefix and the "_MAX" entry is
	// added after the largest value, as for native enums.
	void SetEnums(const TArray<TPair<FString, int64>>& InNames, ECppForm InForm, bool bAddMaxKeyIfMissing = true);
	ECppForm GetCppForm() const { return CppForm; }

	int32 NumEnums() const { return Names.Num(); }
	FName GetNameByIndex(int32 Index) const;
	int64 GetValueByIndex(int32 Index) const;
	// The stored name ("EFoo::A" for namespaced and class enums); NAME_None when absent.
	FName GetNameByValue(int64 Value) const;
	// The name without the "EFoo::" prefix; empty when absent.
	FString GetNameStringByValue(int64 Value) const;
	FString GetNameStringByIndex(int32 Index) const;
	// Accepts the name with or without the prefix; INDEX_NONE when absent.
	int64 GetValueByName(FName Name) const;
	int32 GetIndexByName(FName Name) const;
	int32 GetIndexByValue(int64 Value) const;
	int64 GetMaxEnumValue() const;
	bool IsValidEnumValue(int64 Value) const { return GetIndexByValue(Value) != INDEX_NONE; }
	FString GenerateFullEnumName(const TCHAR* InEnumName) const;

private:
	TArray<TPair<FName, int64>> Names;
	ECppForm CppForm = ECppForm::Regular;
};

using FClassConstructor = UObject* (*)(void* Memory);

class UClass : public UStruct
{
	DECLARE_UCLASS(UClass, UStruct)
public:
	EClassFlags ClassFlags = CLASS_None;
	// Constructs the native part of an instance in place.
	FClassConstructor ClassConstructor = nullptr;
	// sizeof the native class; members beyond it were added by script.
	int32 NativeSize = 0;

	UClass* GetSuperClass() const { return static_cast<UClass*>(SuperStruct); }
	bool IsChildOf(const UClass* Other) const { return UStruct::IsChildOf(Other); }
	template <typename T>
	bool IsChildOf() const { return IsChildOf(T::StaticClass()); }
	bool HasAnyClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) != 0; }

	void AddFunctionToFunctionMap(UFunction* Function, FName Name);
	UFunction* FindFunctionByName(FName Name, bool bIncludeSuper = true) const;
	// Functions declared by this class itself, in registration order.
	const TArray<UFunction*>& GetOwnFunctions() const { return Functions; }

	UObject* GetDefaultObject(bool bCreateIfNeeded = true);
	template <typename T>
	T* GetDefaultObject() { return static_cast<T*>(GetDefaultObject()); }
	void Link() override;

private:
	TMap<FName, UFunction*> FuncMap;
	TArray<UFunction*> Functions;
	UObject* ClassDefaultObject = nullptr;
};

class UPackage : public UObject
{
	DECLARE_UCLASS(UPackage, UObject)
};

// A struct or class iterates its members, own ones first, then each base's.
namespace EFieldIteratorFlags
{
	enum SuperClassFlags { ExcludeSuper = 0, IncludeSuper };
}

template <typename T>
class TFieldIterator
{
public:
	explicit TFieldIterator(const UStruct* InStruct, EFieldIteratorFlags::SuperClassFlags SuperFlags = EFieldIteratorFlags::IncludeSuper)
		: Struct(InStruct), Field(InStruct ? InStruct->ChildProperties : nullptr), bIncludeSuper(SuperFlags == EFieldIteratorFlags::IncludeSuper)
	{
		Advance();
	}
	explicit operator bool() const { return Field != nullptr; }
	TFieldIterator& operator++()
	{
		Field = Field->Next;
		Advance();
		return *this;
	}
	T* operator*() const { return static_cast<T*>(Field); }
	T* operator->() const { return static_cast<T*>(Field); }

private:
	void Advance()
	{
		for (;;)
		{
			while (Field && !Field->IsA(T::StaticClass()))
			{
				Field = Field->Next;
			}
			if (Field || !bIncludeSuper || !Struct)
			{
				return;
			}
			Struct = Struct->GetSuperStruct();
			if (!Struct)
			{
				return;
			}
			Field = Struct->ChildProperties;
		}
	}

	const UStruct* Struct;
	FField* Field;
	bool bIncludeSuper;
};
