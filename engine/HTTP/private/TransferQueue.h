#pragma once

#include "HttpTransfer.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// How many transfers may hold a connection at once, in all and to one server; 1 at least.
struct FConnectionLimits
{
	int32_t Total = 64;
	int32_t PerServer = 16;
};

// The transfers that wait for a connection, in the order they were started, and those
// that hold one. A transfer starts once both limits leave room for it; one waiting for a
// busy server never holds back a transfer to another. Worker thread only.
class FTransferQueue
{
public:
	// Lowering the limits ends no running transfer: new ones wait until the running ones
	// are below the new limits.
	void SetLimits(FConnectionLimits InLimits);
	const FConnectionLimits& GetLimits() const { return Limits; }

	void Add(std::shared_ptr<FHttpTransfer> Transfer);
	// Takes a transfer out of the queue before it started; null when it is not waiting.
	std::shared_ptr<FHttpTransfer> RemoveWaiting(uint64_t Id);
	// The waiting transfers that may start now, oldest first; each holds its place among
	// the running until Release. Looks through the queue only when a transfer came or
	// went, or the limits changed, since the last call.
	std::vector<std::shared_ptr<FHttpTransfer>> TakeStartable();
	// A transfer taken by TakeStartable has ended, or never got going.
	void Release(uint64_t Id);

	size_t GetNumWaiting() const { return Waiting.size(); }
	size_t GetNumRunning() const { return RunningServers.size(); }

	// The server a URL connects to, as "host:port" with the scheme's port filled in and
	// the host in lower case; empty when the URL cannot be read.
	static std::string ServerOf(const std::string& Url);

private:
	struct FWaitingTransfer
	{
		std::shared_ptr<FHttpTransfer> Transfer;
		std::string Server;
	};

	FConnectionLimits Limits;
	std::list<FWaitingTransfer> Waiting;
	// Running transfers by id, and how many run per server.
	std::unordered_map<uint64_t, std::string> RunningServers;
	std::unordered_map<std::string, int32_t> RunningPerServer;
	bool bMayStart = false;
};
