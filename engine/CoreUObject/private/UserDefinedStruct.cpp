#include "UObject/UserDefinedStruct.h"
#include "ObjectInternals.h"
#include "UObject/Registration.h"

UUserDefinedStruct* UUserDefinedStruct::Create(UPackage* Package, const TCHAR* Name)
{
	// Types live as long as the process, like those compiled in: values of them may
	// outlive every object that refers to the struct.
	UUserDefinedStruct* Struct = static_cast<UUserDefinedStruct*>(StaticConstructObject(UUserDefinedStruct::StaticClass(), Package, FName(Name), RF_Public));
	Struct->AddToRoot();
	return Struct;
}

FString UUserDefinedStruct::GetAuthoredNameForField(const FField* Field) const
{
	if (!Field)
	{
		return FString();
	}
	// "Health_12_" + 32 hexadecimal digits was authored as "Health".
	const FString Stored = Field->GetName();
	constexpr int32 GuidSuffixLength = 33;
	if (Stored.Len() <= GuidSuffixLength + 2)
	{
		return Stored;
	}
	const FString WithoutGuid = Stored.LeftChop(GuidSuffixLength);
	int32 Underscore = INDEX_NONE;
	if (WithoutGuid.FindLastChar(u'_', Underscore) && Underscore >= 1)
	{
		return WithoutGuid.Left(Underscore);
	}
	return Stored;
}

static FPackageRegistrant UserDefinedStructRegistrant(TEXT("/Script/CoreUObject"), [](FPackageBuilder& Package)
{
	Package.Class<UUserDefinedStruct>(TEXT("UserDefinedStruct"));
});
