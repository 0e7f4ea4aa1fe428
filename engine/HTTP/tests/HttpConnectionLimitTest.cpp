// Requests beyond the connection limits wait inside the module, go out in order as
// connections come free, and end only for their own reasons.
#include "HttpTestSupport.h"
#include "TransferQueue.h"

#include <atomic>
#include <thread>

namespace
{
	std::shared_ptr<FHttpTransfer> MakeTransfer(uint64_t Id, const std::string& Url)
	{
		FTransferRequest Request;
		Request.Verb = "GET";
		Request.Url = Url;
		return std::make_shared<FHttpTransfer>(Id, std::move(Request), FTransferSettings());
	}

	std::vector<uint64_t> IdsOf(const std::vector<std::shared_ptr<FHttpTransfer>>& Transfers)
	{
		std::vector<uint64_t> Ids;
		for (const std::shared_ptr<FHttpTransfer>& Transfer : Transfers)
		{
			Ids.push_back(Transfer->GetId());
		}
		return Ids;
	}

	// How many answers a server works on at once, at most.
	struct FConcurrency
	{
		std::atomic<int> Now{0};
		std::atomic<int> Most{0};

		void Enter()
		{
			const int Current = ++Now;
			for (int Seen = Most; Seen < Current && !Most.compare_exchange_weak(Seen, Current);)
			{
			}
		}
		void Leave() { --Now; }
	};

	class FConnectionLimitTest : public FHttpTest
	{
	protected:
		void TearDown() override
		{
			FHttpTest::TearDown();
			FHttpModule::Get().SetHttpMaxConnections(64);
			FHttpModule::Get().SetHttpMaxConnectionsPerServer(16);
		}

		// Starts a GET of the URL with recording handlers.
		std::shared_ptr<FRequestWatch> Start(const std::string& Url, TSharedPtr<IHttpRequest>* OutRequest = nullptr)
		{
			TSharedRef<IHttpRequest> Request = FHttpModule::Get().CreateRequest();
			Request->SetURL(Text(Url));
			std::shared_ptr<FRequestWatch> Seen = Watch(*Request);
			Request->ProcessRequest();
			if (OutRequest)
			{
				*OutRequest = Request;
			}
			return Seen;
		}

		// Answers Path with "ok" after the gate lets each answer pass, counting how many
		// wait at once.
		std::shared_ptr<FServerGate> GatedPage(FLoopbackHttpServer& On, const std::string& Path, FConcurrency& Concurrency)
		{
			std::shared_ptr<FServerGate> Gate = On.MakeGate();
			On.Handle(Path, [Gate, &Concurrency](const FRecordedRequest& Request, FResponseWriter& Writer) {
				Concurrency.Enter();
				Gate->Pass();
				Concurrency.Leave();
				Writer.SendAnswer(Request, 200, {}, "ok");
			});
			return Gate;
		}

		static bool AllCompleted(const std::vector<std::shared_ptr<FRequestWatch>>& Watches)
		{
			for (const std::shared_ptr<FRequestWatch>& Seen : Watches)
			{
				if (Seen->Completions == 0)
				{
					return false;
				}
			}
			return true;
		}

		static void ExpectEachAnsweredOnceWith200(const std::vector<std::shared_ptr<FRequestWatch>>& Watches)
		{
			for (size_t Index = 0; Index < Watches.size(); ++Index)
			{
				const FRequestWatch& Seen = *Watches[Index];
				EXPECT_EQ(Seen.Completions, 1) << "request " << Index;
				EXPECT_TRUE(Seen.bConnected) << "request " << Index;
				EXPECT_EQ(Seen.Response ? Seen.Response->GetResponseCode() : 0, 200) << "request " << Index;
			}
		}
	};
}

TEST(TransferQueue, StartsTheOldestThatBothLimitsAllowAndSkipsOnlyBusyServers)
{
	FTransferQueue Queue;
	Queue.SetLimits({3, 2});
	Queue.Add(MakeTransfer(1, "http://a.test/1"));
	Queue.Add(MakeTransfer(2, "http://A.test:80/2"));
	Queue.Add(MakeTransfer(3, "http://a.test/3"));
	Queue.Add(MakeTransfer(4, "http://b.test/4"));
	Queue.Add(MakeTransfer(5, "http://b.test/5"));

	EXPECT_EQ(IdsOf(Queue.TakeStartable()), (std::vector<uint64_t>{1, 2, 4})) << "a.test is full after two; the total after three";
	EXPECT_TRUE(Queue.TakeStartable().empty());
	Queue.Release(4);
	EXPECT_EQ(IdsOf(Queue.TakeStartable()), (std::vector<uint64_t>{5})) << "a.test is still full, so b.test's next goes";
	Queue.Release(1);
	EXPECT_EQ(IdsOf(Queue.TakeStartable()), (std::vector<uint64_t>{3}));
	EXPECT_EQ(Queue.GetNumWaiting(), 0u);
	EXPECT_EQ(Queue.GetNumRunning(), 3u);

	// A waiting transfer can be taken out; a running or unknown one is not waiting.
	Queue.Add(MakeTransfer(6, "http://c.test/6"));
	EXPECT_EQ(Queue.RemoveWaiting(2), nullptr);
	EXPECT_EQ(Queue.RemoveWaiting(99), nullptr);
	ASSERT_NE(Queue.RemoveWaiting(6), nullptr);
	Queue.Release(2);
	EXPECT_TRUE(Queue.TakeStartable().empty());
	EXPECT_EQ(Queue.GetNumRunning(), 2u);
}

TEST(TransferQueue, LowerLimitsHoldNewTransfersUntilTheRunningOnesAreBelowThem)
{
	FTransferQueue Queue;
	Queue.SetLimits({4, 4});
	for (uint64_t Id = 1; Id <= 6; ++Id)
	{
		Queue.Add(MakeTransfer(Id, "http://a.test/"));
	}
	EXPECT_EQ(Queue.TakeStartable().size(), 4u);
	Queue.SetLimits({2, 2});
	Queue.Release(1);
	Queue.Release(2);
	EXPECT_TRUE(Queue.TakeStartable().empty()) << "two still run, which is the new limit";
	Queue.Release(3);
	EXPECT_EQ(IdsOf(Queue.TakeStartable()), (std::vector<uint64_t>{5}));
	Queue.SetLimits({3, 3});
	EXPECT_EQ(IdsOf(Queue.TakeStartable()), (std::vector<uint64_t>{6}));
}

TEST(TransferQueue, ServerIsHostAndPortWithTheSchemesPortAndTheHostInLowerCase)
{
	const std::pair<const char*, const char*> Cases[] = {
		{"http://127.0.0.1:8080/path?query", "127.0.0.1:8080"},
		{"HTTP://Example.COM/a", "example.com:80"},
		{"https://example.com", "example.com:443"},
		{"http://user:secret@example.com:81/", "example.com:81"},
		{"http://[::1]:82/", "[::1]:82"},
		{"no scheme at all", ""},
	};
	for (const auto& [Url, Server] : Cases)
	{
		EXPECT_EQ(FTransferQueue::ServerOf(Url), Server) << Url;
	}
}

TEST_F(FConnectionLimitTest, RequestsBeyondThePerServerLimitGoOutOneAfterAnotherInTheOrderStarted)
{
	FHttpModule::Get().SetHttpMaxConnectionsPerServer(1);
	FConcurrency Concurrency;
	Server.Handle("/n", [&Concurrency](const FRecordedRequest& Request, FResponseWriter& Writer) {
		Concurrency.Enter();
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
		Concurrency.Leave();
		Writer.SendAnswer(Request, 200, {}, Request.Target);
	});
	std::vector<std::shared_ptr<FRequestWatch>> Watches;
	for (int Index = 0; Index < 8; ++Index)
	{
		Watches.push_back(Start(Server.Url("/n?" + std::to_string(Index))));
	}
	ASSERT_TRUE(PumpUntil([&] { return AllCompleted(Watches); }));

	ExpectEachAnsweredOnceWith200(Watches);
	EXPECT_EQ(Concurrency.Most, 1);
	const std::vector<FRecordedRequest> Received = Server.GetRequests();
	ASSERT_EQ(Received.size(), Watches.size());
	for (size_t Index = 0; Index < Received.size(); ++Index)
	{
		EXPECT_EQ(Received[Index].Target, "/n?" + std::to_string(Index));
	}
}

TEST_F(FConnectionLimitTest, ARequestToAnotherServerDoesNotWaitBehindABusyOne)
{
	FHttpModule::Get().SetHttpMaxConnectionsPerServer(1);
	FConcurrency Concurrency;
	const std::shared_ptr<FServerGate> Gate = GatedPage(Server, "/busy", Concurrency);
	FLoopbackHttpServer Other;
	Other.SetPage("/free", 200, "free");

	std::vector<std::shared_ptr<FRequestWatch>> Busy;
	for (int Index = 0; Index < 3; ++Index)
	{
		Busy.push_back(Start(Server.Url("/busy")));
	}
	const std::shared_ptr<FRequestWatch> Free = Start(Other.Url("/free"));
	ASSERT_TRUE(PumpUntil([&] { return Free->Completions > 0; })) << "the other server's request waited behind the busy one";
	EXPECT_TRUE(Free->bConnected);
	ASSERT_TRUE(Server.WaitForRequestCount(1, std::chrono::seconds(10)));
	EXPECT_EQ(Server.GetRequests().size(), 1u) << "the busy server got more than its limit";

	Gate->Open();
	ASSERT_TRUE(PumpUntil([&] { return AllCompleted(Busy); }));
	ExpectEachAnsweredOnceWith200(Busy);
	EXPECT_EQ(Concurrency.Most, 1);
}

TEST_F(FConnectionLimitTest, TheTotalLimitHoldsAcrossServers)
{
	FHttpModule::Get().SetHttpMaxConnections(2);
	FConcurrency Concurrency;
	const std::shared_ptr<FServerGate> Gate = GatedPage(Server, "/held", Concurrency);
	FLoopbackHttpServer Other;
	Other.SetPage("/later", 200, "later");

	const std::vector<std::shared_ptr<FRequestWatch>> Held = {Start(Server.Url("/held")), Start(Server.Url("/held"))};
	const std::shared_ptr<FRequestWatch> Later = Start(Other.Url("/later"));
	ASSERT_TRUE(Server.WaitForRequestCount(2, std::chrono::seconds(10)));
	// Both places are taken: the third request waits however long the first two take.
	PumpUntil([] { return false; }, 0.3);
	EXPECT_EQ(Other.GetRequests().size(), 0u);
	EXPECT_EQ(Later->Completions, 0);

	Gate->Release();
	ASSERT_TRUE(PumpUntil([&] { return Later->Completions > 0; }));
	EXPECT_TRUE(Later->bConnected);
	Gate->Open();
	ASSERT_TRUE(PumpUntil([&] { return AllCompleted(Held); }));
	ExpectEachAnsweredOnceWith200(Held);
}

TEST_F(FConnectionLimitTest, CancelOfAWaitingRequestCompletesItOnceAndItIsNeverSent)
{
	FHttpModule::Get().SetHttpMaxConnectionsPerServer(1);
	FConcurrency Concurrency;
	const std::shared_ptr<FServerGate> Gate = GatedPage(Server, "/first", Concurrency);
	Server.SetPage("/after", 200, "after");

	const std::shared_ptr<FRequestWatch> First = Start(Server.Url("/first"));
	TSharedPtr<IHttpRequest> Waiting;
	const std::shared_ptr<FRequestWatch> Cancelled = Start(Server.Url("/never"), &Waiting);
	ASSERT_TRUE(Server.WaitForRequestCount(1, std::chrono::seconds(10)));
	Waiting->CancelRequest();
	Waiting->CancelRequest();
	ASSERT_TRUE(PumpUntil([&] { return Cancelled->Completions > 0; }));
	EXPECT_FALSE(Cancelled->bConnected);
	EXPECT_EQ(Cancelled->Response, nullptr);
	EXPECT_EQ(Waiting->GetFailureReason(), TEXT("cancelled"));
	EXPECT_EQ(First->Completions, 0) << "the cancel touched only the waiting request";

	Gate->Open();
	ASSERT_TRUE(PumpUntil([&] { return First->Completions > 0; }));
	// The cancelled request gave back its place: the next one goes out.
	const std::shared_ptr<FRequestWatch> After = Start(Server.Url("/after"));
	ASSERT_TRUE(PumpUntil([&] { return After->Completions > 0; }));
	ExpectEachAnsweredOnceWith200({First, After});
	EXPECT_EQ(Cancelled->Completions, 1);
	const std::vector<FRecordedRequest> Received = Server.GetRequests();
	ASSERT_EQ(Received.size(), 2u);
	EXPECT_EQ(Received[0].Path(), "/first");
	EXPECT_EQ(Received[1].Path(), "/after");
}

// The second request waits longer than both time-outs for the first, whose bytes trickle
// in; neither time-out counts that wait.
TEST_F(FConnectionLimitTest, TimeOutsLeaveOutTheTimeSpentWaitingForAConnection)
{
	FHttpModule& Module = FHttpModule::Get();
	Module.SetHttpMaxConnectionsPerServer(1);
	Module.SetHttpConnectionTimeout(0.4f);
	Module.SetHttpActivityTimeout(0.4f);
	constexpr int TrickledBytes = 12;
	Server.Handle("/trickle", [](const FRecordedRequest&, FResponseWriter& Writer) {
		Writer.SendHead(200, {{"Content-Length", std::to_string(TrickledBytes)}});
		for (int Index = 0; Index < TrickledBytes && Writer.Send("x"); ++Index)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(100));
		}
	});
	Server.SetPage("/next", 200, "next");

	const std::shared_ptr<FRequestWatch> Trickle = Start(Server.Url("/trickle"));
	const std::shared_ptr<FRequestWatch> Next = Start(Server.Url("/next"));
	ASSERT_TRUE(PumpUntil([&] { return AllCompleted({Trickle, Next}); }));
	ExpectEachAnsweredOnceWith200({Trickle, Next});
	EXPECT_EQ(BytesAsString(Trickle->Response->GetContent()), std::string(TrickledBytes, 'x'));
}
