/*
 * Decides which transfers may run, counting those that hold a place by id and by server. Add puts
 * a transfer in Waiting, TakeStartable moves it to the running counts, and Release must follow
 * when it ends, or its place stays taken.
 */
#include "TransferQueue.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <utility>

void FTransferQueue::SetLimits(FConnectionLimits InLimits)
{
	Limits = InLimits;
	bMayStart = true;
}

void FTransferQueue::Add(std::shared_ptr<FHttpTransfer> Transfer)
{
	std::string Server = ServerOf(Transfer->GetRequest().Url);
	Waiting.push_back({std::move(Transfer), std::move(Server)});
	bMayStart = true;
}

std::shared_ptr<FHttpTransfer> FTransferQueue::RemoveWaiting(uint64_t Id)
{
	const auto Found = std::find_if(Waiting.begin(), Waiting.end(), [Id](const FWaitingTransfer& Entry) { return Entry.Transfer->GetId() == Id; });
	if (Found == Waiting.end())
	{
		return nullptr;
	}
	std::shared_ptr<FHttpTransfer> Transfer = std::move(Found->Transfer);
	Waiting.erase(Found);
	return Transfer;
}

std::vector<std::shared_ptr<FHttpTransfer>> FTransferQueue::TakeStartable()
{
	std::vector<std::shared_ptr<FHttpTransfer>> Startable;
	// Removing a waiting transfer frees no place, so RemoveWaiting leaves this flag alone.
	if (!std::exchange(bMayStart, false))
	{
		return Startable;
	}
	// With Total 3, PerServer 2 and servers A, A, A, B waiting, both first A and then B start; the
	// third A keeps its position.
	for (auto Entry = Waiting.begin(); Entry != Waiting.end() && int32_t(RunningServers.size()) < Limits.Total;)
	{
		int32_t& OnServer = RunningPerServer[Entry->Server];
		if (OnServer >= Limits.PerServer)
		{
			++Entry;
			continue;
		}
		++OnServer;
		RunningServers.emplace(Entry->Transfer->GetId(), std::move(Entry->Server));
		Startable.push_back(std::move(Entry->Transfer));
		Entry = Waiting.erase(Entry);
	}
	return Startable;
}

void FTransferQueue::Release(uint64_t Id)
{
	const auto Found = RunningServers.find(Id);
	// An id that holds no place is ignored, so a second Release cannot lower a count twice.
	if (Found == RunningServers.end())
	{
		return;
	}
	const auto Count = RunningPerServer.find(Found->second);
	if (Count != RunningPerServer.end() && --Count->second <= 0)
	{
		// Dropping a count at zero keeps the map from growing with every server ever used.
		RunningPerServer.erase(Count);
	}
	RunningServers.erase(Found);
	bMayStart = true;
}

std::string FTransferQueue::ServerOf(const std::string& Url)
{
	CURLU* Parsed = curl_url();
	std::string Server;
	char* Host = nullptr;
	char* Port = nullptr;
	// An https URL for host "Example" without a port gives "example:443". URLs that cannot be read
	// share the empty name, and so one per-server limit.
	if (Parsed && curl_url_set(Parsed, CURLUPART_URL, Url.c_str(), 0) == CURLUE_OK
		&& curl_url_get(Parsed, CURLUPART_HOST, &Host, 0) == CURLUE_OK
		&& curl_url_get(Parsed, CURLUPART_PORT, &Port, CURLU_DEFAULT_PORT) == CURLUE_OK)
	{
		Server = std::string(Host) + ":" + Port;
		std::transform(Server.begin(), Server.end(), Server.begin(), [](unsigned char Char) { return char(std::tolower(Char)); });
	}
	curl_free(Host);
	curl_free(Port);
	curl_url_cleanup(Parsed);
	return Server;
}
