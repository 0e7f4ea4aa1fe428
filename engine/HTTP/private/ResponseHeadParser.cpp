/*
 * Builds one response head at a time from header lines fed in order. A status line resets the
 * state, header lines then fill the list, and an empty line closes the head. The code and headers
 * stay readable until the next status line, which is when the caller can ask whether another
 * response follows.
 */
#include "ResponseHeadParser.h"

namespace
{
	bool IsBlank(char C)
	{
		return C == ' ' || C == '\t';
	}

	std::string_view Trim(std::string_view Text)
	{
		while (!Text.empty() && (IsBlank(Text.front()) || Text.front() == '\r' || Text.front() == '\n'))
		{
			Text.remove_prefix(1);
		}
		while (!Text.empty() && (IsBlank(Text.back()) || Text.back() == '\r' || Text.back() == '\n'))
		{
			Text.remove_suffix(1);
		}
		return Text;
	}

	// "HTTP/1.1 404 Not Found" gives 404; anything unreadable gives 0.
	long ParseStatusCode(std::string_view StatusLine)
	{
		const size_t Blank = StatusLine.find(' ');
		long Code = 0;
		// Reads at most three digits: in "HTTP/1.1 404" the blank is at 8, so indexes 9 to 11 are
		// used. Without a blank the loop never runs and the result is 0.
		for (size_t Index = Blank + 1; Blank != std::string_view::npos && Index < StatusLine.size() && Index < Blank + 4; ++Index)
		{
			if (StatusLine[Index] < '0' || StatusLine[Index] > '9')
			{
				return 0;
			}
			Code = Code * 10 + (StatusLine[Index] - '0');
		}
		return Code;
	}
}

bool FResponseHeadParser::ParseLine(std::string_view Line)
{
	if (Line.starts_with("HTTP/"))
	{
		StatusCode = ParseStatusCode(Line);
		Headers.clear();
		bComplete = false;
		return false;
	}
	if (Trim(Line).empty())
	{
		// A head whose status code could not be read is never complete, even at its empty line.
		bComplete = StatusCode != 0;
		return bComplete;
	}
	// Line has a visible character here, so front is valid. With no header to continue, an
	// indented line is parsed as an ordinary one.
	if (IsBlank(Line.front()) && !Headers.empty())
	{
		// An obsolete folded line continues the previous value.
		Headers.back().second += ' ';
		Headers.back().second += Trim(Line);
		return false;
	}
	const size_t Colon = Line.find(':');
	if (Colon == std::string_view::npos || Colon == 0)
	{
		return false;
	}
	const std::string_view Name = Line.substr(0, Colon);
	const std::string_view Value = Trim(Line.substr(Colon + 1));
	// Only the first spelling of a repeated name is kept; later values are appended to its entry.
	for (auto& [KnownName, KnownValue] : Headers)
	{
		if (HttpHeaderText::EqualsIgnoreCase(KnownName, Name))
		{
			KnownValue += ", ";
			KnownValue += Value;
			return false;
		}
	}
	Headers.emplace_back(std::string(Name), std::string(Value));
	return false;
}

bool FResponseHeadParser::AnnouncesAnotherResponse() const
{
	const bool bInterim = StatusCode >= 100 && StatusCode < 200;
	const std::string* Location = HttpHeaderText::Find(Headers, "Location");
	const bool bRedirect = StatusCode >= 300 && StatusCode < 400 && Location && !Location->empty();
	return bInterim || bRedirect;
}
