/*
 * The root set is touched only when the count goes from 0 to 1 or back.
 */
#include "WebCommunicationRequestCompleteObject.h"

void UWebCommunicationRequestCompleteObject::AddTransferRoot()
{
	if (activeTransferCount++ == 0)
	{
		AddToRoot();
	}
}

void UWebCommunicationRequestCompleteObject::ReleaseTransferRoot()
{
	if (activeTransferCount > 0 && --activeTransferCount == 0)
	{
		RemoveFromRoot();
	}
}
