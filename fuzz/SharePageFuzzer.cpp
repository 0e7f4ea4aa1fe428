// The pages of both file-hosting services on any text: the share page's download
// anchor, the direct-download service's confirmation link and its size hint.
#include "FuzzTarget.h"

#include "SharePage.h"

// Checks promises that must hold for whatever text a page contains, then discards results that
// carry no promise, so those calls only have to return.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	// The first byte is used up as the encoding tag, so every seed below starts with one.
	const FString Page = FuzzText::FromTaggedBytes(std::string_view(reinterpret_cast<const char*>(Data), Size));
	const FString Url(TEXT("https://127.0.0.1/uc?export=download&id=abc"));

	const FString Confirmed = ConfirmedLinkOfDirectDownloadPage(Page, Url);
	// Holds even for a page with no token: the page may supply what follows "&confirm=", but it
	// never replaces the address in front.
	FUZZ_CHECK(Confirmed.StartsWith(Url + TEXT("&confirm="), ESearchCase::CaseSensitive));
	(void)SizeHintOfDirectDownloadPage(Page);

	const FString Link = ShareLinkOfSharePage(Page);
	// A quote here would mean the href value was read past its closing quote. An empty link
	// passes.
	FUZZ_CHECK(!Link.Contains(TEXT("\""), ESearchCase::CaseSensitive));
	(void)IsFollowableLink(Link);
	return 0;
}

std::vector<std::string> FuzzSeeds()
{
	return {
		FuzzText::TagAsUtf8("<a id=\"download-url\" class=\"btn\" href=\"https://cdn.example/file.zip\">Download</a>"),
		FuzzText::TagAsUtf8("<a href=\"/uc?export=download&amp;confirm=AbC1&amp;id=abc\">x</a> holiday.zip (1,5M)"),
		FuzzText::TagAsUtf8("uc-name-size\">a.bin</a> (2G)</span> ;confirm=Zz9&"),
		FuzzText::TagAsUtf8("(nanM) ;confirm="),
		FuzzText::TagAsCodeUnits(FString(TEXT("id=\"download-url\" href=\"ftp://host/x\""))),
	};
}
