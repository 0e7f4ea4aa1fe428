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
		// Cancelled once; a later cancel of everything passes it by.
		bool bCancelled = false;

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
	// Chosen first, cancelled afterwards: a cancel that completed its request at once
	// would run handlers that change the list.
	std::vector<FRunningRequest> ToCancel;
	for (FRunningRequest& Entry : PrunedRunningRequests())
	{
		if (!Entry.bCancelled && Entry.IsIn(Scope))
		{
			Entry.bCancelled = true;
			ToCancel.push_back(Entry);
		}
	}
	TArray<FCancelledTransfer> Cancelled;
	for (const FRunningRequest& Entry : ToCancel)
	{
		const TSharedPtr<IHttpRequest> Request = Entry.Request.Pin();
		UWebCommunicationRequestCompleteObject* Object = Entry.Object.Get();
		if (!Request || !Object)
		{
			continue;
		}
		KeepBodySoFar(*Object, *Request, Entry.WhatToKeep);
		const bool bKeeps = Entry.WhatToKeep == ECancelledBody::Keep;
		Cancelled.Add(FCancelledTransfer{Object->requestID, Request->GetVerb(), Request->GetURL(), bKeeps ? Object->downloadFilePath : FString()});
		Request->CancelRequest();
	}
	return Cancelled;
}
