/*
 * Records each complete event it receives as one entry in Completes, oldest first, and registers
 * the class so that OnComplete can be bound by name.
 */
#include "CompleteEventListener.h"

#include "UObject/Registration.h"

void UFuzzCompleteListener::OnComplete(
	const TArray<FString>& data, const TArray<FString>& header, int32 statusCode, const TArray<uint8>& byteData, FString)
{
	// The explicit length keeps zero bytes in the body.
	Completes.push_back({data, header, statusCode, std::string(reinterpret_cast<const char*>(byteData.GetData()), size_t(byteData.Num()))});
}

static FPackageRegistrant FuzzSupportRegistrant(TEXT("/Script/FuzzSupport"), [](FPackageBuilder& Package) {
	Package.Class<UFuzzCompleteListener>(TEXT("FuzzCompleteListener"))
		.Function<&UFuzzCompleteListener::OnComplete>(TEXT("OnComplete"),
			{TEXT("data"), TEXT("header"), TEXT("statusCode"), TEXT("byteData"), TEXT("requestID")}, FUNC_None);
});
