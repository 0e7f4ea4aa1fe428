#pragma once

// A server on 127.0.0.1 for one upload: it stops reading the request part way through
// its body until the test lets it go on, so the upload is known to be mid-body while
// the test acts. Then it reads the rest and answers 200 "ok".

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class FMidBodyHoldingServer
{
public:
	// Holds once BodyBytesBeforeHold bytes of the body have been read.
	explicit FMidBodyHoldingServer(uint64_t BodyBytesBeforeHold);
	~FMidBodyHoldingServer();
	FMidBodyHoldingServer(const FMidBodyHoldingServer&) = delete;
	FMidBodyHoldingServer& operator=(const FMidBodyHoldingServer&) = delete;

	std::string Url(const std::string& Path) const;
	// True once the server holds mid-body.
	bool WaitUntilHeld(double TimeoutSeconds);
	// Reads the rest of the body and answers.
	void Release();
	// True once the whole body (as long as the request's Content-Length) was read.
	bool WaitForWholeBody(double TimeoutSeconds);
	// The body bytes read so far.
	std::string Body() const;
	uint64_t DeclaredLength() const;

private:
	void Serve();
	bool WaitFor(bool FMidBodyHoldingServer::*Flag, double TimeoutSeconds);

	int ListenSocket = -1;
	int Connection = -1;
	uint16_t Port = 0;
	const uint64_t HoldAt;

	mutable std::mutex Mutex;
	std::condition_variable Changed;
	std::string ReceivedBody;
	uint64_t ContentLength = 0;
	bool bHeld = false;
	bool bReleased = false;
	bool bWholeBody = false;
	bool bStopping = false;
	std::thread Thread;
};
