/*
 * Walks the reflected types once, groups them by package, and turns each group into indented lines
 * of text. The map puts the packages in name order; inside a package come enums, structs,
 * delegates and classes, each sorted by name. It reads only what is registered at the time of the
 * call, so the modules have to be loaded first. The groups borrow the type objects and are gone
 * when the call returns.
 */
#include "ReflectionListing.h"
#include "Content/ContentTypes.h"

#include "UObject/UObjectGlobals.h"

#include <algorithm>
#include <map>
#include <vector>

namespace
{
	// The host's own machinery for running content: not part of the surface.
	constexpr const TCHAR* RuntimePackageName = TEXT("/Script/ContentRuntime");

	struct FPackageSurface
	{
		std::vector<UEnum*> Enums;
		std::vector<UScriptStruct*> Structs;
		std::vector<UFunction*> Delegates;
		std::vector<UClass*> Classes;
	};

	template <typename T>
	void SortByName(std::vector<T*>& Types)
	{
		// The walk over objects promises no useful order, so sorting keeps the listing easy to
		// search and to compare between runs.
		std::sort(Types.begin(), Types.end(), [](const T* A, const T* B) { return A->GetName().Compare(B->GetName(), ESearchCase::IgnoreCase) < 0; });
	}

	// Turns the signature's name back into the C++ type name: OnDone__DelegateSignature becomes
	// FOnDone.
	FString DelegateName(const UFunction* Signature)
	{
		FString Name = Signature->GetName();
		Name.RemoveFromEnd(TEXT("__DelegateSignature"));
		return TEXT("F") + Name;
	}

	FString EnumLine(const UEnum* Enum)
	{
		TArray<FString> Values;
		// The last entry is the "_MAX" the engine adds.
		for (int32 Index = 0; Index + 1 < Enum->NumEnums(); ++Index)
		{
			// The cast matches %lld exactly, as a 64-bit integer may be a plain long on some
			// platforms. Entries A=0, B=1 and a last one of 2 give "A=0, B=1".
			Values.Add(FString::Printf(TEXT("%s=%lld"), *Enum->GetNameStringByIndex(Index), static_cast<long long>(Enum->GetValueByIndex(Index))));
		}
		return FString::Printf(TEXT("  enum %s: %s"), *Enum->GetName(), *FString::Join(Values, TEXT(", ")));
	}

	FString StructLine(const UScriptStruct* Struct)
	{
		TArray<FString> Members;
		// Without ExcludeSuper the iterator also visits inherited members, so a derived struct is
		// listed with everything it holds.
		for (TFieldIterator<FProperty> It(Struct); It; ++It)
		{
			Members.Add(It->GetName() + TEXT(": ") + GetContentTypeText(*It));
		}
		return FString::Printf(TEXT("  struct %s(%s)"), *Struct->GetName(), *FString::Join(Members, TEXT(", ")));
	}

	// Builds lines such as "static pure function GetName() -> FString"; the arrow is left out when
	// the function returns nothing.
	FString FunctionLine(const UFunction* Function)
	{
		FString Line = TEXT("    ");
		Line += Function->HasAnyFunctionFlags(FUNC_Static) ? TEXT("static ") : TEXT("");
		Line += Function->HasAnyFunctionFlags(FUNC_BlueprintPure) ? TEXT("pure ") : TEXT("");
		Line += FString::Printf(TEXT("function %s(%s)"), *Function->GetName(), *FormatParameterList(Function));
		if (const FProperty* Return = Function->GetReturnProperty())
		{
			Line += TEXT(" -> ") + GetContentTypeText(Return);
		}
		// Such functions are marked, not hidden, so a reader can tell one that content cannot call
		// from one that does not exist.
		if (!Function->HasAnyFunctionFlags(FUNC_BlueprintCallable))
		{
			Line += TEXT("  (not Blueprint-callable)");
		}
		return Line;
	}

	void AddClassLines(const UClass* Class, TArray<FString>& Lines)
	{
		Lines.Add(TEXT("  class ") + GetPrefixedClassName(Class));
		// Inherited events are left out here, since they appear under the class that declares
		// them.
		for (TFieldIterator<FMulticastDelegateProperty> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			Lines.Add(FString::Printf(TEXT("    event %s(%s)"), *It->GetName(), *FormatParameterList(It->SignatureFunction)));
		}
		for (const UFunction* Function : Class->GetOwnFunctions())
		{
			// A delegate signature declared inside a class is stored among its functions, and only
			// this flag tells it from one that can be called.
			if (Function->HasAnyFunctionFlags(FUNC_Delegate))
			{
				Lines.Add(FString::Printf(TEXT("    delegate %s(%s)"), *DelegateName(Function), *FormatParameterList(Function)));
			}
			else
			{
				Lines.Add(FunctionLine(Function));
			}
		}
	}

	// Looks only at what the class itself declares: one that merely inherits functions and events
	// gets no entry.
	bool HasBlueprintSurface(const UClass* Class)
	{
		return !Class->GetOwnFunctions().IsEmpty() || TFieldIterator<FMulticastDelegateProperty>(Class, EFieldIteratorFlags::ExcludeSuper);
	}

	std::map<FString, FPackageSurface, FStringCaseSensitiveLess> CollectPackages()
	{
		std::map<FString, FPackageSurface, FStringCaseSensitiveLess> Packages;
		// UField is the common base of classes, structs, enums and functions, so a single walk
		// finds them all.
		ForEachObjectOfClass(UField::StaticClass(), [&Packages](UObject* Object)
		{
			// Class default objects of the reflection classes are no types.
			if (Object->HasAnyFlags(RF_ClassDefaultObject))
			{
				return;
			}
			UObject* Outer = Object->GetOuter();
			const FString PackageName = Outer ? Outer->GetPathName() : FString();
			// The outer must be the package itself. This drops the functions of classes, whose
			// outer is the class; AddClassLines lists those. An object without an outer fails the
			// cast.
			if (!Cast<UPackage>(Outer) || !PackageName.StartsWith(TEXT("/Script/")) || PackageName == RuntimePackageName)
			{
				return;
			}
			// Creates the entry even if the object is not kept below, so a package can end up with
			// four empty lists; ListBlueprintSurface skips those.
			FPackageSurface& Surface = Packages[PackageName];
			if (UClass* Class = Cast<UClass>(Object))
			{
				if (HasBlueprintSurface(Class))
				{
					Surface.Classes.push_back(Class);
				}
			}
			else if (UScriptStruct* Struct = Cast<UScriptStruct>(Object))
			{
				Surface.Structs.push_back(Struct);
			}
			else if (UEnum* Enum = Cast<UEnum>(Object))
			{
				Surface.Enums.push_back(Enum);
			}
			else if (UFunction* Function = Cast<UFunction>(Object); Function && Function->HasAnyFunctionFlags(FUNC_Delegate))
			{
				Surface.Delegates.push_back(Function);
			}
		});
		return Packages;
	}
}

TArray<FString> ListBlueprintSurface()
{
	TArray<FString> Lines;
	// The returned map lives until the loop ends, and Surface refers into it, so its lists can be
	// sorted in place.
	for (auto& [PackageName, Surface] : CollectPackages())
	{
		if (Surface.Enums.empty() && Surface.Structs.empty() && Surface.Delegates.empty() && Surface.Classes.empty())
		{
			continue;
		}
		SortByName(Surface.Enums);
		SortByName(Surface.Structs);
		SortByName(Surface.Delegates);
		SortByName(Surface.Classes);
		Lines.Add(PackageName);
		for (const UEnum* Enum : Surface.Enums)
		{
			Lines.Add(EnumLine(Enum));
		}
		for (const UScriptStruct* Struct : Surface.Structs)
		{
			Lines.Add(StructLine(Struct));
		}
		for (const UFunction* Signature : Surface.Delegates)
		{
			Lines.Add(FString::Printf(TEXT("  delegate %s(%s)"), *DelegateName(Signature), *FormatParameterList(Signature)));
		}
		for (const UClass* Class : Surface.Classes)
		{
			AddClassLines(Class, Lines);
		}
	}
	return Lines;
}
