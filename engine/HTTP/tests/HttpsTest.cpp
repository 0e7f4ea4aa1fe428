// Certificates are checked: a server signed by an authority the client does not trust is refused.
#include "HttpTestSupport.h"

#include "Testing/LoopbackHttpsServer.h"

using FHttpsTest = FHttpTest;

// The order matters: the refusal has to come first, while no authority file is set. TearDown
// clears the file again for later tests.
TEST_F(FHttpsTest, TrustedAuthorityConnectsAndTheSystemStoreAloneRefuses)
{
	FLoopbackHttpsServer Secure;
	ASSERT_TRUE(Secure.IsRunning());
	Secure.SetPage("/secure", 200, "over TLS");

	TSharedRef<IHttpRequest> Untrusted = FHttpModule::Get().CreateRequest();
	Untrusted->SetURL(Text(Secure.Url("/secure")));
	const std::shared_ptr<FRequestWatch> Refused = Run(*Untrusted);
	EXPECT_FALSE(Refused->bConnected);
	// A failed handshake still runs the completion handler, with a null response.
	EXPECT_FALSE(Refused->Response);

	// The authority file is the only thing that differs between the two requests, so it alone
	// explains the different outcome.
	FHttpModule::Get().SetCaCertificateFile(Text(Secure.GetCaCertificateFile()));
	TSharedRef<IHttpRequest> Trusted = FHttpModule::Get().CreateRequest();
	Trusted->SetURL(Text(Secure.Url("/secure")));
	const std::shared_ptr<FRequestWatch> Accepted = Run(*Trusted);
	ASSERT_TRUE(Accepted->bConnected) << Utf8(Trusted->GetFailureReason());
	EXPECT_EQ(Accepted->Response->GetResponseCode(), 200);
	EXPECT_EQ(Utf8(Accepted->Response->GetContentAsString()), "over TLS");
}
