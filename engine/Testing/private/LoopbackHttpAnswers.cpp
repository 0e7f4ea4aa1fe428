/*
 * Builds request handlers for the loopback server, from well-formed range answers to broken or
 * missing ones. A resource pairs a size with a read function, and Ranged serves it by parsing the
 * Range header, sending a head and then streaming chunks. The other factories script redirects,
 * paced or short bodies, resets and silence through the same writer. A handler that breaks off
 * inside a body closes the connection, because the promised length can no longer be kept.
 */
#include "Testing/LoopbackHttpAnswers.h"

#include "HttpText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <numeric>

namespace LoopbackAnswers
{
	namespace
	{
		constexpr size_t SendChunkBytes = 256 * 1024;

		// Unusable means the header is ignored and the whole resource is sent; Unsatisfiable means
		// the range lies outside the resource and is answered with 416.
		enum class ERangeRequest { Unusable, Satisfiable, Unsatisfiable };

		// Reads one byte range of a resource of Size bytes; both ends inclusive.
		ERangeRequest ParseRange(std::string_view Value, uint64_t Size, uint64_t& OutFirst, uint64_t& OutLast)
		{
			constexpr std::string_view Unit = "bytes=";
			if (!Value.starts_with(Unit) || Value.find(',') != std::string_view::npos)
			{
				return ERangeRequest::Unusable;
			}
			Value.remove_prefix(Unit.size());
			const size_t Dash = Value.find('-');
			if (Dash == std::string_view::npos)
			{
				return ERangeRequest::Unusable;
			}
			// For 1000 bytes, "bytes=200-" gives 200 to 999 and "bytes=-300" gives 700 to 999. The
			// outputs are written only on the way to Satisfiable, so the caller's defaults survive
			// the other results.
			const std::optional<uint64_t> First = HttpText::ParseDecimal(HttpText::TrimBlanks(Value.substr(0, Dash)));
			const std::optional<uint64_t> Last = HttpText::ParseDecimal(HttpText::TrimBlanks(Value.substr(Dash + 1)));
			if (!First)
			{
				// "-n": the last n bytes.
				if (!Last || *Last == 0)
				{
					return ERangeRequest::Unusable;
				}
				if (Size == 0)
				{
					return ERangeRequest::Unsatisfiable;
				}
				// Asking for more than there is yields everything: the last 5000 of 1000 bytes
				// start at 0.
				OutFirst = Size - std::min(*Last, Size);
				OutLast = Size - 1;
				return ERangeRequest::Satisfiable;
			}
			if (Last && *Last < *First)
			{
				return ERangeRequest::Unusable;
			}
			if (*First >= Size)
			{
				return ERangeRequest::Unsatisfiable;
			}
			OutFirst = *First;
			OutLast = Last ? std::min(*Last, Size - 1) : Size - 1;
			return ERangeRequest::Satisfiable;
		}
	}

	FResource FileResource(const std::string& Path)
	{
		const int Descriptor = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
		struct stat Status{};
		if (Descriptor < 0 || ::fstat(Descriptor, &Status) != 0)
		{
			if (Descriptor >= 0)
			{
				::close(Descriptor);
			}
			return {0, [](uint64_t, char*, size_t) { return false; }};
		}
		// The descriptor lives as long as the last copy of the handler.
		const std::shared_ptr<int> File(new int(Descriptor), [](int* Owned) { ::close(*Owned); delete Owned; });
		return {uint64_t(Status.st_size), [File](uint64_t Offset, char* Out, size_t Count) {
			while (Count > 0)
			{
				// pread takes its own offset and leaves the descriptor's position alone, so
				// several connection threads can read through one handler at once. It may return
				// fewer bytes than asked, hence the loop; 0 means the file ended early.
				const ssize_t Read = ::pread(*File, Out, Count, off_t(Offset));
				if (Read <= 0)
				{
					return false;
				}
				Out += Read;
				Offset += uint64_t(Read);
				Count -= size_t(Read);
			}
			return true;
		}};
	}

	uint8_t SyntheticByte(uint64_t Index)
	{
		// Every byte of the offset takes part, so data served from the wrong place
		// above 4 GiB does not repeat what belongs below it.
		uint64_t Mixed = Index * 0x9E3779B97F4A7C15ull;
		// The low byte of the product depends only on the low byte of Index, so the shifts fold
		// higher bits down into the byte returned.
		Mixed ^= Mixed >> 29;
		return uint8_t(Mixed ^ (Mixed >> 32));
	}

	FResource SyntheticResource(uint64_t Size)
	{
		return {Size, [](uint64_t Offset, char* Out, size_t Count) {
			for (size_t Index = 0; Index < Count; ++Index)
			{
				Out[Index] = char(SyntheticByte(Offset + Index));
			}
			return true;
		}};
	}

	FRequestHandler Ranged(FResource Resource, ERanges Ranges)
	{
		return [Resource = std::move(Resource), Ranges](const FRecordedRequest& Request, FResponseWriter& Writer) {
			uint64_t First = 0;
			// Wraps around for an empty resource but is not used then: Remaining becomes 0, and no
			// range can be satisfiable.
			uint64_t Last = Resource.Size - 1;
			int Status = 200;
			FHeaderLines Headers;
			if (Ranges == ERanges::Honour)
			{
				Headers.emplace_back("Accept-Ranges", "bytes");
				const std::string Range = Request.Header("Range");
				switch (Range.empty() ? ERangeRequest::Unusable : ParseRange(Range, Resource.Size, First, Last))
				{
				case ERangeRequest::Satisfiable:
					Status = 206;
					Headers.emplace_back("Content-Range",
						"bytes " + std::to_string(First) + "-" + std::to_string(Last) + "/" + std::to_string(Resource.Size));
					break;
				case ERangeRequest::Unsatisfiable:
					Writer.SendAnswer(Request, 416, {{"Content-Range", "bytes */" + std::to_string(Resource.Size)}}, "");
					return;
				case ERangeRequest::Unusable:
					First = 0;
					break;
				}
			}
			uint64_t Remaining = Resource.Size == 0 ? 0 : Last - First + 1;
			Headers.emplace_back("Content-Length", std::to_string(Remaining));
			// HEAD gets the same headers as GET, including the length, but no body.
			if (!Writer.SendHead(Status, Headers) || Request.Method == "HEAD")
			{
				return;
			}
			std::vector<char> Chunk(SendChunkBytes);
			for (uint64_t Offset = First; Remaining > 0;)
			{
				const size_t Count = size_t(std::min<uint64_t>(Remaining, Chunk.size()));
				if (!Resource.Read(Offset, Chunk.data(), Count) || !Writer.Send(std::string_view(Chunk.data(), Count)))
				{
					Writer.Close();
					return;
				}
				Offset += Count;
				Remaining -= Count;
			}
		};
	}

	FRequestHandler Redirect(int Status, std::string Location)
	{
		return [Status, Location = std::move(Location)](const FRecordedRequest& Request, FResponseWriter& Writer) {
			Writer.SendAnswer(Request, Status, {{"Location", Location}}, "moved");
		};
	}

	FRequestHandler InPieces(std::vector<std::string> Pieces, std::shared_ptr<FServerGate> Gate, FHeaderLines Headers)
	{
		return [Pieces = std::move(Pieces), Gate = std::move(Gate), Headers = std::move(Headers)](const FRecordedRequest&, FResponseWriter& Writer) {
			const size_t Length = std::accumulate(Pieces.begin(), Pieces.end(), size_t(0),
				[](size_t Sum, const std::string& Piece) { return Sum + Piece.size(); });
			FHeaderLines AllHeaders = Headers;
			AllHeaders.emplace_back("Content-Length", std::to_string(Length));
			if (!Writer.SendHead(200, AllHeaders))
			{
				return;
			}
			for (size_t Index = 0; Index < Pieces.size(); ++Index)
			{
				// The first piece follows the head at once and each later one takes one pass of
				// the gate, so three pieces need two passes. Gate may be null only if there is at
				// most one piece.
				if ((Index > 0 && !Gate->Pass()) || !Writer.Send(Pieces[Index]))
				{
					Writer.Close();
					return;
				}
			}
		};
	}

	FRequestHandler DropMidBody(std::string SentBody, uint64_t DeclaredLength)
	{
		return [SentBody = std::move(SentBody), DeclaredLength](const FRecordedRequest&, FResponseWriter& Writer) {
			// With 10 bytes sent and 100 declared, the client sees the connection end 90 bytes
			// short.
			Writer.SendHead(200, {{"Content-Length", std::to_string(DeclaredLength)}});
			Writer.Send(SentBody);
			Writer.Close();
		};
	}

	FRequestHandler ResetConnection()
	{
		return [](const FRecordedRequest&, FResponseWriter& Writer) { Writer.Reset(); };
	}

	FRequestHandler NeverAnswer()
	{
		// Occupies the connection's thread until the client hangs up or the server stops.
		return [](const FRecordedRequest&, FResponseWriter& Writer) { Writer.HoldOpen(); };
	}

	FRequestHandler RawBytes(std::string Bytes)
	{
		return [Bytes = std::move(Bytes)](const FRecordedRequest&, FResponseWriter& Writer) {
			Writer.Send(Bytes);
			Writer.Close();
		};
	}
}
