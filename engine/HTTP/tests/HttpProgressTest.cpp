// Progress and cancel, with the server holding its answer on a gate so each step is known.
#include "HttpTestSupport.h"

#include "Async/Async.h"

#include <chrono>

namespace
{
	// The server sends "first-" at once and holds the later pieces on the gate, so the received
	// totals step through 6, 13 and 18.
	class FProgressTest : public FHttpTest
	{
	protected:
		void SetUp() override
		{
			Gate = Server.MakeGate();
			Server.Handle("/pieces", LoopbackAnswers::InPieces({"first-", "second-", "third"}, Gate));
		}

		// Waits on the totals the progress handler recorded, so it returns only after a handler
		// has seen that many bytes.
		bool PumpUntilReceived(const FRequestWatch& Seen, int32 Bytes)
		{
			return PumpUntil([&] { return !Seen.Progress.empty() && Seen.Progress.back().BytesReceived >= Bytes; });
		}

		std::shared_ptr<FServerGate> Gate;
	};
}

TEST_F(FProgressTest, ProgressReportsGrowingTotalsWithTheBodySoFarReadable)
{
	TSharedRef<IHttpRequest> Request = MakeRequest(TEXT("GET"), "/pieces");
	std::shared_ptr<FRequestWatch> Seen = Watch(*Request);
	ASSERT_TRUE(Request->ProcessRequest());
	EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Processing);

	ASSERT_TRUE(PumpUntilReceived(*Seen, 6));
	// The gate still holds the second piece, so exactly the first can have arrived.
	EXPECT_EQ(Seen->Progress.back().BodySoFar, "first-");
	// The declared length, not the bytes so far.
	EXPECT_EQ(Request->GetResponse()->GetContentLength(), 18);
	EXPECT_EQ(Seen->Completions, 0);

	Gate->Release();
	ASSERT_TRUE(PumpUntilReceived(*Seen, 13));
	EXPECT_EQ(Seen->Progress.back().BodySoFar, "first-second-");

	Gate->Release();
	// Waits for the completion rather than for 18 bytes, so the checks below see the final state.
	ASSERT_TRUE(PumpUntil([&] { return Seen->Completions > 0; }));
	EXPECT_TRUE(Seen->bConnected);
	EXPECT_EQ(Utf8(Seen->Response->GetContentAsString()), "first-second-third");
	EXPECT_EQ(Seen->Progress.back().BytesReceived, 18);
	// Strictly growing totals show that no call repeats an unchanged one. Nothing is uploaded, so
	// received bytes are the only total that can move.
	for (size_t Index = 1; Index < Seen->Progress.size(); ++Index)
	{
		EXPECT_LT(Seen->Progress[Index - 1].BytesReceived, Seen->Progress[Index].BytesReceived) << "progress without change";
	}
	EXPECT_FALSE(Seen->bProgressAfterCompletion);
	EXPECT_TRUE(Seen->bEveryHandlerOnGameThread);
}

TEST_F(FProgressTest, CancelMidTransferCompletesUnconnectedOnceWithNoProgressAfter)
{
	TSharedRef<IHttpRequest> Request = MakeRequest(TEXT("GET"), "/pieces");
	std::shared_ptr<FRequestWatch> Seen = Watch(*Request);
	Request->ProcessRequest();
	ASSERT_TRUE(PumpUntilReceived(*Seen, 6));

	Request->CancelRequest();
	Request->CancelRequest();
	const size_t ProgressBeforeCancel = Seen->Progress.size();
	// The bytes the server sends now must not show up as progress.
	Gate->Open();
	ASSERT_TRUE(PumpUntil([&] { return Seen->Completions > 0; }));

	EXPECT_EQ(Seen->Completions, 1);
	EXPECT_FALSE(Seen->bConnected);
	EXPECT_EQ(Seen->Progress.size(), ProgressBeforeCancel);
	EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Failed);
	EXPECT_EQ(Utf8(Request->GetFailureReason()), "cancelled");
	// The body keeps what the game thread had seen when the cancel was asked for.
	ASSERT_NE(Request->GetResponse(), nullptr);
	EXPECT_EQ(Utf8(Request->GetResponse()->GetContentAsString()), "first-");
	Request->CancelRequest();
	EXPECT_EQ(Seen->Completions, 1);
}

TEST_F(FProgressTest, CancelQueuedFromTheProgressHandlerStopsTheRequest)
{
	// The way the plug-ins cancel: a game-thread task queued by the progress handler.
	TSharedRef<IHttpRequest> Request = MakeRequest(TEXT("GET"), "/pieces");
	std::shared_ptr<FRequestWatch> Seen = Watch(*Request);
	Seen->OnProgress = [](const FHttpRequestPtr& Started) {
		// The task holds its own shared reference, so the request still exists when the cancel
		// runs on a later turn of the game thread.
		AsyncTask(ENamedThreads::GameThread, [Started] { Started->CancelRequest(); });
	};
	Request->ProcessRequest();
	ASSERT_TRUE(PumpUntil([&] { return Seen->Completions > 0; }));

	EXPECT_FALSE(Seen->bConnected);
	// The gate is never released, so only the first piece can cause progress before the queued
	// cancel takes effect.
	EXPECT_EQ(Seen->Progress.size(), 1u);
	EXPECT_EQ(Seen->Progress.front().BodySoFar, "first-");
}

TEST_F(FProgressTest, CancelBeforeAnyAnswerGivesNoResponse)
{
	Server.Handle("/silent", LoopbackAnswers::NeverAnswer());
	TSharedRef<IHttpRequest> Request = MakeRequest(TEXT("GET"), "/silent");
	std::shared_ptr<FRequestWatch> Seen = Watch(*Request);
	Request->ProcessRequest();
	// Waiting for the server to see the request ensures the cancel hits a running transfer, not
	// one that has yet to connect. No ticks are needed for this, since the transfer runs on its
	// own thread.
	ASSERT_TRUE(Server.WaitForRequestCount(1, std::chrono::seconds(10)));
	Request->CancelRequest();
	ASSERT_TRUE(PumpUntil([&] { return Seen->Completions > 0; }));

	EXPECT_FALSE(Seen->bConnected);
	EXPECT_FALSE(Seen->Response);
	// Compare the cancel after the first piece, which ends as Failed: here no head came, so there
	// is no response to keep.
	EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Failed_ConnectionError);
}

TEST_F(FProgressTest, CancelOfARequestNotRunningDoesNothing)
{
	Server.SetPage("/page", 200, "done");
	TSharedRef<IHttpRequest> Request = MakeRequest(TEXT("GET"), "/page");
	std::shared_ptr<FRequestWatch> Seen = Watch(*Request);
	// Nothing is running yet, so the status must stay NotStarted and no completion may be queued.
	Request->CancelRequest();
	EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::NotStarted);

	// A cancel before the start is not remembered by the run that follows.
	Request->ProcessRequest();
	ASSERT_TRUE(PumpUntil([&] { return Seen->Completions > 0; }));
	EXPECT_TRUE(Seen->bConnected);
	// The run is over, so neither its success nor its completion count may change.
	Request->CancelRequest();
	EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Succeeded);
	EXPECT_EQ(Seen->Completions, 1);
}
