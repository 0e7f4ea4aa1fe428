#include "WebCommunicationBPLibrary.h"

// The leftover search is not written yet: it finds nothing, and so nothing is repaired.
void UWebCommunicationBPLibrary::searchUploadLeftovers(EHTTPWebComFileUpload, FString, bool& foundLeftovers, int64& originalFileSize)
{
	foundLeftovers = false;
	originalFileSize = 0;
}

bool UWebCommunicationBPLibrary::repairFileAfterUpload(EHTTPWebComFileUpload, FString)
{
	return false;
}
