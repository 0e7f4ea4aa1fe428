#pragma once

#include "UObject/PropertyFactory.h"

// Types as content text names them, the way the engine spells them: int32, float,
// bool, FString, FName, FText, TArray<T>, TSet<T>, TMap<K, V>, TSubclassOf<C>,
// TWeakObjectPtr<C>, TSoftObjectPtr<C>, and reflected enums, structs and classes
// by their names (EHSAlgorithm, httpRequest or FVector, UWebCommunicationBPLibrary).

// Type arguments nest at most this deep: TArray<TArray<int32>> is two levels.
inline constexpr int32 MaxContentTypeDepth = 16;

// Builds the property for a type named in text. Null, with OutError, when the text
// names no type or a type that cannot hold a variable (a delegate).
FProperty* CreatePropertyFromTypeText(const FString& TypeText, const FPropertyParams& Params, FString& OutError);

// The type of Property as content text writes it; CreatePropertyFromTypeText reads
// it back for every kind a variable can have.
FString GetContentTypeText(const FProperty* Property);

// A class by its registered name or its C++ name ("ZkMd5Lib", "UZkMd5Lib"); null when none.
UClass* FindContentClass(const FString& Name);

// Whether a type text mentions the struct Name anywhere ("TArray<Player>", "FPlayer").
bool TypeTextNames(const FString& TypeText, const FString& Name);

// The class name with the engine's C++ prefix: "UZkMd5Lib", "AActor".
FString GetPrefixedClassName(const UClass* Class);

// Whether Variable can be bound to Pin: the same type, or for object references a
// class that fits (a child of the pin's class for inputs, of the variable's class
// for outputs, which the function writes).
bool CanBindVariable(const FProperty* Pin, const FProperty* Variable, bool bOutput);

// A parameter that its function's CustomStructureParam metadata names is the
// wildcard pin of a hand-written exec node: it takes a struct variable of any
// type, whatever placeholder type it is declared with (ZkStruct, int32).
bool IsWildcardStructPin(const FProperty* Pin);

// The type a pin takes as content text: "any struct" for a wildcard struct pin,
// otherwise its declared type.
FString GetPinTypeText(const FProperty* Pin);

// A value of a property's type, owned: made, and destroyed, through the property.
class FPropertyValue
{
public:
	explicit FPropertyValue(const FProperty* InProperty);
	~FPropertyValue();
	FPropertyValue(const FPropertyValue&) = delete;
	FPropertyValue& operator=(const FPropertyValue&) = delete;

	void* Get() const { return Data; }

private:
	const FProperty* Property;
	void* Data;
};

// Reads Text, in the engine's text import format, as a value of Property's type.
// False, with OutError, when it is no such value or text follows the value.
bool ImportContentLiteral(const FProperty* Property, const FString& Text, void* OutValue, FString& OutError);

// The event Name of Class that Blueprints bind to (a BlueprintAssignable
// multicast delegate); null when the class has none of that name.
FMulticastDelegateProperty* FindBlueprintEvent(const UClass* Class, FName Name);

// The parameters of a function as content text lists them:
// "Data: FString, out Result: bool" (by-reference inputs marked "ref", wildcard
// struct pins "any struct").
FString FormatParameterList(const UFunction* Function);
