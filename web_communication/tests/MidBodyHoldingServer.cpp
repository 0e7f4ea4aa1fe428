#include "MidBodyHoldingServer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
	// Small, so that the client's sends stall soon after the server stops reading.
	constexpr int ReceiveBufferBytes = 16 * 1024;

	uint64_t ContentLengthOf(const std::string& Head)
	{
		std::string Lower = Head;
		std::transform(Lower.begin(), Lower.end(), Lower.begin(), [](unsigned char Char) { return char(std::tolower(Char)); });
		const std::string Name = "\r\ncontent-length:";
		const size_t At = Lower.find(Name);
		return At == std::string::npos ? 0 : std::stoull(Head.substr(At + Name.size()));
	}
}

FMidBodyHoldingServer::FMidBodyHoldingServer(uint64_t BodyBytesBeforeHold)
	: HoldAt(BodyBytesBeforeHold)
{
	ListenSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	::setsockopt(ListenSocket, SOL_SOCKET, SO_RCVBUF, &ReceiveBufferBytes, sizeof(ReceiveBufferBytes));
	sockaddr_in Address{};
	Address.sin_family = AF_INET;
	Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t Length = sizeof(Address);
	if (::bind(ListenSocket, reinterpret_cast<sockaddr*>(&Address), Length) == 0 && ::listen(ListenSocket, 1) == 0
		&& ::getsockname(ListenSocket, reinterpret_cast<sockaddr*>(&Address), &Length) == 0)
	{
		Port = ntohs(Address.sin_port);
	}
	Thread = std::thread([this] { Serve(); });
}

FMidBodyHoldingServer::~FMidBodyHoldingServer()
{
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		bStopping = true;
		bReleased = true;
		// Wakes a blocked accept or read.
		::shutdown(ListenSocket, SHUT_RDWR);
		if (Connection >= 0)
		{
			::shutdown(Connection, SHUT_RDWR);
		}
	}
	Changed.notify_all();
	Thread.join();
	::close(ListenSocket);
	if (Connection >= 0)
	{
		::close(Connection);
	}
}

std::string FMidBodyHoldingServer::Url(const std::string& Path) const
{
	return "http://127.0.0.1:" + std::to_string(Port) + Path;
}

void FMidBodyHoldingServer::Serve()
{
	const int Accepted = ::accept4(ListenSocket, nullptr, nullptr, SOCK_CLOEXEC);
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		if (Accepted < 0 || bStopping)
		{
			if (Accepted >= 0)
			{
				::close(Accepted);
			}
			return;
		}
		Connection = Accepted;
	}
	std::string Buffer;
	char Chunk[4096];
	size_t HeadEnd = std::string::npos;
	while (HeadEnd == std::string::npos)
	{
		const ssize_t Read = ::recv(Connection, Chunk, sizeof(Chunk), 0);
		if (Read <= 0)
		{
			return;
		}
		Buffer.append(Chunk, size_t(Read));
		HeadEnd = Buffer.find("\r\n\r\n");
	}
	const uint64_t Declared = ContentLengthOf(Buffer.substr(0, HeadEnd + 2));
	std::string Body = Buffer.substr(HeadEnd + 4);
	const auto ReadUpTo = [&](uint64_t Limit) {
		while (Body.size() < Limit)
		{
			const ssize_t Read = ::recv(Connection, Chunk, size_t(std::min<uint64_t>(sizeof(Chunk), Limit - Body.size())), 0);
			if (Read <= 0)
			{
				return false;
			}
			Body.append(Chunk, size_t(Read));
		}
		return true;
	};
	if (!ReadUpTo(std::min(HoldAt, Declared)))
	{
		return;
	}
	{
		std::unique_lock<std::mutex> Lock(Mutex);
		ReceivedBody = Body;
		ContentLength = Declared;
		bHeld = true;
		Changed.notify_all();
		Changed.wait(Lock, [this] { return bReleased; });
		if (bStopping)
		{
			return;
		}
	}
	const bool bWhole = ReadUpTo(Declared);
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		ReceivedBody = Body;
		bWholeBody = bWhole;
	}
	Changed.notify_all();
	if (bWhole)
	{
		const std::string Answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
		::send(Connection, Answer.data(), Answer.size(), MSG_NOSIGNAL);
	}
}

bool FMidBodyHoldingServer::WaitFor(bool FMidBodyHoldingServer::*Flag, double TimeoutSeconds)
{
	std::unique_lock<std::mutex> Lock(Mutex);
	return Changed.wait_for(Lock, std::chrono::duration<double>(TimeoutSeconds), [&] { return this->*Flag; });
}

bool FMidBodyHoldingServer::WaitUntilHeld(double TimeoutSeconds)
{
	return WaitFor(&FMidBodyHoldingServer::bHeld, TimeoutSeconds);
}

bool FMidBodyHoldingServer::WaitForWholeBody(double TimeoutSeconds)
{
	return WaitFor(&FMidBodyHoldingServer::bWholeBody, TimeoutSeconds);
}

void FMidBodyHoldingServer::Release()
{
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		bReleased = true;
	}
	Changed.notify_all();
}

std::string FMidBodyHoldingServer::Body() const
{
	std::lock_guard<std::mutex> Lock(Mutex);
	return ReceivedBody;
}

uint64_t FMidBodyHoldingServer::DeclaredLength() const
{
	std::lock_guard<std::mutex> Lock(Mutex);
	return ContentLength;
}
