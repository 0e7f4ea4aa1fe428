/*
 * Gathers what the worker learns about a transfer in Pending and Body, and lets the game thread
 * take it in batches, all under one lock. Writers set bChanged; MarkHandedOffIfChanged then says
 * true once and stays false until TakeUpdate clears both flags, so many small pieces cost one
 * hand-over.
 */
#include "HttpTransfer.h"

#include <algorithm>

void FHttpTransfer::PublishHead(FResponseHead Head)
{
	// Reserved address space only: pages are touched as bytes arrive, so a length
	// declared larger than what comes costs no memory.
	const long long Declared = HttpHeaderText::ParseContentLength(HttpHeaderText::Find(Head.Headers, "Content-Length"), MAX_int32);
	std::lock_guard Lock(Mutex);
	if (Declared > 0)
	{
		Body.Reserve(int32(Declared));
	}
	Pending.Head = std::move(Head);
	bChanged = true;
}

void FHttpTransfer::AppendBody(const char* Data, size_t Size)
{
	std::lock_guard Lock(Mutex);
	// The easy transfer stops a body before it outgrows an array.
	const int32 Index = Body.AddUninitialized(int32(Size));
	FMemory::Memcpy(Body.GetData() + Index, Data, Size);
	Pending.BytesReceived += Size;
	bChanged = true;
}

void FHttpTransfer::CopyBodyTo(TArray<uint8>& Out, uint64_t Count) const
{
	std::lock_guard Lock(Mutex);
	// With 100 bytes in Out, 250 received and a Count of 300, End is 250 and the 150 bytes from
	// offset 100 are appended.
	const int32 End = int32(std::min<uint64_t>(Count, uint64_t(Body.Num())));
	if (End > Out.Num())
	{
		Out.Append(Body.GetData() + Out.Num(), End - Out.Num());
	}
}

TArray<uint8> FHttpTransfer::TakeBody(uint64_t Count)
{
	std::lock_guard Lock(Mutex);
	if (Count < uint64_t(Body.Num()))
	{
		Body.SetNum(int32(Count), false);
	}
	return std::move(Body);
}

void FHttpTransfer::NoteBytesSent(uint64_t Total)
{
	std::lock_guard Lock(Mutex);
	// Total is a running sum, so a repeated or lower value is no news.
	if (Total > Pending.BytesSent)
	{
		Pending.BytesSent = Total;
		bChanged = true;
	}
}

void FHttpTransfer::Finish(bool bSucceeded, std::string Error)
{
	std::lock_guard Lock(Mutex);
	// The first ending wins: a later call changes neither result nor error.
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
	// The head is moved out so that it is reported once; the byte counts are totals and stay in
	// Pending.
	Update.Head = std::exchange(Pending.Head, std::nullopt);
	Update.BytesSent = Pending.BytesSent;
	Update.BytesReceived = Pending.BytesReceived;
	Update.bFinished = Pending.bFinished;
	Update.bSucceeded = Pending.bSucceeded;
	Update.Error = Pending.Error;
	bChanged = false;
	bHandedOff = false;
	return Update;
}
