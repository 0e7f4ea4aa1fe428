#pragma once

#include "CoreMinimal.h"

// Reading the pages of the two file-hosting services for the link to the file. Each
// works on one line of the page; a missing marker leaves the pieces found so far, so a
// page without what is looked for gives an empty link (share page) or a link ending in
// "confirm=" (direct-download service).

// The share page's link: the href of the anchor whose id is "download-url", without
// its double quotes.
FString ShareLinkOfSharePage(const FString& PageLine);

// The direct-download service's link: Url + "&confirm=" + the token that follows
// ";confirm=" on the page, up to the next "&".
FString ConfirmedLinkOfDirectDownloadPage(const FString& PageLine, const FString& Url);

// The size the direct-download service shows after the file's name, such as "(1,5M)"
// or "(2G)", in bytes; a size without "M" counts in gigabytes. 0 when the text gives no
// finite size within the 64-bit range.
int64 SizeHintOfDirectDownloadPage(const FString& PageLine);

// Whether a link found in a page may be followed: over http or https only.
bool IsFollowableLink(const FString& Link);
