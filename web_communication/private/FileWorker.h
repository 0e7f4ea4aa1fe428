#pragma once

#include "CoreMinimal.h"
#include "HAL/Event.h"
#include "HAL/Runnable.h"
#include "HAL/RunnableThread.h"
#include "LockFreeQueue.h"
#include "Misc/Guid.h"
#include "Misc/WorkInFlight.h"

#include <atomic>

#include <utility>

// A background thread that works through jobs which only the game thread queues, one
// at a time in queue order, and sleeps while there are none. Workers are created on
// first use and never stopped: Run never returns, and nothing destroys a worker, so
// jobs still queued when the process exits are lost.
template <typename JobType>
class TFileWorker : public FRunnable
{
public:
	// Game thread only: the queue has this one producer.
	void AddJob(JobType Job)
	{
		++numJobs;
		jobQueue.Enqueue(std::move(Job));
		// After the job is linked: a worker that already looked at an empty queue and
		// is about to wait finds the signal kept and looks again.
		wakeEvent.Trigger();
	}

	uint32 Run() override
	{
		for (;;)
		{
			JobType Job;
			while (jobQueue.Dequeue(Job))
			{
				Process(Job);
				--numJobs;
			}
			// A signal whose job was drained above only brings us back to an empty queue.
			wakeEvent.Wait();
		}
	}

protected:
	// Starts the thread, named by the worker's class followed by a new GUID. The thread
	// may run before runnableThread is stored; nothing it does reads that member.
	void Start(const TCHAR* ClassName)
	{
		const FString ThreadName = FString(ClassName) + FGuid::NewGuid().ToString(EGuidFormats::Digits);
		runnableThread = FRunnableThread::Create(this, *ThreadName, 0, TPri_Normal);
		// Never removed: the worker is never destroyed.
		WorkInFlight::AddCounter([this] { return numJobs.load(); });
	}

	// Runs on the worker's thread.
	virtual void Process(JobType& Job) = 0;

private:
	TLockFreeQueue<JobType> jobQueue;
	FRunnableThread* runnableThread = nullptr;
	// Jobs queued and not yet done, the one being processed included: work in flight.
	std::atomic<int32> numJobs{0};
	// Auto-reset: a trigger while the worker is busy stays set until its next wait.
	FEvent wakeEvent{false};
};
