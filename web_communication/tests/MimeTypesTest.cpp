// The built-in extension-to-MIME-type table and its lookup.
#include "Misc/SecureHash.h"
#include "WebComTestSupport.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

// Checks the MIME table from two sides. The first test sends chosen extensions through the lookup
// and compares each answer, covering case folding, duplicate keys and the fallback. The second
// bypasses the lookup and reads the map itself, reducing every pair to counts and one digest, so a
// changed entry that the samples miss still shows.
TEST(MimeTypesTest, LookupIgnoresCaseOfTheExtension)
{
	const UWebCommunicationBPLibrary* Target = UWebCommunicationBPLibrary::getWebCommunicationTarget();
	// An answer of application/octet-stream doesn't tell whether the key is in the table, since
	// unknown and empty extensions get it too.
	const std::pair<const TCHAR*, const TCHAR*> Cases[] = {
		{TEXT("pdf"), TEXT("application/pdf")}, {TEXT("PDF"), TEXT("application/pdf")}, {TEXT("pDf"), TEXT("application/pdf")},
		// Keys added twice: the later pair stands.
		{TEXT("smi"), TEXT("#chemical/x-daylight-smiles")}, {TEXT("cpt"), TEXT("image/x-corelphotopaint")},
		{TEXT("wrl"), TEXT("x-world/x-vrml")}, {TEXT("vrml"), TEXT("x-world/x-vrml")}, {TEXT("spl"), TEXT("application/x-futuresplash")},
		{TEXT("xlsx"), TEXT("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")},
		{TEXT("xltx"), TEXT("application/vnd.openxmlformats-officedocument.spreadsheetml.template")},
		{TEXT("mif"), TEXT("#chemical/x-mif")}, {TEXT("csh"), TEXT("text/x-csh")}, {TEXT("ra"), TEXT("audio/x-realaudio")},
		// Unknown, empty, and the double extension that a file name never yields.
		{TEXT(""), TEXT("application/octet-stream")}, {TEXT("nope"), TEXT("application/octet-stream")},
		{TEXT("Z"), TEXT("application/octet-stream")}, {TEXT("bin"), TEXT("application/octet-stream")},
		{TEXT("pcf.z"), TEXT("application/x-font")},
		// Odd keys, and values that keep their case.
		{TEXT("~"), TEXT("application/x-trash")}, {TEXT("%"), TEXT("application/x-trash")}, {TEXT("323"), TEXT("text/h323")},
		{TEXT("7Z"), TEXT("application/x-7z-compressed")}, {TEXT("C++"), TEXT("text/x-c++src")}, {TEXT("h"), TEXT("text/x-chdr")},
		{TEXT("ts"), TEXT("video/MP2T")}, {TEXT("m3u8"), TEXT("application/x-mpegURL")}, {TEXT("b"), TEXT("chemical/x-molconn-Z")},
		{TEXT("xlsm"), TEXT("application/vnd.ms-excel.sheet.macroEnabled.12")}, {TEXT("php"), TEXT("#application/x-httpd-php")},
	};
	for (const auto& [Extension, MimeType] : Cases)
	{
		const FString Found = Target->LookupMimeType(Extension);
		// FString's == ignores case, so an altered "video/mp2t" would pass for "video/MP2T"
		// without the explicit case-sensitive compare.
		EXPECT_TRUE(Found.Equals(MimeType, ESearchCase::CaseSensitive)) << FString(Extension).ToUtf8() << " -> " << Found.ToUtf8();
	}
}

// The whole table against its published list: every "extension=type" line, sorted,
// hashed. The digest was taken from the list itself, not from this code.
TEST(MimeTypesTest, TableMatchesThePublishedListExactly)
{
	const TMap<FString, FString>& Table = UWebCommunicationBPLibrary::getWebCommunicationTarget()->MimeTypes;
	std::vector<std::string> Lines;
	std::set<std::string> Types;
	int32 HashValues = 0;
	for (const TPair<FString, FString>& Pair : Table)
	{
		Lines.push_back(Pair.Key.ToUtf8() + "=" + Pair.Value.ToUtf8() + "\n");
		Types.insert(Pair.Value.ToUtf8());
		HashValues += Pair.Value.StartsWith(TEXT("#")) ? 1 : 0;
	}
	// The counts narrow down a failure, where the digest only says that something differs. 491
	// keys over 364 distinct types means that many extensions share a type.
	EXPECT_EQ(Lines.size(), 491u);
	EXPECT_EQ(Types.size(), 364u);
	EXPECT_EQ(HashValues, 11);

	// Sorting makes the digest independent of the map's iteration order. Whole lines are compared
	// bytewise, so "c++=" comes before "c=" because '+' is below '='.
	std::sort(Lines.begin(), Lines.end());
	std::string All;
	for (const std::string& Line : Lines)
	{
		All += Line;
	}
	FMD5 Md5;
	Md5.Update(reinterpret_cast<const uint8*>(All.data()), All.size());
	uint8 Digest[16];
	Md5.Final(Digest);
	std::string Hex;
	for (const uint8 Byte : Digest)
	{
		static const char Digits[] = "0123456789abcdef";
		// High half first, in lowercase as in the expected text: byte 0x1d gives "1", then "d".
		Hex += Digits[Byte >> 4];
		Hex += Digits[Byte & 15];
	}
	EXPECT_EQ(Hex, "1df303350eec360cd63c262591c3649b");
}
