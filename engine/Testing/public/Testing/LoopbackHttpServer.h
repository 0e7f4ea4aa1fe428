#pragma once

// An HTTP/1.1 server on 127.0.0.1 for tests, small enough to be a witness: it records
// every request byte for byte (request line, header lines in the order and spelling
// received, body) and answers each path with a handler that the test chooses, down to
// holding an answer on a gate, dropping the connection half way or resetting it.
// Plain C++ and POSIX sockets; one thread per connection, keep-alive honoured.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

using FHeaderLines = std::vector<std::pair<std::string, std::string>>;

// One request as it reached the server.
struct FRecordedRequest
{
	// The request line and every header line exactly as received, through the empty line.
	std::string Head;
	std::string Method;
	// The request target as sent: path and query.
	std::string Target;
	// In the order received, names spelt as sent, values without surrounding blanks.
	FHeaderLines Headers;
	// The body bytes, up to the server's recording limit.
	std::string Body;
	// Every body byte counts here and in the digest, also those past the recording limit.
	uint64_t BodyLength = 0;
	std::string BodySha256;

	// The target without its query.
	std::string Path() const;
	// The first value of a header, names compared ignoring ASCII case; empty when absent.
	std::string Header(std::string_view Name) const;
	bool HasHeader(std::string_view Name) const;
	size_t CountHeaders(std::string_view Name) const;
};

// A point where an answer waits until the test lets it go on, so progress and cancel
// tests see the transfer at a known place instead of racing it.
class FServerGate
{
public:
	// Lets Steps more passes through.
	void Release(int Steps = 1);
	// Lets every pass through from now on.
	void Open();
	// Blocks until a step is released; false when the server stops first.
	bool Pass();

private:
	friend class FLoopbackHttpServer;
	void Abort();

	std::mutex Mutex;
	std::condition_variable Condition;
	int Permits = 0;
	bool bOpen = false;
	bool bAborted = false;
};

class FLoopbackHttpServer;

// How a handler answers on its connection.
class FResponseWriter
{
public:
	FResponseWriter(FLoopbackHttpServer& InServer, int InSocket) : Server(InServer), Socket(InSocket) {}

	// Sends raw bytes; false once the client has gone.
	bool Send(std::string_view Bytes);
	// Status line, the header lines as given and the empty line.
	bool SendHead(int Status, const FHeaderLines& Headers);
	// A whole answer; adds "Content-Length" unless the headers hold one. A HEAD request
	// gets the head only.
	bool SendAnswer(const FRecordedRequest& Request, int Status, FHeaderLines Headers, std::string_view Body);
	// Ends the connection after what was sent (an orderly close).
	void Close();
	// Ends the connection with a TCP reset.
	void Reset();
	// Answers nothing and keeps the connection until the client leaves or the server stops.
	void HoldOpen();

	bool IsClosed() const { return bClosed; }

private:
	FLoopbackHttpServer& Server;
	int Socket;
	bool bClosed = false;
};

using FRequestHandler = std::function<void(const FRecordedRequest&, FResponseWriter&)>;

class FLoopbackHttpServer
{
public:
	// Starts listening on 127.0.0.1 at a free port.
	FLoopbackHttpServer();
	// Stops: releases every gate, ends every connection and joins every thread.
	~FLoopbackHttpServer();
	FLoopbackHttpServer(const FLoopbackHttpServer&) = delete;
	FLoopbackHttpServer& operator=(const FLoopbackHttpServer&) = delete;

	uint16_t GetPort() const { return Port; }
	// "http://127.0.0.1:<port>" followed by PathAndQuery.
	std::string Url(std::string_view PathAndQuery) const;

	// Answers requests for Path (matched without the query) with Handler; paths
	// without a handler get 404.
	void Handle(const std::string& Path, FRequestHandler Handler);
	// A fixed answer.
	void SetPage(const std::string& Path, int Status, std::string Body, FHeaderLines Headers = {});
	// A gate the server releases when it stops.
	std::shared_ptr<FServerGate> MakeGate();
	// Bodies longer than this are counted and digested but not kept.
	void SetBodyRecordingLimit(uint64_t MaxBytes);

	std::vector<FRecordedRequest> GetRequests() const;
	bool WaitForRequestCount(size_t Count, std::chrono::milliseconds Timeout) const;
	// Connections accepted so far (keep-alive shows as several requests on one).
	size_t GetConnectionCount() const;

private:
	friend class FResponseWriter;

	void AcceptConnections();
	void ServeConnection(int Socket);
	bool ReadRequest(int Socket, std::string& Buffer, FRecordedRequest& OutRequest, bool& bOutClose);
	FRequestHandler FindHandler(const std::string& Path) const;
	void Record(const FRecordedRequest& Request);
	// Waits until Socket is readable or the server stops; false when stopping.
	bool WaitReadable(int Socket) const;
	void ForgetSocket(int Socket);

	int ListenSocket = -1;
	int StopEvent = -1;
	uint16_t Port = 0;

	mutable std::mutex Mutex;
	mutable std::condition_variable RequestRecorded;
	bool bStopping = false;
	std::map<std::string, FRequestHandler> Handlers;
	std::vector<FRecordedRequest> Requests;
	std::vector<std::shared_ptr<FServerGate>> Gates;
	std::vector<int> OpenSockets;
	std::vector<std::thread> ConnectionThreads;
	uint64_t BodyRecordingLimit = UINT64_MAX;
	size_t ConnectionCount = 0;
	std::thread AcceptThread;
};
