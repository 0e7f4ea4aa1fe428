#pragma once

// For targets that link the web module: one listener for the whole run, bound to the
// complete event of the communication target.
#include "CompleteEventListener.h"
#include "WebCommunicationBPLibrary.h"

inline UFuzzCompleteListener* ListenToWebComCompleteEvents()
{
	UFuzzCompleteListener* Listener = NewObject<UFuzzCompleteListener>();
	Listener->AddToRoot();
	UWebCommunicationBPLibrary* Target = UWebCommunicationBPLibrary::getWebCommunicationTarget();
	if (!Target)
	{
		Target = NewObject<UWebCommunicationBPLibrary>();
		Target->AddToRoot();
	}
	Target->onhttpRequestCompleteDelegate.AddUniqueDynamic(Listener, FName(TEXT("OnComplete")));
	return Listener;
}
