/*
 * Counts finished web requests through a rooted object bound by function name to the communication
 * target's complete event; the registration at the end exposes the handler under that same name.
 */
#include "BenchCompleteListener.h"

#include "UObject/Registration.h"
#include "WebCommunicationBPLibrary.h"

UBenchCompleteListener& UBenchCompleteListener::ListenToCompletions()
{
	UBenchCompleteListener* Listener = NewObject<UBenchCompleteListener>();
	Listener->AddToRoot();
	// Each call binds a new object, so AddUnique drops no earlier listener and each one counts.
	UWebCommunicationBPLibrary::getWebCommunicationTarget()->onhttpRequestCompleteDelegate.AddUniqueDynamic(Listener, FName(TEXT("OnComplete")));
	return *Listener;
}

void UBenchCompleteListener::OnComplete(const TArray<FString>&, const TArray<FString>&, int32 statusCode, const TArray<uint8>&, FString)
{
	++Completions;
	StatusCode = statusCode;
	OkCompletions += statusCode == 200 ? 1 : 0;
}

static FPackageRegistrant BenchSupportRegistrant(TEXT("/Script/BenchSupport"), [](FPackageBuilder& Package)
{
	Package.Class<UBenchCompleteListener>(TEXT("BenchCompleteListener"))
		.Function<&UBenchCompleteListener::OnComplete>(TEXT("OnComplete"),
			{TEXT("data"), TEXT("header"), TEXT("statusCode"), TEXT("byteData"), TEXT("requestID")}, FUNC_None);
});
