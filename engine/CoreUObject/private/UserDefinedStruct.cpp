/*
 * Creates structs at run time and gives their members unique stored names, from which the authored
 * name can be recovered. MakeMemberName appends a number and a GUID, and GetAuthoredNameForField
 * strips both, so the two must agree on the format. A static registrant adds the class to its
 * package.
 */
#include "UObject/UserDefinedStruct.h"
#include "ObjectInternals.h"
#include "UObject/Registration.h"

#include "Containers/StringConv.h"
#include "Misc/Guid.h"
#include "Misc/SecureHash.h"

UUserDefinedStruct* UUserDefinedStruct::Create(UPackage* Package, const TCHAR* Name)
{
	// Types live as long as the process, like those compiled in: values of them may
	// outlive every object that refers to the struct.
	UUserDefinedStruct* Struct = static_cast<UUserDefinedStruct*>(StaticConstructObject(UUserDefinedStruct::StaticClass(), Package, FName(Name), RF_Public));
	Struct->AddToRoot();
	return Struct;
}

namespace
{
	// An underscore and the GUID's 32 hexadecimal digits.
	constexpr int32 GuidSuffixLength = 33;

	FGuid NameBasedGuid(const FString& Text)
	{
		const FTCHARToUTF8 Utf8(*Text);
		uint8 Digest[16];
		FMD5 Md5;
		Md5.Update(reinterpret_cast<const uint8*>(Utf8.Get()), uint64(Utf8.Length()));
		Md5.Final(Digest);
		uint32 Words[4] = {};
		for (int32 Index = 0; Index < 16; ++Index)
		{
			// Packs the digest high byte first: bytes 01 02 03 04 become 0x01020304, whatever the
			// machine's byte order.
			Words[Index / 4] = (Words[Index / 4] << 8) | Digest[Index];
		}
		return FGuid(Words[0], Words[1], Words[2], Words[3]);
	}
}

FName UUserDefinedStruct::MakeMemberName(const FString& AuthoredName) const
{
	int32 Number = 0;
	for (const FField* Field = ChildProperties; Field; Field = Field->Next)
	{
		++Number;
	}
	// Hashing path and name gives the same GUID on each run. The number counts the members already
	// added, so the first gets 0.
	const FGuid Guid = NameBasedGuid(GetPathName() + TEXT(":") + AuthoredName);
	return FName(*FString::Printf(TEXT("%s_%d_%s"), *AuthoredName, Number, *Guid.ToString(EGuidFormats::Digits)));
}

FString UUserDefinedStruct::GetAuthoredNameForField(const FField* Field) const
{
	if (!Field)
	{
		return FString();
	}
	// "Health_12_" + 32 hexadecimal digits was authored as "Health".
	const FString Stored = Field->GetName();
	if (Stored.Len() <= GuidSuffixLength + 2)
	{
		return Stored;
	}
	const FString WithoutGuid = Stored.LeftChop(GuidSuffixLength);
	int32 Underscore = INDEX_NONE;
	// Only the last underscore, the one before the number, is cut: "Max_Speed_3" gives
	// "Max_Speed".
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
