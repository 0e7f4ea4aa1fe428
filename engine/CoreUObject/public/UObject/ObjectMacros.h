/*
 * Supplies the flag bits, the empty reflection markers and the lookup from a C++ type to its
 * reflection object. TReflectedType<T> is the shared state: the package builder fills its static
 * pointers while types are being declared, and StaticClass(), StaticStruct(), TBaseStructure and
 * StaticEnum() read them back. Those accessors do no registration of their own, so before the
 * declare pass has reached a type they return null. The flag constants are combined by the builder
 * from the C++ signatures and from the caller's extra flags.
 */
#pragma once

#include "CoreMinimal.h"

#include <type_traits>

// Reflection markers. The declarations they mark are registered in each module's
// reflection file (see UObject/Registration.h); in headers they document what is
// reflected, as in engine code.
#define UCLASS(...)
#define USTRUCT(...)
#define UENUM(...)
// Specifiers in the parentheses are discarded. A function's flags come from the Flags argument of
// TClassBuilder::Function, FUNC_BlueprintCallable by default, plus what its signature implies.
#define UFUNCTION(...)
// Writing a specifier here sets no CPF_ bit. The member's flags are those passed to Property() or
// BitfieldProperty() at registration, so the two places must be kept in step by hand.
#define UPROPERTY(...)
#define UPARAM(...)
#define UMETA(...)
#define UINTERFACE(...)

// Object flags (the engine's values).
enum EObjectFlags : uint32
{
	RF_NoFlags = 0x00000000,
	RF_Public = 0x00000001,
	RF_Standalone = 0x00000002,
	RF_MarkAsNative = 0x00000004,
	RF_Transactional = 0x00000008,
	RF_ClassDefaultObject = 0x00000010,
	RF_ArchetypeObject = 0x00000020,
	RF_Transient = 0x00000040,
	RF_MarkAsRootSet = 0x00000080,
	RF_TagGarbageTemp = 0x00000100,
	RF_NeedInitialization = 0x00000200,
	RF_BeginDestroyed = 0x00008000,
	RF_FinishDestroyed = 0x00010000,
};
// Built-in | on these values yields a plain integer, which does not convert back to the enum
// implicitly. The overloads keep the type, so SetFlags can assign the result directly.
inline EObjectFlags operator|(EObjectFlags A, EObjectFlags B) { return EObjectFlags(uint32(A) | uint32(B)); }
inline EObjectFlags operator&(EObjectFlags A, EObjectFlags B) { return EObjectFlags(uint32(A) & uint32(B)); }
// The complement also sets bits that no enumerator names, so it serves as a mask: 0x41 &
// ~RF_Transient (0x40) leaves 0x01, RF_Public.
inline EObjectFlags operator~(EObjectFlags A) { return EObjectFlags(~uint32(A)); }

// Property flags (the engine's values).
using EPropertyFlags = uint64;
// A plain 64-bit alias, so the compiler does not stop a function flag being passed by mistake.
// Flags from CPF_RepNotify upwards lie above bit 31 and would be lost in a uint32.
inline constexpr EPropertyFlags CPF_None = 0;
inline constexpr EPropertyFlags CPF_Edit = 0x0000000000000001;
inline constexpr EPropertyFlags CPF_ConstParm = 0x0000000000000002;
inline constexpr EPropertyFlags CPF_BlueprintVisible = 0x0000000000000004;
inline constexpr EPropertyFlags CPF_ExportObject = 0x0000000000000008;
inline constexpr EPropertyFlags CPF_BlueprintReadOnly = 0x0000000000000010;
inline constexpr EPropertyFlags CPF_Net = 0x0000000000000020;
inline constexpr EPropertyFlags CPF_EditFixedSize = 0x0000000000000040;
inline constexpr EPropertyFlags CPF_Parm = 0x0000000000000080;
// ParamFlagsFor sets this for const references too, so it does not by itself mean the function
// writes the value. FString& gives 0x180, while const FString& gives 0x08000182, and
// AddSignatureParams tells them apart by CPF_ConstParm.
inline constexpr EPropertyFlags CPF_OutParm = 0x0000000000000100;
inline constexpr EPropertyFlags CPF_ZeroConstructor = 0x0000000000000200;
inline constexpr EPropertyFlags CPF_ReturnParm = 0x0000000000000400;
inline constexpr EPropertyFlags CPF_DisableEditOnTemplate = 0x0000000000000800;
inline constexpr EPropertyFlags CPF_Transient = 0x0000000000002000;
inline constexpr EPropertyFlags CPF_Config = 0x0000000000004000;
inline constexpr EPropertyFlags CPF_DisableEditOnInstance = 0x0000000000010000;
inline constexpr EPropertyFlags CPF_EditConst = 0x0000000000020000;
inline constexpr EPropertyFlags CPF_GlobalConfig = 0x0000000000040000;
inline constexpr EPropertyFlags CPF_InstancedReference = 0x0000000000080000;
inline constexpr EPropertyFlags CPF_DuplicateTransient = 0x0000000000200000;
inline constexpr EPropertyFlags CPF_SaveGame = 0x0000000001000000;
inline constexpr EPropertyFlags CPF_NoClear = 0x0000000002000000;
// On a non-const reference this appears when the name was given through RefParam or with it as an
// extra flag, marking a value that is read as well as written.
inline constexpr EPropertyFlags CPF_ReferenceParm = 0x0000000008000000;
inline constexpr EPropertyFlags CPF_BlueprintAssignable = 0x0000000010000000;
inline constexpr EPropertyFlags CPF_Deprecated = 0x0000000020000000;
inline constexpr EPropertyFlags CPF_IsPlainOldData = 0x0000000040000000;
inline constexpr EPropertyFlags CPF_RepSkip = 0x0000000080000000;
inline constexpr EPropertyFlags CPF_RepNotify = 0x0000000100000000;
inline constexpr EPropertyFlags CPF_Interp = 0x0000000200000000;
inline constexpr EPropertyFlags CPF_NonTransactional = 0x0000000400000000;
inline constexpr EPropertyFlags CPF_EditorOnly = 0x0000000800000000;
inline constexpr EPropertyFlags CPF_NoDestructor = 0x0000001000000000;
inline constexpr EPropertyFlags CPF_AutoWeak = 0x0000004000000000;
inline constexpr EPropertyFlags CPF_ContainsInstancedReference = 0x0000008000000000;
inline constexpr EPropertyFlags CPF_AssetRegistrySearchable = 0x0000010000000000;
inline constexpr EPropertyFlags CPF_SimpleDisplay = 0x0000020000000000;
inline constexpr EPropertyFlags CPF_AdvancedDisplay = 0x0000040000000000;
inline constexpr EPropertyFlags CPF_Protected = 0x0000080000000000;
inline constexpr EPropertyFlags CPF_BlueprintCallable = 0x0000100000000000;
inline constexpr EPropertyFlags CPF_BlueprintAuthorityOnly = 0x0000200000000000;
inline constexpr EPropertyFlags CPF_TextExportTransient = 0x0000400000000000;
inline constexpr EPropertyFlags CPF_NonPIEDuplicateTransient = 0x0000800000000000;
inline constexpr EPropertyFlags CPF_ExposeOnSpawn = 0x0001000000000000;
inline constexpr EPropertyFlags CPF_PersistentInstance = 0x0002000000000000;
inline constexpr EPropertyFlags CPF_UObjectWrapper = 0x0004000000000000;
inline constexpr EPropertyFlags CPF_HasGetValueTypeHash = 0x0008000000000000;
inline constexpr EPropertyFlags CPF_NativeAccessSpecifierPublic = 0x0010000000000000;
inline constexpr EPropertyFlags CPF_NativeAccessSpecifierProtected = 0x0020000000000000;
inline constexpr EPropertyFlags CPF_NativeAccessSpecifierPrivate = 0x0040000000000000;
inline constexpr EPropertyFlags CPF_SkipSerialization = 0x0080000000000000;
// Flags a property takes from its value type when it is made, not from its declaration.
inline constexpr EPropertyFlags CPF_ComputedFlags = CPF_IsPlainOldData | CPF_ZeroConstructor | CPF_NoDestructor;
// Mask of the bits that describe a parameter's role, 0x08000582 in all.
inline constexpr EPropertyFlags CPF_ParmFlags = CPF_Parm | CPF_OutParm | CPF_ReturnParm | CPF_ReferenceParm | CPF_ConstParm;

// Function flags (the engine's values).
using EFunctionFlags = uint32;
inline constexpr EFunctionFlags FUNC_None = 0x00000000;
inline constexpr EFunctionFlags FUNC_Final = 0x00000001;
inline constexpr EFunctionFlags FUNC_RequiredAPI = 0x00000002;
inline constexpr EFunctionFlags FUNC_BlueprintAuthorityOnly = 0x00000004;
inline constexpr EFunctionFlags FUNC_BlueprintCosmetic = 0x00000008;
inline constexpr EFunctionFlags FUNC_Net = 0x00000040;
inline constexpr EFunctionFlags FUNC_NetReliable = 0x00000080;
inline constexpr EFunctionFlags FUNC_NetRequest = 0x00000100;
inline constexpr EFunctionFlags FUNC_Exec = 0x00000200;
// TClassBuilder adds this with FUNC_Final and FUNC_Public to each function it registers, so a
// static one with the default flags ends up as 0x04022401.
inline constexpr EFunctionFlags FUNC_Native = 0x00000400;
inline constexpr EFunctionFlags FUNC_Event = 0x00000800;
inline constexpr EFunctionFlags FUNC_NetResponse = 0x00001000;
// Deduced from the pointer type by TClassBuilder::Function. CustomFunction has no typed pointer to
// inspect, so its caller has to pass this flag.
inline constexpr EFunctionFlags FUNC_Static = 0x00002000;
inline constexpr EFunctionFlags FUNC_NetMulticast = 0x00004000;
inline constexpr EFunctionFlags FUNC_UbergraphFunction = 0x00008000;
// Added to FUNC_Delegate rather than replacing it: a single delegate's signature gets 0x00120000,
// a multicast one 0x00130000.
inline constexpr EFunctionFlags FUNC_MulticastDelegate = 0x00010000;
inline constexpr EFunctionFlags FUNC_Public = 0x00020000;
inline constexpr EFunctionFlags FUNC_Private = 0x00040000;
inline constexpr EFunctionFlags FUNC_Protected = 0x00080000;
inline constexpr EFunctionFlags FUNC_Delegate = 0x00100000;
inline constexpr EFunctionFlags FUNC_NetServer = 0x00200000;
// Set while parameters are added. In AddSignatureParams a return value is enough to set it, but a
// const reference is not.
inline constexpr EFunctionFlags FUNC_HasOutParms = 0x00400000;
inline constexpr EFunctionFlags FUNC_HasDefaults = 0x00800000;
inline constexpr EFunctionFlags FUNC_NetClient = 0x01000000;
inline constexpr EFunctionFlags FUNC_DLLImport = 0x02000000;
inline constexpr EFunctionFlags FUNC_BlueprintCallable = 0x04000000;
inline constexpr EFunctionFlags FUNC_BlueprintEvent = 0x08000000;
inline constexpr EFunctionFlags FUNC_BlueprintPure = 0x10000000;
inline constexpr EFunctionFlags FUNC_EditorOnly = 0x20000000;
inline constexpr EFunctionFlags FUNC_Const = 0x40000000;
inline constexpr EFunctionFlags FUNC_NetValidate = 0x80000000;

// Class flags (the subset the layer uses).
using EClassFlags = uint32;
inline constexpr EClassFlags CLASS_None = 0x00000000;
inline constexpr EClassFlags CLASS_Abstract = 0x00000001;
inline constexpr EClassFlags CLASS_Native = 0x00000080;
inline constexpr EClassFlags CLASS_Transient = 0x00000008;
inline constexpr EClassFlags CLASS_CompiledFromBlueprint = 0x00040000;

// Struct flags (the subset the layer uses).
using EStructFlags = uint32;
inline constexpr EStructFlags STRUCT_NoFlags = 0x00000000;
inline constexpr EStructFlags STRUCT_Native = 0x00000001;
// These bits do not line up with the matching property flags: 0x2000 here is CPF_Transient there,
// so they must be translated one by one, not copied across.
inline constexpr EStructFlags STRUCT_IsPlainOldData = 0x00002000;
inline constexpr EStructFlags STRUCT_NoDestructor = 0x00004000;
inline constexpr EStructFlags STRUCT_ZeroConstructor = 0x00008000;
inline constexpr EStructFlags STRUCT_ExportTextItemNative = 0x00400000;
inline constexpr EStructFlags STRUCT_ImportTextItemNative = 0x00800000;

// Text export/import port flags (the subset the layer uses).
inline constexpr uint32 PPF_None = 0x00000000;
inline constexpr uint32 PPF_Delimited = 0x00000004;
inline constexpr uint32 PPF_ExportCpp = 0x00000200;
// Text for people rather than for the engine: struct members under their authored
// names (the engine's text keeps stored names, which import reads back exactly).
inline constexpr uint32 PPF_ExternalEditor = 0x00004000;

class UClass;
class UScriptStruct;
class UEnum;
class UFunction;

// Declares the reflection entry points of a native class, as the engine's
// generated body does: StaticClass(), Super and ThisClass.
#define DECLARE_UCLASS(TClass, TSuperClass) \
public: \
	using Super = TSuperClass; \
	using ThisClass = TClass; \
	static UClass* StaticClass() { return ::TReflectedType<TClass>::Class; } \
private:

// Declares StaticStruct() for a native struct.
#define DECLARE_USTRUCT(TStruct) \
	static UScriptStruct* StaticStruct() { return ::TReflectedType<TStruct>::Struct; }

// The reflection object of a native type, set when the type is registered.
template <typename T>
struct TReflectedType
{
	// One variable per exact T across all translation units. A const or reference form of T is a
	// separate specialization whose pointers stay null, so strip qualifiers first. A class's Super
	// must have its entry by the define pass, which links bases through it.
	static inline UClass* Class = nullptr;
	static inline UScriptStruct* Struct = nullptr;
	static inline UEnum* Enum = nullptr;
	// Keyed by the delegate struct, not by its parameter list, so two delegates with equal
	// parameters keep separate signatures. Calls build their parameter block from it.
	static inline UFunction* Signature = nullptr;
};

// Structs of the engine's own modules (FVector, FDateTime, ...) that cannot carry
// DECLARE_USTRUCT are reached this way, as in the engine.
template <typename T>
struct TBaseStructure
{
	static UScriptStruct* Get() { return TReflectedType<T>::Struct; }
};

// Whether T is an enum class (scoped enumerators, no implicit conversion).
template <typename T, bool = std::is_enum_v<T>>
struct TIsEnumClass
{
	// Chosen for types that are not enums, which keeps std::underlying_type_t from being applied
	// to them.
	static constexpr bool Value = false;
};
template <typename T>
struct TIsEnumClass<T, true>
{
	// A plain enum converts to its underlying type and gives false; an enum class gives true, and
	// FPackageBuilder::Enum then picks the EnumClass form.
	static constexpr bool Value = !std::is_convertible_v<T, std::underlying_type_t<T>>;
};

template <typename T>
UEnum* StaticEnum() { return TReflectedType<T>::Enum; }
