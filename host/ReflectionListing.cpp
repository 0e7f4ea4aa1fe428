/*
 * Turns the reflected types of the "/Script/" packages into indented text lines. CollectPackages
 * walks the live reflection objects once and groups them by package; ListBlueprintSurface then
 * sorts each group, filters it by the pattern and formats what is left. Types must be registered
 * before the call, since only objects that exist at that moment are found.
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

	// The pointers are borrowed from the object system and used only while one listing is built.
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
		// Gives a listing that does not depend on the order of the object walk. Names are compared
		// without regard to case.
		std::sort(Types.begin(), Types.end(), [](const T* A, const T* B) { return A->GetName().Compare(B->GetName(), ESearchCase::IgnoreCase) < 0; });
	}

	// The name as C++ code spells it: "OnDone__DelegateSignature" becomes "FOnDone". Filtering
	// uses this form too, so a pattern is matched against what the reader sees.
	FString DelegateName(const UFunction* Signature)
	{
		FString Name = Signature->GetName();
		Name.RemoveFromEnd(TEXT("__DelegateSignature"));
		return TEXT("F") + Name;
	}

	// With entries A, B and the added last one, NumEnums is 3 and indexes 0 and 1 are printed. An
	// enum without entries prints no values.
	FString EnumLine(const UEnum* Enum)
	{
		TArray<FString> Values;
		// The last entry is the "_MAX" the engine adds.
		for (int32 Index = 0; Index + 1 < Enum->NumEnums(); ++Index)
		{
			Values.Add(FString::Printf(TEXT("%s=%lld"), *Enum->GetNameStringByIndex(Index), static_cast<long long>(Enum->GetValueByIndex(Index))));
		}
		return FString::Printf(TEXT("  enum %s: %s"), *Enum->GetName(), *FString::Join(Values, TEXT(", ")));
	}

	FString StructLine(const UScriptStruct* Struct)
	{
		TArray<FString> Members;
		for (TFieldIterator<FProperty> It(Struct); It; ++It)
		{
			Members.Add(It->GetName() + TEXT(": ") + GetContentTypeText(*It));
		}
		return FString::Printf(TEXT("  struct %s(%s)"), *Struct->GetName(), *FString::Join(Members, TEXT(", ")));
	}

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
		if (!Function->HasAnyFunctionFlags(FUNC_BlueprintCallable))
		{
			Line += TEXT("  (not Blueprint-callable)");
		}
		return Line;
	}

	// Matches Name when some stretch of it matches Pattern, ignoring case: "*" stands
	// for any run of characters, "?" for any one.
	bool HoldsWildcard(const TCHAR* Name, const TCHAR* Pattern)
	{
		if (*Pattern == u'\0')
		{
			return true;
		}
		if (*Pattern == u'*')
		{
			// A leading "*" adds nothing, as the search below may start anywhere in Name.
			return HoldsWildcard(Name, Pattern + 1);
		}
		// Tries each start in turn. For "HttpGetByUrl" and "get*url", the start at "G" matches
		// "get" and stops at "*"; the recursive call then finds "url" in "ByUrl". An empty Name
		// fails here, so "?" needs a real character.
		for (const TCHAR* Start = Name; *Start; ++Start)
		{
			const TCHAR* N = Start;
			const TCHAR* P = Pattern;
			while (*N && *P && *P != u'*' && (*P == u'?' || FChar::ToLower(*N) == FChar::ToLower(*P)))
			{
				++N;
				++P;
			}
			if (*P == u'\0' || (*P == u'*' && HoldsWildcard(N, P + 1)))
			{
				return true;
			}
		}
		return false;
	}

	// Everything matches an empty pattern.
	class FNameFilter
	{
	public:
		explicit FNameFilter(const FString& InPattern) : Pattern(InPattern) {}

		bool Matches(const FString& Name) const
		{
			return Pattern.IsEmpty() || HoldsWildcard(*Name, *Pattern);
		}

	private:
		FString Pattern;
	};

	// A class whose name matches is listed whole; otherwise only its matching events
	// and functions, under its name.
	void AddClassLines(const UClass* Class, const FNameFilter& Filter, TArray<FString>& Lines)
	{
		const FString ClassName = GetPrefixedClassName(Class);
		// An empty pattern lets every member through once the class name itself has matched.
		const FNameFilter MemberFilter = Filter.Matches(ClassName) ? FNameFilter(FString()) : Filter;
		TArray<FString> Members;
		for (TFieldIterator<FMulticastDelegateProperty> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			if (MemberFilter.Matches(It->GetName()))
			{
				Members.Add(FString::Printf(TEXT("    event %s(%s)"), *It->GetName(), *FormatParameterList(It->SignatureFunction)));
			}
		}
		// Delegates declared inside a class are among its own functions, told apart by
		// FUNC_Delegate.
		for (const UFunction* Function : Class->GetOwnFunctions())
		{
			const bool bDelegate = Function->HasAnyFunctionFlags(FUNC_Delegate);
			if (MemberFilter.Matches(bDelegate ? DelegateName(Function) : Function->GetName()))
			{
				Members.Add(bDelegate ? FString::Printf(TEXT("    delegate %s(%s)"), *DelegateName(Function), *FormatParameterList(Function)) : FunctionLine(Function));
			}
		}
		if (Filter.Matches(ClassName) || !Members.IsEmpty())
		{
			Lines.Add(TEXT("  class ") + ClassName);
			Lines.Append(Members);
		}
	}

	bool HasBlueprintSurface(const UClass* Class)
	{
		// Inherited members do not count; they are listed under the class that declares them. The
		// iterator converts to true when it stands on a first event.
		return !Class->GetOwnFunctions().IsEmpty() || TFieldIterator<FMulticastDelegateProperty>(Class, EFieldIteratorFlags::ExcludeSuper);
	}

	std::map<FString, FPackageSurface, FStringCaseSensitiveLess> CollectPackages()
	{
		std::map<FString, FPackageSurface, FStringCaseSensitiveLess> Packages;
		ForEachObjectOfClass(UField::StaticClass(), [&Packages](UObject* Object)
		{
			// Class default objects of the reflection classes are no types.
			if (Object->HasAnyFlags(RF_ClassDefaultObject))
			{
				return;
			}
			UObject* Outer = Object->GetOuter();
			const FString PackageName = Outer ? Outer->GetPathName() : FString();
			// Only direct children of a package pass. Functions and delegates owned by a class are
			// left to AddClassLines, and an object without an outer stops here as well.
			if (!Cast<UPackage>(Outer) || !PackageName.StartsWith(TEXT("/Script/")) || PackageName == RuntimePackageName)
			{
				return;
			}
			// Creates the entry even if the object is then not kept, so a package may end up with
			// empty lists.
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

TArray<FString> ListBlueprintSurface(const FString& Pattern)
{
	const FNameFilter Filter(Pattern);
	TArray<FString> Lines;
	// Bound by non-const reference so the lists can be sorted in place; the map yields packages in
	// case-sensitive name order.
	for (auto& [PackageName, Surface] : CollectPackages())
	{
		SortByName(Surface.Enums);
		SortByName(Surface.Structs);
		SortByName(Surface.Delegates);
		SortByName(Surface.Classes);
		TArray<FString> PackageLines;
		for (const UEnum* Enum : Surface.Enums)
		{
			if (Filter.Matches(Enum->GetName()))
			{
				PackageLines.Add(EnumLine(Enum));
			}
		}
		for (const UScriptStruct* Struct : Surface.Structs)
		{
			if (Filter.Matches(Struct->GetName()))
			{
				PackageLines.Add(StructLine(Struct));
			}
		}
		for (const UFunction* Signature : Surface.Delegates)
		{
			if (Filter.Matches(DelegateName(Signature)))
			{
				PackageLines.Add(FString::Printf(TEXT("  delegate %s(%s)"), *DelegateName(Signature), *FormatParameterList(Signature)));
			}
		}
		for (const UClass* Class : Surface.Classes)
		{
			AddClassLines(Class, Filter, PackageLines);
		}
		// The package heading appears only when something under it matched; with no match at all
		// the result is empty.
		if (!PackageLines.IsEmpty())
		{
			Lines.Add(PackageName);
			Lines.Append(PackageLines);
		}
	}
	return Lines;
}
