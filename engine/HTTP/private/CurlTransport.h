#pragma once

#include "HttpTransfer.h"
#include "TransferQueue.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

class FCurlEasyTransfer;

// Runs every transfer on one worker thread that owns a curl multi handle, so the caller
// never waits on the network and connections are kept alive between transfers. The
// caller hands in starts and cancels; the worker hands back the transfers that changed.
// Started transfers beyond the connection limits wait in the worker's queue, in order;
// their time-outs run from the moment they get a connection.
class FCurlTransport
{
public:
	FCurlTransport();
	// Stops the worker; transfers still running end without being handed back.
	~FCurlTransport();
	FCurlTransport(const FCurlTransport&) = delete;
	FCurlTransport& operator=(const FCurlTransport&) = delete;

	void Start(std::shared_ptr<FHttpTransfer> Transfer);
	// Ends a started transfer, running or waiting; it is handed back finished and
	// unsuccessful, unless it had already finished on its own.
	void Cancel(std::shared_ptr<FHttpTransfer> Transfer);
	// The transfers with news since they were last handed back, each once.
	std::vector<std::shared_ptr<FHttpTransfer>> TakeChangedTransfers();
	// Applies to transfers that start from now on; running ones carry on.
	void SetConnectionLimits(FConnectionLimits Limits);

private:
	enum class ECommand { Start, Cancel };
	struct FCommand
	{
		ECommand Kind;
		std::shared_ptr<FHttpTransfer> Transfer;
	};

	void Queue(ECommand Kind, std::shared_ptr<FHttpTransfer> Transfer);
	void Run();
	void RunCommands(std::vector<FCommand>& Commands);
	void ApplyConnectionLimits(const FConnectionLimits& Limits);
	void StartWaitingTransfers();
	void StartTransfer(const std::shared_ptr<FHttpTransfer>& Transfer);
	void CancelTransfer(const std::shared_ptr<FHttpTransfer>& Transfer);
	void CollectFinishedTransfers();
	void EndStalledTransfers();
	// Takes a running transfer off the multi handle and finishes it unsuccessfully.
	void Abort(uint64_t Id, const char* Reason);
	void HandBack(const std::shared_ptr<FHttpTransfer>& Transfer);

	CURLM* Multi;

	std::mutex CommandMutex;
	std::vector<FCommand> Commands;
	std::optional<FConnectionLimits> NewLimits = FConnectionLimits();
	bool bStopping = false;

	std::mutex HandBackMutex;
	std::vector<std::shared_ptr<FHttpTransfer>> Changed;

	// Worker thread only.
	FTransferQueue TransferQueue;
	std::unordered_map<uint64_t, std::unique_ptr<FCurlEasyTransfer>> Running;

	std::thread Worker;
};
