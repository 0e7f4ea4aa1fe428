/*
 * Collects package registrants and later turns them into linked reflection types. Constructing an
 * FPackageRegistrant only queues its build function; ProcessNewlyLoadedUObjects runs the queued
 * ones through a Declare and a Define pass, while the RegistrationDetail functions note new
 * structs, classes and functions in the shared NewTypes. Linking follows both passes, and default
 * objects come last. A later call handles just the registrants queued since the previous one.
 */
#include "UObject/Registration.h"
#include "ObjectInternals.h"

#include <algorithm>
#include <vector>

namespace
{
	struct FQueuedRegistrant
	{
		const TCHAR* PackageName;
		FPackageRegistrant::FBuildFunction Build;
		bool bDone = false;
	};

	// A function-local static exists from its first use, so registrants constructed during static
	// initialisation can queue themselves whatever the order of their source files.
	std::vector<FQueuedRegistrant>& Registrants()
	{
		static std::vector<FQueuedRegistrant> Queue;
		return Queue;
	}

	// Types declared by the pass in progress, linked and given defaults at its end.
	struct FNewTypes
	{
		std::vector<UScriptStruct*> Structs;
		std::vector<UClass*> Classes;
		std::vector<UFunction*> Functions;
	};
	// Null outside the two passes; the Declare functions then still create types, but nothing here
	// links them.
	FNewTypes* NewTypes = nullptr;
}

FPackageRegistrant::FPackageRegistrant(const TCHAR* PackageName, FBuildFunction Build)
{
	Registrants().push_back({PackageName, Build});
}

namespace RegistrationDetail
{
	UPackage* FindOrCreateScriptPackage(const TCHAR* Name)
	{
		// Runs once per pass for the same name, so the second call has to yield the package made
		// by the first.
		return CreatePackage(Name);
	}

	UEnum* DeclareEnum(UPackage* Package, const TCHAR* Name)
	{
		return FObjectAllocator::ConstructReflectionObject<UEnum>(Package, FName(Name));
	}

	UScriptStruct* DeclareStruct(UPackage* Package, const TCHAR* Name, ICppStructOps* Ops)
	{
		UScriptStruct* Struct = FObjectAllocator::ConstructReflectionObject<UScriptStruct>(Package, FName(Name));
		Struct->SetCppStructOps(Ops);
		Struct->SetPropertiesSize(Ops->GetSize());
		Struct->SetMinAlignment(Ops->GetAlignment());
		if (NewTypes)
		{
			NewTypes->Structs.push_back(Struct);
		}
		return Struct;
	}

	UClass* DeclareClass(UPackage* Package, const TCHAR* Name, FClassConstructor Constructor, int32 Size, int32 Alignment, EClassFlags Flags)
	{
		UClass* Class = FObjectAllocator::ConstructReflectionObject<UClass>(Package, FName(Name));
		Class->ClassConstructor = Constructor;
		Class->NativeSize = Size;
		// A class without a constructor is marked abstract; it gets no default object either, as
		// the last loop of ProcessNewlyLoadedUObjects tests the same pointer.
		Class->ClassFlags = Flags | CLASS_Native | (Constructor ? CLASS_None : CLASS_Abstract);
		Class->SetPropertiesSize(Size);
		Class->SetMinAlignment(Alignment);
		if (NewTypes)
		{
			NewTypes->Classes.push_back(Class);
		}
		return Class;
	}

	UFunction* DeclareFunction(UObject* Outer, const TCHAR* Name, EFunctionFlags Flags, FNativeFuncPtr Func)
	{
		UFunction* Function = FObjectAllocator::ConstructReflectionObject<UFunction>(Outer, FName(Name));
		Function->FunctionFlags = Flags;
		Function->Func = Func;
		if (NewTypes)
		{
			NewTypes->Functions.push_back(Function);
		}
		return Function;
	}

	void AddProperty(UStruct* Owner, FProperty* Property)
	{
		Owner->AddCppProperty(Property);
	}

	void AddFunction(UClass* Class, UFunction* Function)
	{
		Class->AddFunctionToFunctionMap(Function, Function->GetFName());
	}
}

void ProcessNewlyLoadedUObjects()
{
	std::vector<FQueuedRegistrant*> Pending;
	for (FQueuedRegistrant& Registrant : Registrants())
	{
		if (!Registrant.bDone)
		{
			// These pointers lead into the queue's own storage, so no registrant may be added
			// until the passes are done.
			Pending.push_back(&Registrant);
		}
	}
	if (Pending.empty())
	{
		return;
	}
	FNewTypes Types;
	NewTypes = &Types;
	// The object system's own types first: every other class derives from them.
	std::stable_partition(Pending.begin(), Pending.end(), [](const FQueuedRegistrant* Registrant)
	{
		// The partition is stable, so the other packages keep the order they were queued in: A,
		// /Script/CoreUObject, B becomes /Script/CoreUObject, A, B.
		return FCString::Strcmp(Registrant->PackageName, TEXT("/Script/CoreUObject")) == 0;
	});
	// All packages finish Declare before the first starts Define, so a definition can use types of
	// a package later in the list.
	for (ERegistrationPass Pass : {ERegistrationPass::Declare, ERegistrationPass::Define})
	{
		for (FQueuedRegistrant* Registrant : Pending)
		{
			FPackageBuilder Builder(RegistrationDetail::FindOrCreateScriptPackage(Registrant->PackageName), Pass);
			Registrant->Build(Builder);
		}
		FObjectAllocator::FixUpReflectionClasses();
	}
	for (FQueuedRegistrant* Registrant : Pending)
	{
		Registrant->bDone = true;
	}
	// Types is a local, so the pointer must not outlive this function.
	NewTypes = nullptr;

	for (UScriptStruct* Struct : Types.Structs)
	{
		Struct->Link();
	}
	for (UFunction* Function : Types.Functions)
	{
		Function->Link();
	}
	for (UClass* Class : Types.Classes)
	{
		Class->Link();
	}
	// Class default objects are made once every class is complete, as at engine start-up.
	for (UClass* Class : Types.Classes)
	{
		if (Class->ClassConstructor)
		{
			Class->GetDefaultObject();
		}
	}
}

// The object system's own reflected classes.
static FPackageRegistrant CoreUObjectRegistrant(TEXT("/Script/CoreUObject"), [](FPackageBuilder& Package)
{
	Package.Class<UObject>(TEXT("Object"));
	Package.Class<UField>(TEXT("Field"));
	Package.Class<UStruct>(TEXT("Struct"));
	Package.Class<UScriptStruct>(TEXT("ScriptStruct"));
	Package.Class<UFunction>(TEXT("Function"));
	Package.Class<UClass>(TEXT("Class"));
	Package.Class<UEnum>(TEXT("Enum"));
	Package.Class<UPackage>(TEXT("Package"));
});
