/*
 * Runs a small HTTP server on the loopback interface, with one accept thread and one thread for
 * each connection. ServeConnection reads a request, records it, looks up a handler by path and
 * lets it answer through a writer, repeating while the connection stays open. Mutex guards the
 * handlers, recorded requests, gates and open sockets that these threads share with the server's
 * owner; it is not held while a handler runs or input is awaited. Waits for input go through
 * WaitReadable and paced handlers wait in a gate, and the destructor wakes both before it joins
 * the threads.
 */
#include "Testing/LoopbackHttpServer.h"

#include "Testing/StreamingSha256.h"
#include "HttpText.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace
{
	// A request head longer than this is not something the client under test should send.
	constexpr size_t MaxHeadBytes = 64 * 1024;
	constexpr size_t ReceiveChunkBytes = 256 * 1024;

	const char* ReasonPhrase(int Status)
	{
		switch (Status)
		{
		case 200: return "OK";
		case 204: return "No Content";
		case 206: return "Partial Content";
		case 301: return "Moved Permanently";
		case 302: return "Found";
		case 303: return "See Other";
		case 307: return "Temporary Redirect";
		case 308: return "Permanent Redirect";
		case 400: return "Bad Request";
		case 404: return "Not Found";
		case 416: return "Range Not Satisfiable";
		case 500: return "Internal Server Error";
		case 501: return "Not Implemented";
		default: return "Status";
		}
	}

	// Splits "METHOD target VERSION" and the header lines of a head that ends with CRLF CRLF.
	bool ParseHead(FRecordedRequest& Request, std::string& OutVersion)
	{
		std::string_view Rest(Request.Head);
		const size_t LineEnd = Rest.find("\r\n");
		const std::string_view RequestLine = Rest.substr(0, LineEnd);
		const size_t FirstBlank = RequestLine.find(' ');
		const size_t LastBlank = RequestLine.rfind(' ');
		// Everything between the first and the last blank is the target. "GET /" has a single
		// blank, hence no version, and is refused.
		if (FirstBlank == std::string_view::npos || LastBlank == FirstBlank)
		{
			return false;
		}
		Request.Method = std::string(RequestLine.substr(0, FirstBlank));
		Request.Target = std::string(RequestLine.substr(FirstBlank + 1, LastBlank - FirstBlank - 1));
		OutVersion = std::string(RequestLine.substr(LastBlank + 1));

		// The closing blank line is part of Head, so each search for a line end succeeds and the
		// loop stops at that line.
		Rest.remove_prefix(LineEnd + 2);
		while (!Rest.empty() && !Rest.starts_with("\r\n"))
		{
			const size_t End = Rest.find("\r\n");
			const std::string_view Line = Rest.substr(0, End);
			const size_t Colon = Line.find(':');
			if (Colon == std::string_view::npos)
			{
				return false;
			}
			Request.Headers.emplace_back(std::string(Line.substr(0, Colon)), std::string(HttpText::TrimBlanks(Line.substr(Colon + 1))));
			Rest.remove_prefix(End + 2);
		}
		return true;
	}
}

std::string FRecordedRequest::Path() const
{
	return Target.substr(0, Target.find('?'));
}

// Returns the first match. A missing header and an empty one both give an empty string; HasHeader
// tells them apart.
std::string FRecordedRequest::Header(std::string_view Name) const
{
	for (const auto& [HeaderName, Value] : Headers)
	{
		if (HttpText::EqualsIgnoreCase(HeaderName, Name))
		{
			return Value;
		}
	}
	return {};
}

bool FRecordedRequest::HasHeader(std::string_view Name) const
{
	return CountHeaders(Name) > 0;
}

size_t FRecordedRequest::CountHeaders(std::string_view Name) const
{
	return size_t(std::count_if(Headers.begin(), Headers.end(),
		[Name](const auto& Header) { return HttpText::EqualsIgnoreCase(Header.first, Name); }));
}

void FServerGate::Release(int Steps)
{
	std::lock_guard Lock(Mutex);
	// Permits add up, so steps released before a handler reaches Pass are not lost.
	Permits += Steps;
	Condition.notify_all();
}

void FServerGate::Open()
{
	std::lock_guard Lock(Mutex);
	bOpen = true;
	Condition.notify_all();
}

bool FServerGate::Pass()
{
	std::unique_lock Lock(Mutex);
	Condition.wait(Lock, [this] { return Permits > 0 || bOpen || bAborted; });
	// An abort wins over permits and over an open gate, so a handler gives up even with steps
	// left. An open gate lets callers through without using permits.
	if (bAborted)
	{
		return false;
	}
	if (!bOpen)
	{
		--Permits;
	}
	return true;
}

void FServerGate::Abort()
{
	std::lock_guard Lock(Mutex);
	bAborted = true;
	Condition.notify_all();
}

bool FResponseWriter::Send(std::string_view Bytes)
{
	while (!bClosed && !Bytes.empty())
	{
		// send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a vanished
		// client into an error return instead of a SIGPIPE, which by default ends the process.
		const ssize_t Sent = ::send(Socket, Bytes.data(), Bytes.size(), MSG_NOSIGNAL);
		if (Sent <= 0)
		{
			return false;
		}
		Bytes.remove_prefix(size_t(Sent));
	}
	return !bClosed;
}

bool FResponseWriter::SendHead(int Status, const FHeaderLines& Headers)
{
	std::string Head = "HTTP/1.1 " + std::to_string(Status) + " " + ReasonPhrase(Status) + "\r\n";
	for (const auto& [Name, Value] : Headers)
	{
		Head += Name + ": " + Value + "\r\n";
	}
	Head += "\r\n";
	return Send(Head);
}

bool FResponseWriter::SendAnswer(const FRecordedRequest& Request, int Status, FHeaderLines Headers, std::string_view Body)
{
	const bool bHasLength = std::any_of(Headers.begin(), Headers.end(),
		[](const auto& Header) { return HttpText::EqualsIgnoreCase(Header.first, "Content-Length"); });
	if (!bHasLength)
	{
		Headers.emplace_back("Content-Length", std::to_string(Body.size()));
	}
	return SendHead(Status, Headers) && (Request.Method == "HEAD" || Send(Body));
}

void FResponseWriter::Close()
{
	if (!bClosed)
	{
		bClosed = true;
		Server.ForgetSocket(Socket);
		::shutdown(Socket, SHUT_WR);
		::close(Socket);
	}
}

void FResponseWriter::Reset()
{
	if (!bClosed)
	{
		// A zero linger time turns the close into a reset.
		const linger Abortive{1, 0};
		::setsockopt(Socket, SOL_SOCKET, SO_LINGER, &Abortive, sizeof(Abortive));
		// Unlike Close, this does no shutdown first, since that would tell the client the stream
		// had ended in order.
		bClosed = true;
		Server.ForgetSocket(Socket);
		::close(Socket);
	}
}

void FResponseWriter::HoldOpen()
{
	char Scratch[4096];
	// Input is read only to notice the client hanging up; WaitReadable returns false when the
	// server stops.
	while (Server.WaitReadable(Socket) && ::recv(Socket, Scratch, sizeof(Scratch), 0) > 0)
	{
	}
	Close();
}

FLoopbackHttpServer::FLoopbackHttpServer()
{
	ListenSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	StopEvent = ::eventfd(0, EFD_CLOEXEC);
	sockaddr_in Address{};
	Address.sin_family = AF_INET;
	Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	// Port 0 lets the system pick a free port, which getsockname then reads back, so servers
	// running side by side do not collide.
	Address.sin_port = 0;
	socklen_t AddressLength = sizeof(Address);
	if (::bind(ListenSocket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == 0
		&& ::listen(ListenSocket, 64) == 0
		&& ::getsockname(ListenSocket, reinterpret_cast<sockaddr*>(&Address), &AddressLength) == 0)
	{
		Port = ntohs(Address.sin_port);
	}
	AcceptThread = std::thread([this] { AcceptConnections(); });
}

FLoopbackHttpServer::~FLoopbackHttpServer()
{
	{
		// AcceptConnections adds sockets under the same lock, so a new connection is either shut
		// down here or refused there. The lock ends before the joins, because connection threads
		// take it while closing.
		std::lock_guard Lock(Mutex);
		bStopping = true;
		for (int Socket : OpenSockets)
		{
			::shutdown(Socket, SHUT_RDWR);
		}
		for (const std::shared_ptr<FServerGate>& Gate : Gates)
		{
			Gate->Abort();
		}
	}
	const uint64_t One = 1;
	// Nothing reads the event back, so it stays readable and wakes every thread that is in
	// WaitReadable or enters it later.
	[[maybe_unused]] const ssize_t Written = ::write(StopEvent, &One, sizeof(One));
	AcceptThread.join();
	// The accept thread has ended, so no connection thread is added any more.
	for (std::thread& Thread : ConnectionThreads)
	{
		Thread.join();
	}
	::close(ListenSocket);
	::close(StopEvent);
}

std::string FLoopbackHttpServer::Url(std::string_view PathAndQuery) const
{
	return "http://127.0.0.1:" + std::to_string(Port) + std::string(PathAndQuery);
}

void FLoopbackHttpServer::Handle(const std::string& Path, FRequestHandler Handler)
{
	std::lock_guard Lock(Mutex);
	// Lookups use the path without its query, so a key containing '?' never matches. Replacing a
	// handler does not disturb a request already being answered, which runs its own copy.
	Handlers[Path] = std::move(Handler);
}

void FLoopbackHttpServer::SetPage(const std::string& Path, int Status, std::string Body, FHeaderLines Headers)
{
	Handle(Path, [Status, Body = std::move(Body), Headers = std::move(Headers)](const FRecordedRequest& Request, FResponseWriter& Writer) {
		Writer.SendAnswer(Request, Status, Headers, Body);
	});
}

std::shared_ptr<FServerGate> FLoopbackHttpServer::MakeGate()
{
	std::lock_guard Lock(Mutex);
	auto Gate = std::make_shared<FServerGate>();
	if (bStopping)
	{
		Gate->Abort();
	}
	// The server keeps a share of the gate so that its destructor can abort it; a handler waiting
	// on a gate made elsewhere could keep the join from ending.
	Gates.push_back(Gate);
	return Gate;
}

void FLoopbackHttpServer::SetBodyRecordingLimit(uint64_t MaxBytes)
{
	std::lock_guard Lock(Mutex);
	BodyRecordingLimit = MaxBytes;
}

std::vector<FRecordedRequest> FLoopbackHttpServer::GetRequests() const
{
	std::lock_guard Lock(Mutex);
	return Requests;
}

bool FLoopbackHttpServer::WaitForRequestCount(size_t Count, std::chrono::milliseconds Timeout) const
{
	std::unique_lock Lock(Mutex);
	// A request is recorded before its handler runs, so reaching the count does not mean that the
	// answers were sent. Returns false on timeout.
	return RequestRecorded.wait_for(Lock, Timeout, [this, Count] { return Requests.size() >= Count; });
}

size_t FLoopbackHttpServer::GetConnectionCount() const
{
	std::lock_guard Lock(Mutex);
	return ConnectionCount;
}

void FLoopbackHttpServer::AcceptConnections()
{
	while (WaitReadable(ListenSocket))
	{
		const int Socket = ::accept4(ListenSocket, nullptr, nullptr, SOCK_CLOEXEC);
		if (Socket < 0)
		{
			continue;
		}
		// Heads and bodies go out in separate writes; waiting to coalesce them would only add latency.
		const int NoDelay = 1;
		::setsockopt(Socket, IPPROTO_TCP, TCP_NODELAY, &NoDelay, sizeof(NoDelay));
		std::lock_guard Lock(Mutex);
		if (bStopping)
		{
			::close(Socket);
			return;
		}
		++ConnectionCount;
		OpenSockets.push_back(Socket);
		ConnectionThreads.emplace_back([this, Socket] { ServeConnection(Socket); });
	}
}

void FLoopbackHttpServer::ServeConnection(int Socket)
{
	FResponseWriter Writer(*this, Socket);
	// Kept across requests, because one receive can also bring bytes of the next request.
	std::string Buffer;
	while (!Writer.IsClosed())
	{
		FRecordedRequest Request;
		bool bClose = false;
		if (!ReadRequest(Socket, Buffer, Request, bClose))
		{
			break;
		}
		Record(Request);
		if (Request.HasHeader("Transfer-Encoding"))
		{
			// Bodies must come framed by one true length; a chunked upload is refused.
			Writer.SendAnswer(Request, 501, {{"Connection", "close"}}, "");
			// The body is still unread and would otherwise be taken for the next request's head.
			break;
		}
		if (const FRequestHandler Handler = FindHandler(Request.Path()))
		{
			Handler(Request, Writer);
		}
		else
		{
			Writer.SendAnswer(Request, 404, {}, "Not Found");
		}
		if (bClose)
		{
			break;
		}
	}
	Writer.Close();
}

bool FLoopbackHttpServer::ReadRequest(int Socket, std::string& Buffer, FRecordedRequest& OutRequest, bool& bOutClose)
{
	char Chunk[ReceiveChunkBytes];
	const auto ReceiveMore = [&]() {
		if (!WaitReadable(Socket))
		{
			return false;
		}
		const ssize_t Received = ::recv(Socket, Chunk, sizeof(Chunk), 0);
		if (Received <= 0)
		{
			return false;
		}
		Buffer.append(Chunk, size_t(Received));
		return true;
	};

	size_t HeadEnd;
	while ((HeadEnd = Buffer.find("\r\n\r\n")) == std::string::npos)
	{
		// The limit is checked between receives, so the buffer may pass it by up to one chunk
		// before the connection is dropped.
		if (Buffer.size() > MaxHeadBytes || !ReceiveMore())
		{
			return false;
		}
	}
	// For "GET / HTTP/1.1" without headers, HeadEnd is 14 and 18 bytes move out of the buffer,
	// keeping the blank line that ParseHead relies on.
	OutRequest.Head = Buffer.substr(0, HeadEnd + 4);
	Buffer.erase(0, HeadEnd + 4);
	std::string Version;
	if (!ParseHead(OutRequest, Version))
	{
		return false;
	}
	const std::string Connection = OutRequest.Header("Connection");
	bOutClose = HttpText::EqualsIgnoreCase(Connection, "close")
		|| (Version == "HTTP/1.0" && !HttpText::EqualsIgnoreCase(Connection, "keep-alive"));
	if (OutRequest.HasHeader("Transfer-Encoding"))
	{
		return true;
	}

	uint64_t Limit;
	{
		std::lock_guard Lock(Mutex);
		Limit = BodyRecordingLimit;
	}
	FStreamingSha256 Digest;
	uint64_t Remaining = HttpText::ParseDecimal(OutRequest.Header("Content-Length")).value_or(0);
	while (Remaining > 0)
	{
		if (Buffer.empty() && !ReceiveMore())
		{
			return false;
		}
		const size_t Take = size_t(std::min<uint64_t>(Remaining, Buffer.size()));
		const std::string_view Piece(Buffer.data(), Take);
		Digest.Update(Piece);
		// Only the stored copy is cut at the limit; length and digest cover the whole body. With a
		// limit of 10, 8 bytes stored and 5 more taken, 2 are appended and BodyLength becomes 13.
		if (OutRequest.BodyLength < Limit)
		{
			OutRequest.Body.append(Piece.substr(0, size_t(std::min<uint64_t>(Take, Limit - OutRequest.BodyLength))));
		}
		OutRequest.BodyLength += Take;
		Remaining -= Take;
		// Piece is a view into this buffer, so the erase comes last.
		Buffer.erase(0, Take);
	}
	OutRequest.BodySha256 = Digest.FinishHex();
	return true;
}

FRequestHandler FLoopbackHttpServer::FindHandler(const std::string& Path) const
{
	std::lock_guard Lock(Mutex);
	const auto Found = Handlers.find(Path);
	// Returns a copy so that the handler runs without the lock; closing its socket takes the same
	// lock and would otherwise deadlock. An empty function means no handler, which becomes a 404.
	return Found != Handlers.end() ? Found->second : FRequestHandler();
}

void FLoopbackHttpServer::Record(const FRecordedRequest& Request)
{
	std::lock_guard Lock(Mutex);
	Requests.push_back(Request);
	RequestRecorded.notify_all();
}

bool FLoopbackHttpServer::WaitReadable(int Socket) const
{
	pollfd Watched[2] = {{Socket, POLLIN, 0}, {StopEvent, POLLIN, 0}};
	while (true)
	{
		const int Ready = ::poll(Watched, 2, -1);
		if (Ready < 0 && errno == EINTR)
		{
			continue;
		}
		// A stop wins over waiting data. Errors and hang-ups also count as ready, so the recv or
		// accept that follows reports them.
		return Ready > 0 && Watched[1].revents == 0 && Watched[0].revents != 0;
	}
}

void FLoopbackHttpServer::ForgetSocket(int Socket)
{
	// Forgotten before it is closed, so a stop never shuts a number the system has reused.
	std::lock_guard Lock(Mutex);
	OpenSockets.erase(std::remove(OpenSockets.begin(), OpenSockets.end(), Socket), OpenSockets.end());
}
