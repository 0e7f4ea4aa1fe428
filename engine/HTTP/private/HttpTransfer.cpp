#include "HttpTransfer.h"

void FHttpTransfer::PublishHead(FResponseHead Head)
{
	std::lock_guard Lock(Mutex);
	Pending.Head = std::move(Head);
	bChanged = true;
}

void FHttpTransfer::AppendBody(const char* Data, size_t Size)
{
	std::lock_guard Lock(Mutex);
	const uint8_t* Bytes = reinterpret_cast<const uint8_t*>(Data);
	ReceivedBody.insert(ReceivedBody.end(), Bytes, Bytes + Size);
	Pending.BytesReceived += Size;
	bChanged = true;
}

void FHttpTransfer::NoteBytesSent(uint64_t Total)
{
	std::lock_guard Lock(Mutex);
	if (Total > Pending.BytesSent)
	{
		Pending.BytesSent = Total;
		bChanged = true;
	}
}

void FHttpTransfer::Finish(bool bSucceeded, std::string Error)
{
	std::lock_guard Lock(Mutex);
	if (!Pending.bFinished)
	{
		Pending.bFinished = true;
		Pending.bSucceeded = bSucceeded;
		Pending.Error = std::move(Error);
		bChanged = true;
	}
}

bool FHttpTransfer::MarkHandedOffIfChanged()
{
	std::lock_guard Lock(Mutex);
	if (!bChanged || bHandedOff)
	{
		return false;
	}
	bHandedOff = true;
	return true;
}

FTransferUpdate FHttpTransfer::TakeUpdate()
{
	std::lock_guard Lock(Mutex);
	FTransferUpdate Update;
	Update.Head = std::exchange(Pending.Head, std::nullopt);
	// The bytes taken last time are in the response by now. A large buffer is let
	// go rather than kept for reuse, so that a fast download holds at most one
	// tick's worth of bytes beside the response body.
	constexpr size_t KeptCapacity = size_t(1) << 20;
	if (TakenBody.capacity() > KeptCapacity)
	{
		std::vector<uint8_t>().swap(TakenBody);
	}
	TakenBody.clear();
	TakenBody.swap(ReceivedBody);
	Update.Body = TakenBody;
	Update.BytesSent = Pending.BytesSent;
	Update.BytesReceived = Pending.BytesReceived;
	Update.bFinished = Pending.bFinished;
	Update.bSucceeded = Pending.bSucceeded;
	Update.Error = Pending.Error;
	bChanged = false;
	bHandedOff = false;
	return Update;
}
