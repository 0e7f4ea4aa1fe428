#include "RunningRequests.h"

#include "WebCommunicationRequestCompleteObject.h"

#include <algorithm>
#include <vector>

namespace
{
	struct FRunningRequest
	{
		TWeakObjectPtr<UWebCommunicationRequestCompleteObject> Object;
		// Weak: the engine keeps a started request alive until its completion has run.
		TWeakPtr<IHttpRequest> Request;
		ECancelledBody WhatToKeep = ECancelledBody::Drop;
		FString StreamedFile;

		bool IsIn(ERequestScope Scope) const { return Scope == ERequestScope::Everything || !StreamedFile.IsEmpty(); }

		// Not yet started counts as running: the executor starts it in the same call.
		bool IsRunning() const
		{
			const TSharedPtr<IHttpRequest> Pinned = Request.Pin();
			if (!Pinned)
			{
				return false;
			}
			const EHttpRequestStatus Status = Pinned->GetStatus();
			return Status == EHttpRequestStatus::NotStarted || Status == EHttpRequestStatus::Processing;
		}
	};

	std::vector<FRunningRequest>& RunningRequests()
	{
		static std::vector<FRunningRequest> Requests;
		return Requests;
	}

	// Completed requests leave the list whenever it is looked at: the completion
	// handlers need not know of it.
	std::vector<FRunningRequest>& PrunedRunningRequests()
	{
		std::vector<FRunningRequest>& Requests = RunningRequests();
		std::erase_if(Requests, [](const FRunningRequest& Entry) { return !Entry.IsRunning(); });
		return Requests;
	}
}

void TrackRunningRequest(UWebCommunicationRequestCompleteObject& Object, const TSharedRef<IHttpRequest>& Request, ECancelledBody WhatToKeep,
	const FString& StreamedFile)
{
	PrunedRunningRequests().push_back(FRunningRequest{&Object, Request, WhatToKeep, StreamedFile});
}

bool IsFileBeingStreamed(const FString& Path)
{
	for (const FRunningRequest& Entry : PrunedRunningRequests())
	{
		if (!Entry.StreamedFile.IsEmpty() && Entry.StreamedFile.Equals(Path, ESearchCase::IgnoreCase))
		{
			return true;
		}
	}
	return false;
}

bool HasRunningRequests(ERequestScope Scope)
{
	const std::vector<FRunningRequest>& Requests = PrunedRunningRequests();
	return std::any_of(Requests.begin(), Requests.end(), [Scope](const FRunningRequest& Entry) { return Entry.IsIn(Scope); });
}

TArray<FCancelledTransfer> CancelRunningRequests(ERequestScope Scope)
{
	TArray<FCancelledTransfer> Cancelled;
	// A copy: cancelling runs no handler now, but nothing here relies on that.
	const std::vector<FRunningRequest> Requests = PrunedRunningRequests();
	for (const FRunningRequest& Entry : Requests)
	{
		const TSharedPtr<IHttpRequest> Request = Entry.Request.Pin();
		UWebCommunicationRequestCompleteObject* Object = Entry.Object.Get();
		if (!Request || !Object || !Entry.IsIn(Scope))
		{
			continue;
		}
		KeepBodySoFar(*Object, *Request, Entry.WhatToKeep);
		Request->CancelRequest();
		const bool bKeeps = Entry.WhatToKeep == ECancelledBody::Keep;
		Cancelled.Add(FCancelledTransfer{Object->requestID, Request->GetVerb(), Request->GetURL(), bKeeps ? Object->downloadFilePath : FString()});
	}
	return Cancelled;
}
