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
// first use and run until the module shuts down, which stops them only once every job
// queued so far is done, so that nothing handed over is lost at exit.
template <typename JobType>
class TFileWorker : public FRunnable
{
public:
	~TFileWorker() override { WorkInFlight::RemoveCounter(workCounter); }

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
			// Read before draining: every job queued before the stop is then seen below.
			const bool bStopping = bStopRequested.load(std::memory_order_acquire);
			JobType Job;
			while (jobQueue.Dequeue(Job))
			{
				Process(Job);
				--numJobs;
			}
			if (bStopping)
			{
				return 0;
			}
			// A signal whose job was drained above only brings us back to an empty queue.
			wakeEvent.Wait();
		}
	}

	// Any thread; the worker finishes what is queued, then ends.
	void Stop() override
	{
		bStopRequested.store(true, std::memory_order_release);
		stopEvent.Trigger();
		wakeEvent.Trigger();
	}

	// Game thread, at shutdown: returns once every job queued so far is done and the
	// thread has ended.
	void StopAfterDraining()
	{
		runnableThread->Kill(true);
		delete std::exchange(runnableThread, nullptr);
	}

protected:
	// Starts the thread, named by the worker's class followed by a new GUID. The thread
	// may run before runnableThread is stored; nothing it does reads that member.
	void Start(const TCHAR* ClassName)
	{
		const FString ThreadName = FString(ClassName) + FGuid::NewGuid().ToString(EGuidFormats::Digits);
		runnableThread = FRunnableThread::Create(this, *ThreadName, 0, TPri_Normal);
		workCounter = WorkInFlight::AddCounter([this] { return numJobs.load(); });
	}

	// Waits up to Seconds, less once the worker is asked to stop: at shutdown no job
	// waits for a time that serves only a running process.
	void WaitUnlessStopping(double Seconds)
	{
		if (Seconds > 0.0)
		{
			stopEvent.Wait(uint32(Seconds * 1000.0 + 0.5));
		}
	}

	// Runs on the worker's thread.
	virtual void Process(JobType& Job) = 0;

private:
	TLockFreeQueue<JobType> jobQueue;
	FRunnableThread* runnableThread = nullptr;
	// Jobs queued and not yet done, the one being processed included: work in flight.
	std::atomic<int32> numJobs{0};
	// The handle of that count, for as long as the worker lives.
	int32 workCounter = 0;
	// Auto-reset: a trigger while the worker is busy stays set until its next wait.
	FEvent wakeEvent{false};
	// Manual-reset: once stopping, every wait of WaitUnlessStopping returns at once.
	FEvent stopEvent{true};
	std::atomic<bool> bStopRequested{false};
};

// At shutdown: drains and ends the one worker of its kind, kept at Instance, if there is
// one, and destroys it, so that a module loaded again starts a new one on first use.
template <typename WorkerType>
void StopAndDestroyWorker(WorkerType*& Instance)
{
	if (Instance)
	{
		Instance->StopAfterDraining();
		delete std::exchange(Instance, nullptr);
	}
}
