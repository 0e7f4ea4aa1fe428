#pragma once

#include "HttpHeaderList.h"
#include "RequestBody.h"

#include "Containers/Array.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// What one transfer sends, complete and checked before it starts.
struct FTransferRequest
{
	std::string Verb;
	std::string Url;
	// In the order set, names unique ignoring case. The body's framing headers
	// ("Content-Length", "Transfer-Encoding") are the transport's and never in here.
	FHttpHeaderList Headers;
	// A body framed by "Content-Length", also when it is empty.
	bool bSendsBody = false;
	FRequestBody Body;
};

// How the transport treats a transfer; read when it starts.
struct FTransferSettings
{
	long ConnectTimeoutMs = 30000;
	// A transfer that moves no byte for this long fails, the wait for its connection included.
	long StallTimeoutMs = 60000;
	// PEM file of the authorities to trust; empty: the system's trust store.
	std::string CaCertificateFile;
};

// The status line and headers of the final response.
struct FResponseHead
{
	long StatusCode = 0;
	FHttpHeaderList Headers;
};

// Everything that changed since the game thread last looked.
struct FTransferUpdate
{
	// Once per transfer, when the final response's head is in.
	std::optional<FResponseHead> Head;
	uint64_t BytesSent = 0;
	uint64_t BytesReceived = 0;
	bool bFinished = false;
	// The transfer ran to its end (the status may still be an error status).
	bool bSucceeded = false;
	std::string Error;
};

// One transfer, shared by the game thread, which starts it and takes its updates, and the
// transport's worker thread, which runs it. The request part is fixed before the worker
// sees it; everything else is guarded by the transfer's lock.
class FHttpTransfer
{
public:
	FHttpTransfer(uint64_t InId, FTransferRequest InRequest, FTransferSettings InSettings)
		: Id(InId), Request(std::move(InRequest)), Settings(std::move(InSettings)) {}

	uint64_t GetId() const { return Id; }
	const FTransferRequest& GetRequest() const { return Request; }
	const FTransferSettings& GetSettings() const { return Settings; }

	// Worker thread.
	void PublishHead(FResponseHead Head);
	// Copies the piece straight after the body received so far (the one copy the bytes
	// take on their way from libcurl to the response).
	void AppendBody(const char* Data, size_t Size);
	void NoteBytesSent(uint64_t Total);
	void Finish(bool bSucceeded, std::string Error);
	// True once for every batch of changes not yet handed to the game thread.
	bool MarkHandedOffIfChanged();

	// Game thread.
	FTransferUpdate TakeUpdate();
	// Appends to Out the body bytes from Out.Num() up to Count (at most what was received).
	void CopyBodyTo(TArray<uint8>& Out, uint64_t Count) const;
	// The first Count bytes of the body, handed over whole; for after the transfer has finished.
	TArray<uint8> TakeBody(uint64_t Count);

private:
	const uint64_t Id;
	const FTransferRequest Request;
	const FTransferSettings Settings;

	mutable std::mutex Mutex;
	// Everything but the body bytes.
	FTransferUpdate Pending;
	// The body so far, sized once from the declared length when there is one: it becomes
	// the response's content when the transfer ends, so a tick costs nothing however
	// many bytes arrived during it.
	TArray<uint8> Body;
	bool bChanged = false;
	bool bHandedOff = false;
};
