// The communication target and the small utility nodes.
#include "WebComTestSupport.h"
#include "WebCommunicationRequestCompleteObject.h"

namespace
{
	using UWebLibrary = UWebCommunicationBPLibrary;

	// Calls the node by its function name and reads the result from its return property, so a
	// renamed function or property fails here as well as a wrong target.
	UWebLibrary* TargetThroughTheNode()
	{
		return FNodeCall(WebFunction(TEXT("getWebCommunicationTarget"))).Run().Get<UWebLibrary*>(TEXT("ReturnValue"));
	}
}

TEST(TargetTest, ClassDefaultObjectIsTheTargetUnlessContentConstructsMore)
{
	UWebLibrary* Defaults = WebLibraryDefaults();
	// The later lines read through this pointer, so a null ends the test here instead of crashing
	// it.
	ASSERT_NE(Defaults, nullptr);
	EXPECT_EQ(TargetThroughTheNode(), Defaults);
	EXPECT_EQ(Defaults->MimeTypes.Num(), 491);

	// A constructed instance becomes the target, with its own table.
	UWebLibrary* Instance = NewObject<UWebLibrary>();
	// Constructing the instance is enough to make it the target; no other call is made in between.
	// Only a raw local pointer refers to it, so the collection below is free to destroy it.
	EXPECT_EQ(TargetThroughTheNode(), Instance);
	EXPECT_EQ(Instance->MimeTypes.Num(), 491);
	EXPECT_EQ(FNodeCall(WebFunction(TEXT("executeHttpRequests"))).Run().Get<UWebLibrary*>(TEXT("WebCommunicationTarget")), Instance);

	TArray<FhttpRequest> Requests;
	FString Id;
	UWebLibrary::CreateHttpRequestGET({}, TEXT("http://a"), {}, TEXT("t"), Requests, Id);
	UWebCommunicationRequestCompleteObject* Object = Requests[0].requestObject;
	// The callback object is rooted so that it outlives the collection that destroys its target.
	// Without this, reading Object->target afterwards would touch a destroyed object.
	Object->AddToRoot();
	EXPECT_EQ(Object->target.Get(), Instance);

	// Destroyed, it is never reached again: the target falls back to the class
	// default object, and requests made on it see their target gone.
	CollectGarbage();
	EXPECT_EQ(TargetThroughTheNode(), Defaults);
	EXPECT_EQ(Object->target.Get(), nullptr);
	// A null result alone could also mean that the target was never set. Stale proves that it was
	// set and that its object has since been destroyed.
	EXPECT_TRUE(Object->target.IsStale());
	Object->RemoveFromRoot();

	// The fallback must be usable, not just returned: a header added now has to land in the
	// default object's map. It is removed again because that object outlives this test.
	UWebLibrary::addPersistentHTTPRequestHeader(TEXT("X-After"), TEXT("1"));
	EXPECT_EQ(Defaults->PersistentHeaders.FindRef(TEXT("X-After")), TEXT("1"));
	UWebLibrary::removePersistentHTTPRequestHeader(TEXT("X-After"));
}

TEST(TargetTest, PersistentHeadersCompareNamesWithoutCase)
{
	UWebLibrary* Target = UWebLibrary::getWebCommunicationTarget();
	const auto Add = [](const FString& Id, const FString& Value)
	{
		FNodeCall(WebFunction(TEXT("addPersistentHTTPRequestHeader"))).Set(TEXT("id"), Id).Set(TEXT("value"), Value).Run();
	};
	const auto Remove = [](const FString& Id) { FNodeCall(WebFunction(TEXT("removePersistentHTTPRequestHeader"))).Set(TEXT("id"), Id).Run(); };
	// The target is shared with the other tests, so the counts are taken relative to what it
	// already holds.
	const int32 Before = Target->PersistentHeaders.Num();

	Add(TEXT("Accept"), TEXT("text/html"));
	Add(TEXT("accept"), TEXT("application/json"));
	ASSERT_EQ(Target->PersistentHeaders.Num(), Before + 1);
	for (const TPair<FString, FString>& Pair : Target->PersistentHeaders)
	{
		// FString's == ignores case, so this finds the entry under either spelling. Which spelling
		// is stored shows only in the case-sensitive comparison below.
		if (Pair.Key == TEXT("Accept"))
		{
			EXPECT_TRUE(Pair.Key.Equals(TEXT("accept"), ESearchCase::CaseSensitive)) << "the later spelling replaces the earlier";
			EXPECT_EQ(Pair.Value, TEXT("application/json"));
		}
	}

	// Empty names or values change nothing.
	Add(FString(), TEXT("v"));
	Add(TEXT("X-Empty"), FString());
	Remove(FString());
	Remove(TEXT("X-Unknown"));
	EXPECT_EQ(Target->PersistentHeaders.Num(), Before + 1);

	Remove(TEXT("ACCEPT"));
	EXPECT_EQ(Target->PersistentHeaders.Num(), Before);
}

TEST(TargetTest, CancelRecordsAnyIdAndTheCompleteMemberForgetsIt)
{
	UWebLibrary* Target = UWebLibrary::getWebCommunicationTarget();
	// The empty id is recorded like any other, although no request with either id is running.
	for (const TCHAR* Id : {TEXT(""), TEXT("req-1")})
	{
		FNodeCall(WebFunction(TEXT("cancelRequest")), Target).Set(TEXT("requestID"), FString(Id)).Run();
		ASSERT_TRUE(Target->CancelledRequestIds.Contains(Id));
		// Each id is stored as its own value. For the empty id FindRef would return the same text
		// when nothing is stored, so the Contains check has to come first.
		EXPECT_EQ(Target->CancelledRequestIds.FindRef(Id), Id);
	}

	// The member named like the complete signature removes the id; the other three do nothing.
	FNodeCall(WebFunction(TEXT("httpRequestCompleteDelegate")), Target).Set(TEXT("requestID"), FString(TEXT("REQ-1"))).Run();
	// Recorded as req-1 and removed as REQ-1: the lookup of ids ignores case.
	EXPECT_FALSE(Target->CancelledRequestIds.Contains(TEXT("req-1")));
	for (const TCHAR* Member : {TEXT("httpRequestCompleteGoogleInfoDelegate"), TEXT("httpFileDownloadDelegate"), TEXT("httpFileUploadDelegate")})
	{
		// These three are called with the id that is still recorded, so a member that did remove
		// ids would fail the check after the loop.
		FNodeCall(WebFunction(Member), Target).Set(TEXT("requestID"), FString(TEXT(""))).Run();
	}
	EXPECT_TRUE(Target->CancelledRequestIds.Contains(TEXT("")));
	Target->CancelledRequestIds.Remove(TEXT(""));
}

TEST(UtilityNodesTest, ByteAndMegabyteConversions)
{
	// A float holds 24 significant bits. 16777217 is 2^24 + 1 and rounds to 16777216, which gives
	// exactly 16; MAX_int32 rounds up to 2^31, which gives 2048. The expected values can therefore
	// be compared for equality.
	const std::pair<int32, float> ToMegabytes[] = {{1048576, 1.0f}, {-524288, -0.5f}, {0, 0.0f}, {1, 9.5367431640625e-07f},
		{16777217, 16.0f}, {MAX_int32, 2048.0f}};
	for (const auto& [Bytes, Megabytes] : ToMegabytes)
	{
		EXPECT_EQ(FNodeCall(WebFunction(TEXT("byteToMegabyte"))).Set(TEXT("byte"), Bytes).Run().Get<float>(TEXT("ReturnValue")), Megabytes) << Bytes;
	}
	// Exact from -2048 to 2047; beyond, the product wraps to 32 bits.
	const std::pair<int32, int32> ToBytes[] = {{2047, 2146435072}, {-2048, MIN_int32}, {1, 1048576}, {0, 0}, {2048, MIN_int32},
		{-2049, 2146435072}, {4096, 0}, {MAX_int32, -1048576}, {MIN_int32, 0}};
	// One megabyte is 2^20 bytes, so 2048 gives 2^31, which wraps to MIN_int32, and 4096 gives
	// 2^32, which wraps to 0. For -2049 the product is -2^31 - 2^20; adding 2^32 brings it back to
	// 2146435072.
	for (const auto& [Megabytes, Bytes] : ToBytes)
	{
		EXPECT_EQ(FNodeCall(WebFunction(TEXT("megabyteToByte"))).Set(TEXT("mb"), Megabytes).Run().Get<int32>(TEXT("ReturnValue")), Bytes) << Megabytes;
	}
}

TEST(UtilityNodesTest, UrlEncodeKeepsUnreservedCharactersAndEncodesUtf8Bytes)
{
	const std::pair<const TCHAR*, const TCHAR*> Cases[] = {
		{TEXT("a b"), TEXT("a%20b")}, {TEXT("x&y=z"), TEXT("x%26y%3Dz")}, {TEXT("AZaz09-_.~"), TEXT("AZaz09-_.~")},
		{TEXT("\u00e9"), TEXT("%C3%A9")}, {TEXT("\u20ac/"), TEXT("%E2%82%AC%2F")}, {TEXT(""), TEXT("")}};
	for (const auto& [Text, Encoded] : Cases)
	{
		// Both nodes must agree on every case, including the empty text.
		for (const TCHAR* Node : {TEXT("urlEncode"), TEXT("urlEncodePure")})
		{
			const FString Result = FNodeCall(WebFunction(Node)).Set(TEXT("urlParameter"), FString(Text)).Run().Get<FString>(TEXT("ReturnValue"));
			// The == of FString would accept %c3%a9 for %C3%A9, so the case of the hexadecimal
			// digits is checked explicitly.
			EXPECT_TRUE(Result.Equals(Encoded, ESearchCase::CaseSensitive)) << Result.ToUtf8();
		}
	}
}
