#pragma once

#include "HttpHeaderList.h"

#include <string_view>

// Reads the response heads of one transfer from the header lines curl hands over. Each
// status line starts a new head, so interim (1xx) answers and redirect hops leave
// nothing behind in the head that follows them.
class FResponseHeadParser
{
public:
	// One line as received, line end included. True when it was the empty line that ends a head.
	bool ParseLine(std::string_view Line);

	long GetStatusCode() const { return StatusCode; }
	// In the order names first appeared; the values of a repeated name joined with ", ".
	const FHttpHeaderList& GetHeaders() const { return Headers; }
	bool IsComplete() const { return bComplete; }
	// True for a head after which the same transfer brings another response: an interim
	// answer, or a redirect that is followed.
	bool AnnouncesAnotherResponse() const;

private:
	long StatusCode = 0;
	FHttpHeaderList Headers;
	bool bComplete = false;
};
