#pragma once

#include "Containers/UnrealString.h"
#include "Templates/SharedPointer.h"
#include "UObject/NameTypes.h"

// The engine's display text. Here it carries its source string only: the system
// converts it to and from FString at the JSON and Blueprint boundaries.
class FText
{
public:
	FText() = default;

	static FText FromString(const FString& String) { FText Text; Text.Source = String; Text.bCultureInvariant = false; return Text; }
	static FText FromName(const FName& Name) { return FromString(Name.ToString()); }
	static FText AsCultureInvariant(const FString& String) { FText Text = FromString(String); Text.bCultureInvariant = true; return Text; }
	static const FText& GetEmpty() { static const FText Empty; return Empty; }

	const FString& ToString() const { return Source; }
	bool IsEmpty() const { return Source.IsEmpty(); }
	bool IsCultureInvariant() const { return bCultureInvariant; }
	bool EqualTo(const FText& Other) const { return Source.Equals(Other.Source, ESearchCase::CaseSensitive); }
	bool IdenticalTo(const FText& Other) const { return EqualTo(Other) && bCultureInvariant == Other.bCultureInvariant; }
	// Reflection compares texts by their source string.
	bool operator==(const FText& Other) const { return EqualTo(Other); }

private:
	FString Source;
	bool bCultureInvariant = true;
};
