// What handlers may rely on and may do.
#include "HttpTestSupport.h"

namespace
{
	// Gives each test one page that answers at once and one that never does, for requests that
	// must stay running until cancelled.
	class FHandlerTest : public FHttpTest
	{
	protected:
		void SetUp() override
		{
			Server.SetPage("/page", 200, "page");
			Server.Handle("/silent", LoopbackAnswers::NeverAnswer());
		}
	};

	// Any object with member handlers binds the way plug-in objects do.
	class FReceiver
	{
	public:
		void OnComplete(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bConnected)
		{
			++Completions;
			bLastConnected = bConnected;
			// A completion without a response passes null, which is recorded as an empty body.
			LastBody = Response ? Utf8(Response->GetContentAsString()) : std::string();
			LastRequest = Request;
		}
		void OnProgress(FHttpRequestPtr, int32, int32 BytesReceived) { LastBytesReceived = BytesReceived; }

		int32 Completions = 0;
		bool bLastConnected = false;
		std::string LastBody;
		int32 LastBytesReceived = 0;
		FHttpRequestPtr LastRequest;
	};
}

TEST_F(FHandlerTest, MemberHandlersAreCalledOnTheirObject)
{
	// The delegates point at this local object, so the test waits for the completion before
	// leaving the scope.
	FReceiver Receiver;
	TSharedRef<IHttpRequest> Request = MakeRequest(TEXT("GET"), "/page");
	Request->OnProcessRequestComplete().BindUObject(&Receiver, &FReceiver::OnComplete);
	Request->OnRequestProgress().BindUObject(&Receiver, &FReceiver::OnProgress);
	Request->ProcessRequest();
	ASSERT_TRUE(PumpUntil([&] { return Receiver.Completions > 0; }));

	EXPECT_TRUE(Receiver.bLastConnected);
	EXPECT_EQ(Receiver.LastBody, "page");
	// The body "page" is 4 bytes, and the last progress call must report all of them.
	EXPECT_EQ(Receiver.LastBytesReceived, 4);
	// Compares pointers: the handler receives the very request that was started, not a copy of it.
	EXPECT_EQ(Receiver.LastRequest, FHttpRequestPtr(Request));
}

TEST_F(FHandlerTest, StartedRequestLivesUntilItsCompletionWithoutTheCallersReference)
{
	int32 Completions = 0;
	std::string Url;
	{
		// The inner scope drops the test's only reference right after the start, so from then on
		// the module alone must keep the request alive.
		TSharedRef<IHttpRequest> Request = MakeRequest(TEXT("GET"), "/page");
		Request->OnProcessRequestComplete().BindLambda([&](FHttpRequestPtr Finished, FHttpResponsePtr, bool bConnected) {
			// Only connected completions count, so a failed one would leave the wait below to time
			// out.
			Completions += bConnected ? 1 : 0;
			Url = Utf8(Finished->GetURL());
		});
		Request->ProcessRequest();
	}
	ASSERT_TRUE(PumpUntil([&] { return Completions > 0; }));
	EXPECT_EQ(Url, Server.Url("/page"));
}

TEST_F(FHandlerTest, StartingARunningRequestAgainIsRefusedWithoutASecondCompletion)
{
	TSharedRef<IHttpRequest> Request = MakeRequest(TEXT("GET"), "/page");
	std::shared_ptr<FRequestWatch> Seen = Watch(*Request);
	EXPECT_TRUE(Request->ProcessRequest());
	// The refusal must leave the first run untouched: the checks below expect one request at the
	// server and one completion.
	EXPECT_FALSE(Request->ProcessRequest());
	ASSERT_TRUE(PumpUntil([&] { return Seen->Completions > 0; }));
	EXPECT_EQ(Server.GetRequests().size(), 1u);
	EXPECT_EQ(Seen->Completions, 1);
}

// A chain in which each step starts inside a handler: First completes, reruns itself, then starts
// FollowUp, whose completion cancels Held.
TEST_F(FHandlerTest, HandlersMayStartRerunAndCancelRequests)
{
	TSharedRef<IHttpRequest> Held = MakeRequest(TEXT("GET"), "/silent");
	std::shared_ptr<FRequestWatch> HeldSeen = Watch(*Held);
	Held->ProcessRequest();

	TSharedRef<IHttpRequest> First = MakeRequest(TEXT("GET"), "/page");
	int32 FirstRuns = 0;
	int32 FollowUps = 0;
	First->OnProcessRequestComplete().BindLambda([&](FHttpRequestPtr Finished, FHttpResponsePtr, bool bConnected) {
		// Inside the lambda this assertion leaves only the handler, so a failure here shows in the
		// test as a wait that times out.
		ASSERT_TRUE(bConnected);
		if (++FirstRuns == 1)
		{
			// The same request runs once more, from inside its own completion.
			EXPECT_TRUE(Finished->ProcessRequest());
			return;
		}
		// FollowUp is a local of the handler and goes out of scope while still running, so it too
		// depends on the module's reference.
		TSharedRef<IHttpRequest> FollowUp = MakeRequest(TEXT("GET"), "/page");
		FollowUp->OnProcessRequestComplete().BindLambda([&](FHttpRequestPtr, FHttpResponsePtr, bool bFollowUpConnected) {
			FollowUps += bFollowUpConnected ? 1 : 0;
			Held->CancelRequest();
		});
		FollowUp->ProcessRequest();
	});
	First->ProcessRequest();
	// Held's completion is the last link of the chain, so once it has run the others have as well.
	ASSERT_TRUE(PumpUntil([&] { return HeldSeen->Completions > 0; }));

	EXPECT_EQ(FirstRuns, 2);
	EXPECT_EQ(FollowUps, 1);
	EXPECT_FALSE(HeldSeen->bConnected);
	// One request for Held, two for First and one for FollowUp.
	EXPECT_EQ(Server.GetRequests().size(), 4u);
}

TEST_F(FHandlerTest, RefusedRequestCompletesOnALaterTickNotInsideTheCall)
{
	// No URL is set, which makes the layer refuse the request.
	TSharedRef<IHttpRequest> Request = FHttpModule::Get().CreateRequest();
	std::shared_ptr<FRequestWatch> Seen = Watch(*Request);
	EXPECT_FALSE(Request->ProcessRequest());
	EXPECT_EQ(Seen->Completions, 0);
	// The status stays Processing although the call returned false, because the completion is
	// still owed.
	EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Processing);
	ASSERT_TRUE(PumpUntil([&] { return Seen->Completions > 0; }));
	EXPECT_FALSE(Seen->bConnected);
	// Without a response the final status is the connection error, not plain Failed.
	EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Failed_ConnectionError);
}
