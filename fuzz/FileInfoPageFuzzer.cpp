// The direct-download service's file-information page on any text, and the decimal
// reading under it, which must read a number exactly as the C library's wcstoll does.
#include "FuzzTarget.h"

#include "DecimalText.h"
#include "FileInfoPage.h"

#include <cerrno>
#include <cwchar>

namespace
{
	// ReadLeadingInt64 against the C library on the same text; texts with a zero
	// character are left out, since the C library stops reading there.
	void CheckAgainstWcstoll(const FString& Text)
	{
		std::wstring Wide;
		for (const TCHAR Unit : Text.View())
		{
			if (Unit == 0)
			{
				return;
			}
			Wide += wchar_t(Unit);
		}
		wchar_t* End = nullptr;
		errno = 0;
		const long long Expected = std::wcstoll(Wide.c_str(), &End, 10);
		const std::optional<int64> Read = ReadLeadingInt64(Text);
		FUZZ_CHECK(Read.has_value() == (End != Wide.c_str()));
		FUZZ_CHECK(!Read || *Read == Expected);
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const FString Page = FuzzText::FromTaggedBytes(std::string_view(reinterpret_cast<const char*>(Data), Size));
	if (const std::optional<FFileInfoPageItems> Items = ParseFileInfoPage(Page))
	{
		FUZZ_CHECK(!Items->fileName.Contains(TEXT("\""), ESearchCase::CaseSensitive));
	}
	CheckAgainstWcstoll(Page);
	(void)int64ToString(ReadLeadingInt64(Page).value_or(0));
	return 0;
}

std::vector<std::string> FuzzSeeds()
{
	// A page as the service writes it: the item list after "itemJson:", the name second,
	// the size 28th.
	std::string Items = "[\"id\",\"holiday \\\"photos\\\".zip\"";
	for (int Item = 2; Item < 27; ++Item)
	{
		Items += Item % 3 ? ",\"x\"" : ",null";
	}
	const std::string Page = "<html><script>var itemJson: " + Items + ",\"1234567890123\"]</script></html>";
	return {
		FuzzText::TagAsUtf8(Page),
		FuzzText::TagAsCodeUnits(FString::FromUtf8(Page)),
		FuzzText::TagAsUtf8("ITEMJSON:" + Items + ",\" -9223372036854775809\"]"),
		FuzzText::TagAsUtf8("itemJson:[,,,,\"\"]"),
		FuzzText::TagAsUtf8("  +00042xyz"),
		FuzzText::TagAsUtf8("\xE3\x80\x80-7"),
	};
}
