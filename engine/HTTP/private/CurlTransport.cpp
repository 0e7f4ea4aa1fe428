#include "CurlTransport.h"

#include "CurlEasyTransfer.h"

namespace
{
	// The longest the worker sleeps when nothing happens (curl's own timers wake it
	// sooner), and so how late a stalled transfer may be noticed.
	constexpr int IdleWaitMs = 250;
}

FCurlTransport::FCurlTransport()
{
	curl_global_init(CURL_GLOBAL_DEFAULT);
	Multi = curl_multi_init();
	// Started last, because Run uses the multi handle at once.
	Worker = std::thread([this] { Run(); });
}

FCurlTransport::~FCurlTransport()
{
	{
		std::lock_guard Lock(CommandMutex);
		bStopping = true;
	}
	curl_multi_wakeup(Multi);
	// The worker uses the multi handle until it returns, so the handle may go only after the join.
	// Commands still queued by then are dropped.
	Worker.join();
	curl_multi_cleanup(Multi);
	curl_global_cleanup();
}

void FCurlTransport::Start(std::shared_ptr<FHttpTransfer> Transfer)
{
	Queue(ECommand::Start, std::move(Transfer));
}

void FCurlTransport::Cancel(std::shared_ptr<FHttpTransfer> Transfer)
{
	Queue(ECommand::Cancel, std::move(Transfer));
}

void FCurlTransport::SetConnectionLimits(FConnectionLimits Limits)
{
	{
		std::lock_guard Lock(CommandMutex);
		NewLimits = Limits;
	}
	curl_multi_wakeup(Multi);
}

std::vector<std::shared_ptr<FHttpTransfer>> FCurlTransport::TakeChangedTransfers()
{
	std::lock_guard Lock(HandBackMutex);
	return std::exchange(Changed, {});
}

void FCurlTransport::Queue(ECommand Kind, std::shared_ptr<FHttpTransfer> Transfer)
{
	{
		std::lock_guard Lock(CommandMutex);
		Commands.push_back({Kind, std::move(Transfer)});
	}
	// A wake-up sent while the worker is not polling ends its next poll at once, so a command that
	// just missed a batch does not wait out the 250 ms.
	curl_multi_wakeup(Multi);
}

void FCurlTransport::Run()
{
	std::vector<FCommand> Batch;
	while (true)
	{
		std::optional<FConnectionLimits> Limits;
		{
			std::lock_guard Lock(CommandMutex);
			if (bStopping)
			{
				break;
			}
			Batch.swap(Commands);
			Limits = std::exchange(NewLimits, std::nullopt);
		}
		if (Limits)
		{
			ApplyConnectionLimits(*Limits);
		}
		RunCommands(Batch);

		int StillRunning = 0;
		curl_multi_perform(Multi, &StillRunning);
		CollectFinishedTransfers();
		EndStalledTransfers();
		// Places freed above are taken before the wait, whose time-out curl shortens for
		// the transfers just added.
		StartWaitingTransfers();
		for (const auto& [Id, Easy] : Running)
		{
			HandBack(Easy->GetTransfer());
		}
		curl_multi_poll(Multi, nullptr, 0, IdleWaitMs, nullptr);
	}
	for (auto& [Id, Easy] : Running)
	{
		curl_multi_remove_handle(Multi, Easy->GetHandle());
	}
	Running.clear();
}

void FCurlTransport::RunCommands(std::vector<FCommand>& Batch)
{
	// In the order queued, so a cancel always finds the start queued before it.
	for (const FCommand& Command : Batch)
	{
		if (Command.Kind == ECommand::Start)
		{
			TransferQueue.Add(Command.Transfer);
		}
		else
		{
			CancelTransfer(Command.Transfer);
		}
	}
	Batch.clear();
}

void FCurlTransport::ApplyConnectionLimits(const FConnectionLimits& Limits)
{
	TransferQueue.SetLimits(Limits);
	// Idle connections kept alive count against the open files as well: curl keeps no
	// more of them than may run at once.
	curl_multi_setopt(Multi, CURLMOPT_MAXCONNECTS, long(TransferQueue.GetLimits().Total));
}

void FCurlTransport::StartWaitingTransfers()
{
	for (const std::shared_ptr<FHttpTransfer>& Transfer : TransferQueue.TakeStartable())
	{
		StartTransfer(Transfer);
	}
}

void FCurlTransport::StartTransfer(const std::shared_ptr<FHttpTransfer>& Transfer)
{
	// Made only now, so that the stall time-out, like curl's connect time-out, leaves out
	// the time spent waiting in the queue.
	auto Easy = std::make_unique<FCurlEasyTransfer>(Transfer);
	std::string Error;
	if (!Easy->Configure(Error) || curl_multi_add_handle(Multi, Easy->GetHandle()) != CURLM_OK)
	{
		TransferQueue.Release(Transfer->GetId());
		Transfer->Finish(false, Error.empty() ? "curl refused the transfer" : Error);
		HandBack(Transfer);
		return;
	}
	Running.emplace(Transfer->GetId(), std::move(Easy));
}

void FCurlTransport::CancelTransfer(const std::shared_ptr<FHttpTransfer>& Transfer)
{
	if (const std::shared_ptr<FHttpTransfer> Waiting = TransferQueue.RemoveWaiting(Transfer->GetId()))
	{
		Waiting->Finish(false, "cancelled");
		HandBack(Waiting);
		return;
	}
	Abort(Transfer->GetId(), "cancelled");
}

void FCurlTransport::EndStalledTransfers()
{
	const auto Now = std::chrono::steady_clock::now();
	// Collected first, because Abort erases from the map being walked.
	std::vector<uint64_t> Stalled;
	for (const auto& [Id, Easy] : Running)
	{
		if (Easy->HasStalled(Now))
		{
			Stalled.push_back(Id);
		}
	}
	for (uint64_t Id : Stalled)
	{
		Abort(Id, "no byte moved within the activity time-out");
	}
}

void FCurlTransport::Abort(uint64_t Id, const char* Reason)
{
	const auto Found = Running.find(Id);
	if (Found == Running.end())
	{
		return;
	}
	std::unique_ptr<FCurlEasyTransfer> Easy = std::move(Found->second);
	Running.erase(Found);
	TransferQueue.Release(Id);
	curl_multi_remove_handle(Multi, Easy->GetHandle());
	Easy->GetTransfer()->Finish(false, Reason);
	HandBack(Easy->GetTransfer());
}

void FCurlTransport::CollectFinishedTransfers()
{
	int Left = 0;
	while (CURLMsg* Message = curl_multi_info_read(Multi, &Left))
	{
		if (Message->msg != CURLMSG_DONE)
		{
			continue;
		}
		char* Private = nullptr;
		curl_easy_getinfo(Message->easy_handle, CURLINFO_PRIVATE, &Private);
		const CURLcode Result = Message->data.result;
		const auto Found = Running.find(reinterpret_cast<FCurlEasyTransfer*>(Private)->GetTransfer()->GetId());
		if (Found == Running.end())
		{
			continue;
		}
		TransferQueue.Release(Found->first);
		std::unique_ptr<FCurlEasyTransfer> Easy = std::move(Found->second);
		Running.erase(Found);
		// The message belongs to the handle: read it before the handle goes.
		curl_multi_remove_handle(Multi, Easy->GetHandle());
		Easy->Complete(Result);
		HandBack(Easy->GetTransfer());
	}
}

void FCurlTransport::HandBack(const std::shared_ptr<FHttpTransfer>& Transfer)
{
	// True once until the game thread takes the update, so several rounds between two ticks list a
	// transfer once.
	if (Transfer->MarkHandedOffIfChanged())
	{
		std::lock_guard Lock(HandBackMutex);
		Changed.push_back(Transfer);
	}
}
