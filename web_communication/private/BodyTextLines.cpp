#include "BodyTextLines.h"

#include "Async/ParallelFor.h"
#include "HAL/UnrealMemory.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

// The bytes are split before they are decoded, which gives the lines of the decoded body
// (neither CR nor LF is ever part of a multi-byte sequence, and the decoder restarts at
// each of them) without a copy of the whole body as text. For the same reason a large body
// splits into parts that each begin just after a CR LF pair, and the parts' lines are
// decoded independently, each into its own slots of the one list of lines: decoding
// gigabytes writes twice as many bytes of fresh memory, which one thread fills at a
// fraction of what several do.
namespace
{
	// Smaller bodies are split on the calling thread: starting threads would cost more than
	// they save.
	constexpr size_t ParallelFromBytes = size_t(4) << 20;
	// The size of the parts of a large body: small enough that threads finishing early find
	// more to take.
	constexpr size_t PartBytes = size_t(1) << 20;

	// Calls OnPiece(Start, End) for every piece between CR LF pairs, in order, empty ones included.
	template <typename FunctionType>
	void ForEachPiece(const char* Bytes, size_t Count, FunctionType&& OnPiece)
	{
		size_t PieceStart = 0;
		for (size_t Index = 0; Index + 1 < Count;)
		{
			const void* Found = std::memchr(Bytes + Index, '\r', Count - 1 - Index);
			if (!Found)
			{
				break;
			}
			Index = size_t(static_cast<const char*>(Found) - Bytes);
			if (Bytes[Index + 1] != '\n')
			{
				++Index;
				continue;
			}
			OnPiece(PieceStart, Index);
			Index += 2;
			PieceStart = Index;
		}
		OnPiece(PieceStart, Count);
	}

	int32 CountLines(std::string_view Part)
	{
		int32 Lines = 0;
		ForEachPiece(Part.data(), Part.size(), [&](size_t Start, size_t End) { Lines += End > Start ? 1 : 0; });
		return Lines;
	}

	// Decodes Part's lines into the slots from First on, which hold empty strings.
	void DecodeLines(std::string_view Part, FString* First)
	{
		ForEachPiece(Part.data(), Part.size(), [&](size_t Start, size_t End) {
			if (End > Start)
			{
				*First++ = FString::FromUtf8(Part.substr(Start, End - Start));
			}
		});
	}

	// Just after the first CR LF pair whose CR lies in [From, Limit); Count when there is none.
	size_t AfterFirstLineBreak(const char* Bytes, size_t Count, size_t From, size_t Limit)
	{
		const size_t Found = std::string_view(Bytes, std::min(Count, Limit + 1)).find("\r\n", From);
		return Found == std::string_view::npos ? Count : Found + 2;
	}

	// Where the body's parts begin, and the body's end last: each part begins just after a
	// CR LF pair, so that no line crosses from one part into the next. A part that would
	// hold no line break is joined to the one before it (left empty).
	std::vector<size_t> PartStartsOf(const char* Bytes, size_t Count)
	{
		const size_t Parts = Count < ParallelFromBytes ? 1 : (Count + PartBytes - 1) / PartBytes;
		std::vector<size_t> Starts(Parts + 1, Count);
		Starts[0] = 0;
		ParallelFor(int32(Parts - 1), [&](int32 Index) {
			const size_t Part = size_t(Index) + 1;
			Starts[Part] = AfterFirstLineBreak(Bytes, Count, Part * PartBytes, std::min(Count, (Part + 1) * PartBytes));
		});
		for (size_t Part = Parts - 1; Part > 0; --Part)
		{
			Starts[Part] = std::min(Starts[Part], Starts[Part + 1]);
		}
		return Starts;
	}
}

TArray<FString> TextLinesOf(const TArray<uint8>& Body)
{
	const char* const Bytes = reinterpret_cast<const char*>(Body.GetData());
	const std::vector<size_t> Starts = PartStartsOf(Bytes, size_t(Body.Num()));
	const int32 Parts = int32(Starts.size() - 1);
	const auto PartOf = [&](int32 Part) { return std::string_view(Bytes + Starts[Part], Starts[Part + 1] - Starts[Part]); };

	// Counted first, so that the list of millions of lines is allocated once and exactly,
	// and each part knows its first slot.
	std::vector<int32> FirstLines(size_t(Parts) + 1, 0);
	ParallelFor(Parts, [&](int32 Part) { FirstLines[Part + 1] = CountLines(PartOf(Part)); });
	for (int32 Part = 0; Part < Parts; ++Part)
	{
		FirstLines[Part + 1] += FirstLines[Part];
	}

	const FScopedBulkAllocation BulkAllocation;
	TArray<FString> Lines;
	Lines.Reserve(FirstLines[Parts]);
	Lines.SetNumUninitialized(FirstLines[Parts]);
	ParallelFor(Parts, [&](int32 Part) {
		// Every slot holds a string before any decoding can fail, so that the list is whole
		// whatever is thrown.
		FString* const First = Lines.GetData() + FirstLines[Part];
		for (FString* Slot = First; Slot < Lines.GetData() + FirstLines[Part + 1]; ++Slot)
		{
			new (Slot) FString();
		}
		DecodeLines(PartOf(Part), First);
	});
	return Lines;
}
