#include "Interfaces/IHttpResponse.h"
#include "Math/UnrealMathUtility.h"
#include "RequestCreation.h"
#include "RequestHandlerFrames.h"
#include "SharePage.h"
#include "WebComEvents.h"
#include "WebCommunicationBPLibrary.h"

#include <utility>

// The share links of the two file-hosting services: the first request fetches a page,
// whose link to the file a follow-up request fetches; the follow-up's answer, the file,
// is the flow's complete event. The file-information event is never raised here.

namespace
{
	using UCallback = UWebCommunicationRequestCompleteObject;

	constexpr float BytesPerMegabyte = 1048576.0f;

	// The follow-up: a plain GET of the link with no headers of its own, under the
	// caller's id, on the communication target. False when it cannot be started.
	bool StartFollowUp(const UCallback& First, const FString& Link)
	{
		UWebCommunicationBPLibrary* Target = UWebCommunicationBPLibrary::getWebCommunicationTarget();
		if (!Target)
		{
			return false;
		}
		UCallback* FollowUp = newRequestCompleteObject();
		initRequestCompleteObject(FollowUp, First.requestID, First.request, Target);
		FollowUp->downloadID = First.downloadID;
		FollowUp->shareLinkStep = 2;
		FollowUp->expectedFileSize = First.expectedFileSize;

		FhttpRequest Description;
		Description.requestType = EHTTPWebComRequestType::GET;
		Description.url = Link;
		Description.requestObject = FollowUp;
		Target->ExecuteRequestBatch({std::move(Description)});
		return true;
	}
}

FString UWebCommunicationRequestCompleteObject::ParseSharePage(FString pageLine, FString url)
{
	switch (shareService)
	{
	case EHTTPWebComShareService::E_SHARE_PAGE:
		return ShareLinkOfSharePage(pageLine);
	case EHTTPWebComShareService::E_DIRECT_DOWNLOAD:
		if (expectedFileSize == 0)
		{
			expectedFileSize = SizeHintOfDirectDownloadPage(pageLine);
		}
		return ConfirmedLinkOfDirectDownloadPage(pageLine, url);
	default:
		return FString();
	}
}

void UWebCommunicationRequestCompleteObject::onShareLinkRequestFinished(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bConnectedSuccessfully)
{
	if (!BeginCompletion(*this))
	{
		return;
	}
	if (!bConnectedSuccessfully || !Response)
	{
		QueueOnGameThread(FNoResponseEvent::For(*this));
		return;
	}
	FResponseEventArgs Args = readResponseEventArgs(*Response);
	// The follow-up's answer is the file. A first answer without any text line has no
	// page line to read and passes on as it is, like one without a token: the service
	// answered with the file itself.
	if (shareLinkStep != 1 || Args.data.IsEmpty())
	{
		QueueOnGameThread(FRequestCompleteEvent::For(*this, std::move(Args)));
		return;
	}
	// The page's last non-empty line carries the link.
	const FString Link = ParseSharePage(Args.data.Last(), Request ? Request->GetURL() : request.url);
	if (Link.EndsWith(TEXT("confirm=")))
	{
		QueueOnGameThread(FRequestCompleteEvent::For(*this, std::move(Args)));
		return;
	}
	// A page may point anywhere; only http and https links are fetched. Anything else
	// (no anchor at all, another scheme) ends the flow as a failed transfer, as the
	// HTTP layer would end it.
	if (!IsFollowableLink(Link) || !StartFollowUp(*this, Link))
	{
		QueueOnGameThread(FNoResponseEvent::For(*this));
	}
}

// The first request reports nothing unless a size hint was given; the follow-up always
// reports, against the hint when there is one, never beyond 100 percent.
void UWebCommunicationRequestCompleteObject::onShareLinkProgress(FHttpRequestPtr Request, int32, int32 BytesReceived)
{
	if ((shareLinkStep != 2 && expectedFileSize <= 0) || !BeginProgressCallback(*this, Request, ECancelledBody::Drop))
	{
		return;
	}
	const FHttpResponsePtr Response = Request->GetResponse();
	if (!Response)
	{
		return;
	}
	float Total = expectedFileSize != 0 ? float(expectedFileSize) : float(Response->GetContentLength());
	if (!(Total > 0.0f))
	{
		Total = 1.0f;
	}
	const float Received = float(BytesReceived);
	QueueOnGameThread(FDownloadProgressEvent{target, Total / BytesPerMegabyte, Received / BytesPerMegabyte,
		FMath::Min(Received / Total * 100.0f, 100.0f), megabitPerSecond, requestID});
}
