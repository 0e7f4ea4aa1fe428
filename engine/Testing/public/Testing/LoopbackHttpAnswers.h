#pragma once

#include "Testing/LoopbackHttpServer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Stock answers for FLoopbackHttpServer::Handle.
namespace LoopbackAnswers
{
	// A resource that can be served by range: its size and a reader for any stretch of it.
	struct FResource
	{
		uint64_t Size = 0;
		// Fills Out with Count bytes from Offset; false when they cannot be read.
		std::function<bool(uint64_t Offset, char* Out, size_t Count)> Read;
	};

	// The file as it is now, read while sending, so files of any size can be served.
	// An unreadable file gives a resource of size 0.
	FResource FileResource(const std::string& Path);
	// Size bytes that exist nowhere: byte i is SyntheticByte(i), so a resource above
	// 4 GiB costs no disk and every offset can be checked.
	FResource SyntheticResource(uint64_t Size);
	uint8_t SyntheticByte(uint64_t Index);

	enum class ERanges { Honour, Ignore };

	// 200 with the whole resource; for one "Range: bytes=first-last" (or "first-" or
	// "-suffix") 206 with "Content-Range: bytes first-last/size"; 416 with
	// "Content-Range: bytes */size" when the range starts past the end. A range the
	// server cannot use (several ranges, bad syntax) gets the whole resource.
	FRequestHandler Ranged(FResource Resource, ERanges Ranges = ERanges::Honour);

	// Status with "Location".
	FRequestHandler Redirect(int Status, std::string Location);

	// Declares the length of all pieces together, sends the head and Pieces[0] at once,
	// then each further piece after one pass of Gate.
	FRequestHandler InPieces(std::vector<std::string> Pieces, std::shared_ptr<FServerGate> Gate, FHeaderLines Headers = {});
	// Declares DeclaredLength, sends the shorter SentBody, then closes the connection.
	FRequestHandler DropMidBody(std::string SentBody, uint64_t DeclaredLength);
	// Resets the connection instead of answering.
	FRequestHandler ResetConnection();
	// Keeps the connection open and never answers.
	FRequestHandler NeverAnswer();
	// Sends Bytes as they are (no HTTP, or broken HTTP), then closes the connection.
	FRequestHandler RawBytes(std::string Bytes);
}
