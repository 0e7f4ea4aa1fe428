// A large body's text lines, decoded on several threads, against the plain split of the
// same bytes on one.
#include "BodyTextLines.h"
#include "WebComTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace
{
	// Large enough to be split into parts of a mebibyte that are decoded on several threads.
	constexpr size_t BodyBytes = size_t(9) << 20;
	constexpr size_t PartBytes = size_t(1) << 20;

	// The pieces between CR LF pairs, empty ones dropped, each decoded on its own.
	TArray<FString> PlainSplit(const std::string& Body)
	{
		TArray<FString> Lines;
		size_t Start = 0;
		for (size_t Index = 0; Index + 1 < Body.size(); ++Index)
		{
			if (Body[Index] == '\r' && Body[Index + 1] == '\n')
			{
				if (Index > Start)
				{
					Lines.Add(FString::FromUtf8(std::string_view(Body).substr(Start, Index - Start)));
				}
				Start = Index + 2;
				++Index;
			}
		}
		if (Body.size() > Start)
		{
			Lines.Add(FString::FromUtf8(std::string_view(Body).substr(Start)));
		}
		return Lines;
	}

	// Short pieces of every kind the split and the decoder tell apart, in random order:
	// line breaks, bare CR and LF, runs of empty lines, multi-byte sequences whole and cut
	// off, bytes that start no sequence.
	std::string MixedText(size_t Bytes, uint32 Seed)
	{
		static const char* const Tokens[] = {"ab", "line of plain text", "\r\n", "\r\n\r\n\r\n", "\r", "\n", "\r\r\n", "\xc3\xa9",
			"\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xe2\x82", "\xff", "\x80\x80", "\xc0\xaf", "\xed\xa0\x80", "\r\n\xc3"};
		std::mt19937 Generator(Seed);
		std::uniform_int_distribution<size_t> Pick(0, std::size(Tokens) - 1);
		std::string Text;
		Text.reserve(Bytes + 32);
		while (Text.size() < Bytes)
		{
			Text += Tokens[Pick(Generator)];
		}
		Text.resize(Bytes);
		return Text;
	}

	// Writes Bytes over Body at Offset.
	void Put(std::string& Body, size_t Offset, std::string_view Bytes)
	{
		Body.replace(Offset, Bytes.size(), Bytes);
	}
}

TEST(BodyTextLinesTest, LargeBodySplitsAsThePlainSplitDoes)
{
	std::string Mixed = MixedText(BodyBytes, 7);
	// Where the parts meet: a CR LF pair across the meeting point and on either side of it,
	// a bare CR at the end of a part, a multi-byte sequence across it.
	Put(Mixed, 1 * PartBytes - 1, "\r\n");
	Put(Mixed, 2 * PartBytes, "x\r\n");
	Put(Mixed, 3 * PartBytes - 2, "\r\n");
	Put(Mixed, 4 * PartBytes - 1, "\rz");
	Put(Mixed, 5 * PartBytes - 1, "\xe2\x82\xac");
	// A line longer than two parts (so one part holds no line break at all), right before
	// the body's end.
	std::string LongLine = MixedText(size_t(5) << 19, 8);
	for (char& Byte : LongLine)
	{
		Byte = Byte == '\r' ? 'r' : Byte;
	}
	Put(Mixed, 6 * PartBytes + 3, LongLine);

	const struct
	{
		const char* Name;
		std::string Body;
	} Cases[] = {
		{"mixed", Mixed},
		{"mixed ending in CR LF", Mixed + "\r\n"},
		{"mixed ending in a bare CR", Mixed + "\r"},
		{"one line", std::string(BodyBytes, 'a')},
		{"only line breaks", [] {
			std::string Breaks;
			for (size_t Index = 0; Index < BodyBytes / 2; ++Index)
			{
				Breaks += "\r\n";
			}
			return Breaks;
		}()},
		{"every byte", [] {
			std::string Bytes(BodyBytes, '\0');
			std::mt19937 Generator(9);
			for (char& Byte : Bytes)
			{
				Byte = char(Generator());
			}
			return Bytes;
		}()},
	};
	for (const auto& Case : Cases)
	{
		const TArray<FString> Expected = PlainSplit(Case.Body);
		const TArray<FString> Lines = TextLinesOf(ArrayOf(Case.Body));
		ASSERT_EQ(Lines.Num(), Expected.Num()) << Case.Name;
		EXPECT_EQ(Lines.Max(), Lines.Num()) << Case.Name << ": the list is allocated once, exactly";
		for (int32 Index = 0; Index < Lines.Num(); ++Index)
		{
			ASSERT_EQ(Lines[Index], Expected[Index]) << Case.Name << ", line " << Index;
		}
	}
}
