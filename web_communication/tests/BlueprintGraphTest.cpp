// Blueprint graphs that call the nodes with variables and constants, handlers written
// in Blueprint bound to the events, and descriptions kept in a Blueprint variable.
#include "UObject/ScriptBuilder.h"
#include "WebComEvents.h"
#include "WebComHttpTestSupport.h"
#include "WebCommunicationRequestCompleteObject.h"

#include <vector>

namespace
{
	using FScript = FScriptFunctionBuilder;

	// The variables of one recording handler and the parameter names of its event.
	struct FRecordedEvent
	{
		// The two vectors run in parallel: Members[i] stores the parameter named Params[i]. The
		// tests index Members by the parameter's position in the event's signature.
		std::vector<const TCHAR*> Params;
		std::vector<FProperty*> Members;
	};

	// A Blueprint class whose graphs make requests and whose handlers store what each
	// of the four events delivered into its variables ("<Event>_<parameter>").
	struct FCallerBlueprint
	{
		// The properties describe places inside an instance of Class, not values, so one set of
		// them serves each caller object the tests create.
		UClass* Class = nullptr;
		FProperty* Requests = nullptr;
		FProperty* RequestId = nullptr;
		FProperty* Target = nullptr;
		FProperty* ExecutedTarget = nullptr;
		FRecordedEvent Complete{{TEXT("data"), TEXT("header"), TEXT("statusCode"), TEXT("byteData"), TEXT("requestID")}, {}};
		FRecordedEvent FileInfo{{TEXT("fileName"), TEXT("fileSizeInBytes"), TEXT("statusCode"), TEXT("downloadID"), TEXT("requestID")}, {}};
		FRecordedEvent Download{{TEXT("size"), TEXT("megaBytesReceived"), TEXT("percentDownload"), TEXT("megaBit"), TEXT("requestID")}, {}};
		FRecordedEvent Upload{{TEXT("size"), TEXT("bytesSent"), TEXT("percentUpload"), TEXT("requestID")}, {}};
		UFunction* MakeRequests = nullptr;
		UFunction* ExecuteRequests = nullptr;
		UFunction* ForgetRequests = nullptr;
		UFunction* FetchPage = nullptr;

		FCallerBlueprint()
		{
			// The order matters: variables are added while the class is still being built,
			// Finish() then yields Class, and the handlers and graphs are built on that finished
			// class and refer to its variables.
			FScriptClassBuilder ClassBuilder(CreatePackage(TEXT("/Game/WebComTests")), TEXT("BP_WebComCaller"), UObject::StaticClass());
			Requests = ClassBuilder.AddMember<TArray<FhttpRequest>>(TEXT("Requests"));
			RequestId = ClassBuilder.AddMember<FString>(TEXT("RequestId"));
			Target = ClassBuilder.AddMember<UWebCommunicationBPLibrary*>(TEXT("Target"));
			ExecutedTarget = ClassBuilder.AddMember<UWebCommunicationBPLibrary*>(TEXT("ExecutedTarget"));
			// The type list must match the names in Complete.Params in number and order, because
			// AddMembers and AddHandler pair them by position. A type too many would index past
			// the end of Params.
			AddMembers<TArray<FString>, TArray<FString>, int32, TArray<uint8>, FString>(ClassBuilder, TEXT("Complete"), Complete);
			AddMembers<FString, int64, int32, FString, FString>(ClassBuilder, TEXT("FileInfo"), FileInfo);
			AddMembers<float, float, float, float, FString>(ClassBuilder, TEXT("Download"), Download);
			AddMembers<float, int32, float, FString>(ClassBuilder, TEXT("Upload"), Upload);
			Class = ClassBuilder.Finish();
			AddHandler<TArray<FString>, TArray<FString>, int32, TArray<uint8>, FString>(TEXT("OnComplete"), Complete);
			AddHandler<FString, int64, int32, FString, FString>(TEXT("OnFileInfo"), FileInfo);
			AddHandler<float, float, float, float, FString>(TEXT("OnDownload"), Download);
			AddHandler<float, int32, float, FString>(TEXT("OnUpload"), Upload);
			BuildMakeRequests();
			BuildExecuteRequests();
			BuildForgetRequests();
			BuildFetchPage();
		}

		template <typename... T>
		static void AddMembers(FScriptClassBuilder& ClassBuilder, const FString& Event, FRecordedEvent& Recorded)
		{
			// The comma fold runs left to right, so Index advances in step with the types. For
			// Complete, the first type is paired with "data" and becomes the variable
			// "Complete_data", the second becomes "Complete_header", and so on.
			size_t Index = 0;
			(Recorded.Members.push_back(ClassBuilder.AddMember<T>(*(Event + TEXT("_") + Recorded.Params[Index++]))), ...);
		}

		// The handler's parameters follow the event's signature; each lands in its variable.
		template <typename... T>
		void AddHandler(const TCHAR* Name, const FRecordedEvent& Recorded) const
		{
			FScript Handler(Class, Name, FUNC_None);
			// All parameters are declared before the first assignment is emitted. The loop then
			// writes the assignments in parameter order, so the last variable to change is the one
			// for the last parameter, which one of the tests relies on when it waits.
			std::vector<FProperty*> Params;
			size_t Index = 0;
			(Params.push_back(Handler.AddParam<T>(Recorded.Params[Index++])), ...);
			for (size_t Param = 0; Param < Params.size(); ++Param)
			{
				Handler.Let(FScript::Instance(Recorded.Members[Param]), Handler.Var(Params[Param]));
			}
			Handler.Finish();
		}

		// Requests = GET(first) then a download, both to a port that refuses
		// connections; a GET with a two-character URL is refused into locals; the target
		// comes from the pure node.
		void BuildMakeRequests()
		{
			FScript Graph(Class, TEXT("MakeRequests"));
			// Never assigned in the graph, so each creator call below gets an empty header map.
			FProperty* Headers = Graph.AddLocal<TMap<FString, FString>>(TEXT("Headers"));
			FProperty* Refused = Graph.AddLocal<TArray<FhttpRequest>>(TEXT("Refused"));
			FProperty* RefusedId = Graph.AddLocal<FString>(TEXT("RefusedId"));
			// Requests is both the incoming array and the output, which is how a graph chains
			// creators: each call hands back the descriptions it was given plus its own.
			Graph.Statement(FScript::Call(WebFunction(TEXT("CreateHttpRequestGET")),
				{FScript::Instance(Requests), FScript::String(TEXT("http://127.0.0.1:1/first")), Graph.Var(Headers), FScript::String(TEXT("first")),
					FScript::Instance(Requests), FScript::Instance(RequestId)}));
			// This node declares its outputs first, so the argument order differs from the GET
			// call: httpRequests, requestID, then otherHttpRequests. Requests therefore appears as
			// first and third argument, and the "first" description must survive being read from
			// and written to the same variable.
			Graph.Statement(FScript::Call(WebFunction(TEXT("CreateHttpRequestGETDownload")),
				{FScript::Instance(Requests), FScript::Instance(RequestId), FScript::Instance(Requests),
					FScript::String(TEXT("http://127.0.0.1:1/second")), Graph.Var(Headers),
					FScript::Byte(uint8(EHTTPWebComFileDownloadResumeType::E_OVERWRITE)), FScript::Byte(uint8(EHTTPWebComFileUpload::E_gd)),
					FScript::String(TEXT("dl.bin")), FScript::String(TEXT(""))}));
			// Separate outputs keep the refused call from touching Requests or RequestId, so the
			// tests can still find the two accepted descriptions and the download's id there.
			Graph.Statement(FScript::Call(WebFunction(TEXT("CreateHttpRequestGET")),
				{FScript::Instance(Requests), FScript::String(TEXT("ab")), Graph.Var(Headers), FScript::String(TEXT("refused")), Graph.Var(Refused),
					Graph.Var(RefusedId)}));
			Graph.Let(FScript::Instance(Target), FScript::Call(WebFunction(TEXT("getWebCommunicationTarget")), {}));
			MakeRequests = Graph.Finish();
		}

		void BuildExecuteRequests()
		{
			// Execution is a graph of its own, so a test can collect garbage between making the
			// requests and running them.
			FScript Graph(Class, TEXT("ExecuteRequests"));
			Graph.Statement(FScript::Call(WebFunction(TEXT("executeHttpRequests")), {FScript::Instance(Requests), FScript::Instance(ExecutedTarget)}));
			ExecuteRequests = Graph.Finish();
		}

		// FetchPage(Url): a GET, executed, and the graph's own handler bound to the completion event of the target that the execution returned.
		void BuildFetchPage()
		{
			FScript Graph(Class, TEXT("FetchPage"));
			FProperty* Url = Graph.AddParam<FString>(TEXT("Url"));
			FProperty* Headers = Graph.AddLocal<TMap<FString, FString>>(TEXT("Headers"));
			// Stays empty, so Requests ends up with just the new description, whatever it held
			// before.
			FProperty* None = Graph.AddLocal<TArray<FhttpRequest>>(TEXT("None"));
			Graph.Statement(FScript::Call(WebFunction(TEXT("CreateHttpRequestGET")),
				{Graph.Var(None), Graph.Var(Url), Graph.Var(Headers), FScript::String(TEXT("bp-fetch")), FScript::Instance(Requests),
					FScript::Instance(RequestId)}));
			Graph.Statement(FScript::Call(WebFunction(TEXT("executeHttpRequests")), {FScript::Instance(Requests), FScript::Instance(ExecutedTarget)}));
			// The handler is bound after the request has been started. This works only because the
			// completion event does not fire inside executeHttpRequests; the test pumps for it
			// once the graph has returned.
			Graph.Statement(FScript::Call(UWebComTestNodes::StaticClass()->FindFunctionByName(FName(TEXT("BindEventToRequestComplete"))),
				{FScript::Instance(ExecutedTarget), FScript::Self(), FScript::Name(FName(TEXT("OnComplete")))}));
			FetchPage = Graph.Finish();
		}

		void BuildForgetRequests()
		{
			FScript Graph(Class, TEXT("ForgetRequests"));
			// Assigning this never-filled local empties Requests and so drops the references its
			// descriptions held to their callback objects.
			FProperty* Empty = Graph.AddLocal<TArray<FhttpRequest>>(TEXT("Empty"));
			Graph.Let(FScript::Instance(Requests), Graph.Var(Empty));
			ForgetRequests = Graph.Finish();
		}
	};

	FCallerBlueprint& CallerBlueprint()
	{
		// The class is built once, on first use, and shared by the tests, which each create their
		// own instance and so start with fresh variables.
		static FCallerBlueprint Blueprint;
		return Blueprint;
	}

	template <typename T>
	const T& Member(UObject* Object, FProperty* Property)
	{
		// The type is not checked here, so T must be the type the member was added with. The
		// result refers into the object: it shows later changes by a graph or handler and must not
		// be used after the object is gone.
		return *Property->ContainerPtrToValuePtr<T>(Object);
	}

	// A rooted instance of the Blueprint, its handlers bound to the target's events.
	class FBoundCaller
	{
	public:
		FBoundCaller() : Caller(NewObject<UObject>(nullptr, CallerBlueprint().Class)), Target(UWebCommunicationBPLibrary::getWebCommunicationTarget())
		{
			// The garbage collector does not see the plain C++ pointer in this class, so the root
			// set keeps the caller alive until the destructor runs.
			Caller->AddToRoot();
			Target->onhttpRequestCompleteDelegate.AddUniqueDynamic(Caller, FName(TEXT("OnComplete")));
			Target->onhttpRequestCompleteGoogleInfoDelegate.AddUniqueDynamic(Caller, FName(TEXT("OnFileInfo")));
			Target->onhttpFileDownloadDelegate.AddUniqueDynamic(Caller, FName(TEXT("OnDownload")));
			Target->onhttpFileUploadDelegate.AddUniqueDynamic(Caller, FName(TEXT("OnUpload")));
		}
		~FBoundCaller()
		{
			// The target is shared and outlives the test. Without these removals it would keep
			// bindings to a caller that the last line here releases to the collector.
			Target->onhttpRequestCompleteDelegate.RemoveAll(Caller);
			Target->onhttpRequestCompleteGoogleInfoDelegate.RemoveAll(Caller);
			Target->onhttpFileDownloadDelegate.RemoveAll(Caller);
			Target->onhttpFileUploadDelegate.RemoveAll(Caller);
			Caller->RemoveFromRoot();
		}
		UObject* const Caller;
		UWebCommunicationBPLibrary* const Target;
	};
}

class BlueprintGraphTest : public FProjectDirTest
{
};

TEST_F(BlueprintGraphTest, GraphCallsCreatorsAndItsHandlerReceivesTheRejection)
{
	FCallerBlueprint& Blueprint = CallerBlueprint();
	FBoundCaller Bound;
	UObject* Caller = Bound.Caller;
	// The file has to exist first; otherwise its absence after the graph has run would prove
	// nothing about E_OVERWRITE.
	WriteNative(TEXT("dl.bin"), "old");

	Caller->ProcessEvent(Blueprint.MakeRequests, nullptr);
	EXPECT_FALSE(FFrame::TakeScriptException());

	const TArray<FhttpRequest>& Requests = Member<TArray<FhttpRequest>>(Caller, Blueprint.Requests);
	// Three creator calls ran, but the one with the URL "ab" was refused and wrote to its own
	// locals, so two descriptions remain.
	ASSERT_EQ(Requests.Num(), 2);
	EXPECT_EQ(Requests[0].url, TEXT("http://127.0.0.1:1/first"));
	EXPECT_EQ(Requests[0].requestObject->requestID, TEXT("first"));
	EXPECT_EQ(Requests[1].url, TEXT("http://127.0.0.1:1/second"));
	EXPECT_EQ(Requests[1].requestObject->downloadFilePath, Path(TEXT("dl.bin")));
	EXPECT_FALSE(ExistsNative(TEXT("dl.bin"))) << "E_OVERWRITE deletes at once";
	// The download's generated id replaced the first one in the variable.
	const FString& RequestId = Member<FString>(Caller, Blueprint.RequestId);
	// The id "first" has 5 characters, so a length of 32 tells the two apart.
	EXPECT_EQ(RequestId.Len(), 32);
	EXPECT_EQ(Requests[1].requestObject->requestID, RequestId);
	EXPECT_EQ(Member<UWebCommunicationBPLibrary*>(Caller, Blueprint.Target), Bound.Target);

	// The refused GET reached the Blueprint handler inside the graph, in signature order.
	const std::vector<FProperty*>& Got = Blueprint.Complete.Members;
	// Nothing drains the game thread before these checks, so they hold only if the refusal is
	// broadcast during ProcessEvent itself. The status is 400 although no request was executed.
	EXPECT_TRUE(Member<TArray<FString>>(Caller, Got[0]).IsEmpty());
	EXPECT_TRUE(Member<TArray<FString>>(Caller, Got[1]).IsEmpty());
	EXPECT_EQ(Member<int32>(Caller, Got[2]), 400);
	EXPECT_TRUE(Member<TArray<uint8>>(Caller, Got[3]).IsEmpty());
	EXPECT_EQ(Member<FString>(Caller, Got[4]), TEXT("refused"));
}

// Each event, queued for the game thread, reaches its Blueprint handler with its
// values in the signature's order.
TEST_F(BlueprintGraphTest, BlueprintHandlersReceiveEveryEventFromTheGameThread)
{
	FCallerBlueprint& Blueprint = CallerBlueprint();
	FBoundCaller Bound;
	// Each event carries values that differ from a fresh variable's zero or empty state, and
	// parameters of the same type get different values, so a lost or swapped parameter shows up.
	QueueOnGameThread(FRequestCompleteEvent{Bound.Target, {TEXT("line")}, {TEXT("A: b")}, 206, ArrayOf("\x01\x02"), TEXT("c-id")});
	// 3000000000 is above the int32 maximum of 2147483647, so it arrives intact only if the size
	// stays 64 bits wide all the way to the Blueprint variable.
	QueueOnGameThread(FFileInfoEvent{Bound.Target, TEXT("f.zip"), 3000000000, 200, TEXT("drive-id"), TEXT("i-id")});
	// The percentage agrees with the sizes (2.5 of 10 is 25) but is passed in, not computed. The
	// numbers have exact binary forms, so the handler's floats can be compared with EXPECT_EQ.
	QueueOnGameThread(FDownloadProgressEvent{Bound.Target, 10.0, 2.5, 25.0, 8.0f, TEXT("d-id")});
	QueueOnGameThread(FUploadProgressEvent{Bound.Target, 400.0f, 100, 25.0f, TEXT("u-id")});
	ASSERT_TRUE(DrainGameThread());

	UObject* Caller = Bound.Caller;
	const std::vector<FProperty*>& Complete = Blueprint.Complete.Members;
	EXPECT_EQ(Member<TArray<FString>>(Caller, Complete[0]), (TArray<FString>{TEXT("line")}));
	EXPECT_EQ(Member<TArray<FString>>(Caller, Complete[1]), (TArray<FString>{TEXT("A: b")}));
	EXPECT_EQ(Member<int32>(Caller, Complete[2]), 206);
	EXPECT_EQ(BytesOf(Member<TArray<uint8>>(Caller, Complete[3])), "\x01\x02");
	EXPECT_EQ(Member<FString>(Caller, Complete[4]), TEXT("c-id"));

	const std::vector<FProperty*>& FileInfo = Blueprint.FileInfo.Members;
	EXPECT_EQ(Member<FString>(Caller, FileInfo[0]), TEXT("f.zip"));
	EXPECT_EQ(Member<int64>(Caller, FileInfo[1]), 3000000000);
	EXPECT_EQ(Member<int32>(Caller, FileInfo[2]), 200);
	EXPECT_EQ(Member<FString>(Caller, FileInfo[3]), TEXT("drive-id"));
	EXPECT_EQ(Member<FString>(Caller, FileInfo[4]), TEXT("i-id"));

	const std::vector<FProperty*>& Download = Blueprint.Download.Members;
	EXPECT_EQ(Member<float>(Caller, Download[0]), 10.0f);
	EXPECT_EQ(Member<float>(Caller, Download[1]), 2.5f);
	EXPECT_EQ(Member<float>(Caller, Download[2]), 25.0f);
	EXPECT_EQ(Member<float>(Caller, Download[3]), 8.0f);
	EXPECT_EQ(Member<FString>(Caller, Download[4]), TEXT("d-id"));

	const std::vector<FProperty*>& Upload = Blueprint.Upload.Members;
	EXPECT_EQ(Member<float>(Caller, Upload[0]), 400.0f);
	EXPECT_EQ(Member<int32>(Caller, Upload[1]), 100);
	EXPECT_EQ(Member<float>(Caller, Upload[2]), 25.0f);
	EXPECT_EQ(Member<FString>(Caller, Upload[3]), TEXT("u-id"));
}

// Descriptions held by a Blueprint variable keep their callback objects through a
// collection between the creator and executeHttpRequests; while a transfer runs its
// object is in the root set, and once it has ended only the variable holds it: dropping
// the descriptions frees the objects.
TEST_F(BlueprintGraphTest, DescriptionsInABlueprintVariableKeepTheirCallbackObjects)
{
	FCallerBlueprint& Blueprint = CallerBlueprint();
	UObject* Caller = NewObject<UObject>(nullptr, Blueprint.Class);
	// The chain under test starts here: the root set holds the caller, its Requests variable holds
	// the descriptions, and AddStructReferencedObjects reports their callback objects to the
	// collector.
	Caller->AddToRoot();
	Caller->ProcessEvent(Blueprint.MakeRequests, nullptr);
	const TArray<FhttpRequest>& Requests = Member<TArray<FhttpRequest>>(Caller, Blueprint.Requests);
	ASSERT_EQ(Requests.Num(), 2);
	// Weak pointers do not keep their objects alive, so IsValid() after a collection tells whether
	// something else still refers to them.
	const FWeakObjectPtr Objects[] = {Requests[0].requestObject, Requests[1].requestObject};

	CollectGarbage();
	for (const FWeakObjectPtr& Object : Objects)
	{
		EXPECT_TRUE(Object.IsValid());
		// Not being rooted proves that the reference from the Blueprint variable alone carried the
		// object through the collection.
		EXPECT_FALSE(Object.Get()->IsRooted());
	}
	EXPECT_EQ(Requests[0].requestObject, Objects[0].Get()) << "the reference survives the collection";

	Caller->ProcessEvent(Blueprint.ExecuteRequests, nullptr);
	EXPECT_EQ(Member<UWebCommunicationBPLibrary*>(Caller, Blueprint.ExecutedTarget), UWebCommunicationBPLibrary::getWebCommunicationTarget());
	for (const FWeakObjectPtr& Object : Objects)
	{
		// Nothing is pumped between the execution and this check, because a completion handled in
		// between would release the root again.
		EXPECT_TRUE(Object.Get()->IsRooted());
	}
	// Reads the transfer counts rather than the root flag. Get() can be dereferenced without a
	// check because the Requests variable still holds both objects; this lambda must not be called
	// after ForgetRequests.
	const auto Running = [&Objects] {
		return static_cast<UWebCommunicationRequestCompleteObject*>(Objects[0].Get())->GetActiveTransferCount() > 0
			|| static_cast<UWebCommunicationRequestCompleteObject*>(Objects[1].Get())->GetActiveTransferCount() > 0;
	};
	ASSERT_TRUE(PumpUntil([&] { return !Running(); }));
	// Runs whatever the completions queued for the game thread, so that no pending event is left
	// over when the collections below decide what is still referenced.
	ASSERT_TRUE(DrainGameThread());
	CollectGarbage();
	for (const FWeakObjectPtr& Object : Objects)
	{
		// An assertion rather than an expectation, since the next line dereferences the object.
		ASSERT_TRUE(Object.IsValid());
		EXPECT_FALSE(Object.Get()->IsRooted());
	}

	// Requests is a reference to the caller's variable, so it is empty from here on; only the weak
	// pointers can still be asked about the objects.
	Caller->ProcessEvent(Blueprint.ForgetRequests, nullptr);
	CollectGarbage();
	for (const FWeakObjectPtr& Object : Objects)
	{
		EXPECT_FALSE(Object.IsValid());
	}
	Caller->RemoveFromRoot();
}

// A graph creates a GET, executes it and binds its own handler to the completion event
// of the target that executeHttpRequests returned; the answer from the server reaches
// the handler's variables.
TEST_F(BlueprintGraphTest, GraphExecutesARequestAndItsBoundHandlerReceivesTheAnswer)
{
	FLoopbackHttpServer Server;
	Server.SetPage("/page", 200, "first line\r\nsecond line\r\n", {{"X-Answer", "42"}});
	FCallerBlueprint& Blueprint = CallerBlueprint();
	UObject* Caller = NewObject<UObject>(nullptr, Blueprint.Class);
	Caller->AddToRoot();
	// The graph binds the handler itself here, so FBoundCaller is not used and the test has to
	// unbind and unroot by hand at its end.
	UWebCommunicationBPLibrary* Target = UWebCommunicationBPLibrary::getWebCommunicationTarget();

	FParmsBlock Parms(Blueprint.FetchPage);
	const FString PageUrl = FString::FromUtf8(Server.Url("/page"));
	// Index 0 is Url, the only parameter of FetchPage.
	Parms.SetParam(0, &PageUrl);
	Caller->ProcessEvent(Blueprint.FetchPage, Parms.GetData());
	EXPECT_FALSE(FFrame::TakeScriptException());
	// The graph bound to the target returned by executeHttpRequests; finding the binding on Target
	// shows that both are the same object.
	EXPECT_TRUE(Target->onhttpRequestCompleteDelegate.Contains(Caller, FName(TEXT("OnComplete"))));
	EXPECT_EQ(Member<FString>(Caller, Blueprint.RequestId), TEXT("bp-fetch"));

	const std::vector<FProperty*>& Got = Blueprint.Complete.Members;
	// The request id is the last of the five variables the handler assigns, so once it matches,
	// the other four already hold this event's values.
	ASSERT_TRUE(PumpUntil([&] { return Member<FString>(Caller, Got[4]) == TEXT("bp-fetch"); }));
	// The lines come without their CRLF, and the final CRLF adds no empty third line. The byte
	// data checked below keeps the body unchanged: 10 + 2 + 11 + 2 = 25 bytes.
	EXPECT_EQ(Lines(Member<TArray<FString>>(Caller, Got[0])), (std::vector<std::string>{"first line", "second line"}));
	EXPECT_NE(Member<TArray<FString>>(Caller, Got[1]).Find(TEXT("X-Answer: 42")), INDEX_NONE);
	EXPECT_EQ(Member<int32>(Caller, Got[2]), 200);
	EXPECT_EQ(BytesOf(Member<TArray<uint8>>(Caller, Got[3])), "first line\r\nsecond line\r\n");

	const std::vector<FRecordedRequest> Received = Server.GetRequests();
	ASSERT_EQ(Received.size(), 1u);
	EXPECT_EQ(Received[0].Method, "GET");
	// rfind with position 0 can match only at the start, so a result of 0 means the header begins
	// with this text.
	EXPECT_EQ(Received[0].Header("User-Agent").rfind("UE4 Mozilla/5.0", 0), 0u);

	Target->onhttpRequestCompleteDelegate.RemoveAll(Caller);
	Caller->RemoveFromRoot();
}

// A description executed twice (or two copies of it) shares one callback object: it
// stays in the root set until the last of its transfers has ended.
TEST(CallbackObjectTest, TransferRootsAreCounted)
{
	TArray<FhttpRequest> Requests;
	FString Id;
	UWebCommunicationBPLibrary::CreateHttpRequestGET({}, TEXT("http://a"), {}, TEXT("twice"), Requests, Id);
	UWebCommunicationRequestCompleteObject* Object = Requests[0].requestObject;
	const FWeakObjectPtr Weak(Object);
	// With the description gone, only the root set can keep the object alive through the
	// collections below.
	Requests.Empty();

	// No request is sent; the counter is driven directly. It goes 0, 1 (rooted), 2, then 1 after
	// the first release, which leaves the object in the root set.
	Object->AddTransferRoot();
	Object->AddTransferRoot();
	Object->ReleaseTransferRoot();
	CollectGarbage();
	ASSERT_TRUE(Weak.IsValid());
	EXPECT_TRUE(Object->IsRooted());
	EXPECT_EQ(Object->GetActiveTransferCount(), 1);

	Object->ReleaseTransferRoot();
	EXPECT_FALSE(Object->IsRooted());
	// A release without a transfer changes nothing.
	Object->ReleaseTransferRoot();
	// The count stops at 0 instead of going to -1. From -1, the next AddTransferRoot would not see
	// 0 and would leave a running transfer's object unrooted.
	EXPECT_EQ(Object->GetActiveTransferCount(), 0);
	CollectGarbage();
	// Object dangles after this collection, so only the weak pointer is asked.
	EXPECT_FALSE(Weak.IsValid());
}
