#pragma once

#include "CoreTypes.h"

#include <atomic>
#include <utility>

// A queue with exactly one producer thread and one consumer thread, and no lock.
//
// A singly linked list that always holds one empty node at its consumer end. Head,
// the newest node, belongs to the producer; Tail, the empty node, to the consumer.
// The producer publishes a node by storing it in the newest node's Next with release
// order, after the node's item was written; the consumer reads Next with acquire
// order, so it sees the item whole. Only the consumer frees nodes, and only nodes it
// has moved past, which the producer no longer touches.
template <typename ItemType>
class TLockFreeQueue
{
public:
	TLockFreeQueue()
		: Head(new FNode())
		, Tail(Head)
	{
	}

	// Frees the nodes still linked; neither thread may use the queue any more.
	~TLockFreeQueue()
	{
		while (Tail)
		{
			FNode* Next = Tail->Next.load(std::memory_order_relaxed);
			delete Tail;
			Tail = Next;
		}
	}

	TLockFreeQueue(const TLockFreeQueue&) = delete;
	TLockFreeQueue& operator=(const TLockFreeQueue&) = delete;

	// Producer only.
	void Enqueue(ItemType Item)
	{
		FNode* Node = new FNode(std::move(Item));
		Head->Next.store(Node, std::memory_order_release);
		Head = Node;
	}

	// Consumer only. False, leaving OutItem alone, while the queue is empty.
	bool Dequeue(ItemType& OutItem)
	{
		FNode* Next = Tail->Next.load(std::memory_order_acquire);
		if (!Next)
		{
			return false;
		}
		OutItem = std::move(Next->Item);
		// The node becomes the empty one: what it held must not linger until it is freed.
		Next->Item = ItemType();
		delete std::exchange(Tail, Next);
		return true;
	}

	// Consumer only.
	bool IsEmpty() const { return Tail->Next.load(std::memory_order_acquire) == nullptr; }

private:
	struct FNode
	{
		FNode() = default;
		explicit FNode(ItemType&& InItem) : Item(std::move(InItem)) {}

		std::atomic<FNode*> Next{nullptr};
		ItemType Item;
	};

	// On cache lines of their own: each end is written by its own thread.
	alignas(64) FNode* Head;
	alignas(64) FNode* Tail;
};
