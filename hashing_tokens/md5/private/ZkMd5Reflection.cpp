// Reflection of the module: package "/Script/ZkMd5".
#include "ZkMd5Lib.h"

#include "UObject/Registration.h"

namespace
{
	void RegisterZkMd5(FPackageBuilder& Package)
	{
		// Names follow the C++ parameter order, so the output MD5 comes before String.
		Package.Class<UZkMd5Lib>(TEXT("ZkMd5Lib"))
			.Function<&UZkMd5Lib::MD5Encrypt>(TEXT("MD5Encrypt"), {TEXT("MD5"), TEXT("String")}, FUNC_BlueprintCallable | FUNC_BlueprintPure)
			.Function<&UZkMd5Lib::OnMD5OfFile>(TEXT("OnMD5OfFile"), {TEXT("FilePath")}, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	}

	// Its constructor runs during static initialization, which announces the package before
	// ProcessNewlyLoadedUObjects is called.
	const FPackageRegistrant Registrant(TEXT("/Script/ZkMd5"), &RegisterZkMd5);
}
