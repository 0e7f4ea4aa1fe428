#include "WebCommunicationBPLibrary.h"

// The byte worker is not written yet: every job is dropped, as a job without bytes
// or path is, and nothing reports it.
void UWebCommunicationBPLibrary::byteDataToFile(EHTTPWebComFileBytesToFileActionType, TArray<uint8>, EHTTPWebComFileUpload, FString)
{
}
