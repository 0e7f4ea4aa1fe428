#pragma once

#include "WebCommunicationRequestCompleteObject.h"

// A new callback object: no name, no flags, the callback class itself as its outer.
// The caller fills request, requestID and target. Used by the creator nodes and by
// the completion handlers that start follow-up requests.
UWebCommunicationRequestCompleteObject* newRequestCompleteObject();

// Fills what every callback object carries: its own copy of the description, the
// request id and the communication target its events fire on.
void initRequestCompleteObject(UWebCommunicationRequestCompleteObject* object, const FString& requestID, const FhttpRequest& description,
	UWebCommunicationBPLibrary* target);
