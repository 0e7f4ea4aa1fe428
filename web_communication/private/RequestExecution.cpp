#include "WebCommunicationBPLibrary.h"

// Transfers are not started yet: the descriptions stay unexecuted (their callback
// objects go to the garbage collector with them) and no event follows; the node
// hands out the communication target as it will once requests run.
void UWebCommunicationBPLibrary::executeHttpRequests(TArray<FhttpRequest>, UWebCommunicationBPLibrary*& WebCommunicationTarget)
{
	WebCommunicationTarget = webCommunicationTarget;
}
