/*
 * Pins down behaviour of the map, set and array that callers can observe: key matching without
 * case, iteration order after removals, removal while iterating, and element values after edits
 * and moves.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

TEST(MapTest, KeysIgnoreCaseAndReplaceInPlace)
{
	TMap<FString, int32> Map;
	Map.Add(TEXT("Alpha"), 1);
	Map.Add(TEXT("Beta"), 2);
	Map.Add(TEXT("ALPHA"), 3);

	ASSERT_EQ(Map.Num(), 2);
	ASSERT_NE(Map.Find(TEXT("alpha")), nullptr);
	EXPECT_EQ(*Map.Find(TEXT("alpha")), 3);

	TArray<FString> Keys;
	Map.GetKeys(Keys);
	ASSERT_EQ(Keys.Num(), 2);
	// The replaced pair keeps its place and takes the new spelling.
	EXPECT_TRUE(Keys[0].Equals(TEXT("ALPHA"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Keys[1].Equals(TEXT("Beta"), ESearchCase::CaseSensitive));
}

TEST(MapTest, StorageOrderRefillsMostRecentHole)
{
	TMap<int32, int32> Map;
	for (int32 I = 0; I < 6; ++I)
	{
		Map.Add(I, I * 10);
	}
	Map.Remove(1);
	Map.Remove(4);
	Map.Add(100, 0); // fills the hole of 4 (freed last)
	Map.Add(200, 0); // then the hole of 1
	Map.Add(300, 0); // then the end

	TArray<int32> Order;
	Map.GetKeys(Order);
	// Keys come out by slot, not by insertion time: 200 sits in slot 1, 100 in slot 4, and 300 is
	// appended.
	EXPECT_EQ(Order, (TArray<int32>{0, 200, 2, 3, 100, 5, 300}));

	// A copy must keep the same order and still find every key.
	const TMap<int32, int32> Copy = Map;
	TArray<int32> CopyOrder;
	Copy.GetKeys(CopyOrder);
	EXPECT_EQ(CopyOrder, Order);
	for (int32 Key : Order)
	{
		EXPECT_TRUE(Copy.Contains(Key));
	}
}

TEST(SetTest, ManyElementsStayFindableThroughRehashAndRemoval)
{
	TSet<FString> Set;
	for (int32 I = 0; I < 2000; ++I)
	{
		Set.Add(FString::Printf(TEXT("Item%d"), I));
	}
	for (int32 I = 0; I < 2000; I += 2)
	{
		// Upper-case spelling here and lower-case below must both reach the entries added as
		// "Item".
		EXPECT_EQ(Set.Remove(FString::Printf(TEXT("ITEM%d"), I)), 1);
	}
	EXPECT_EQ(Set.Num(), 1000);
	for (int32 I = 0; I < 2000; ++I)
	{
		EXPECT_EQ(Set.Contains(FString::Printf(TEXT("item%d"), I)), I % 2 == 1) << I;
	}
	int32 Seen = 0;
	for (auto It = Set.CreateIterator(); It; ++It)
	{
		// Removing the current element must leave the iterator able to advance, visiting each
		// remaining element once.
		It.RemoveCurrent();
		++Seen;
	}
	EXPECT_EQ(Seen, 1000);
	EXPECT_EQ(Set.Num(), 0);
}

TEST(ArrayTest, EditingKeepsElementsIntact)
{
	TArray<FString> Array{TEXT("a"), TEXT("b"), TEXT("c")};
	Array.Insert(TEXT("x"), 1);
	// The argument refers into storage that growing may move, so its value must survive that. The
	// array goes from a, x, b, c to a, x, b, c, a.
	Array.Add(Array[0]); // an element of the array itself
	Array.RemoveAt(2);
	ASSERT_EQ(Array.Num(), 4);
	EXPECT_EQ(Array[0], TEXT("a"));
	EXPECT_EQ(Array[1], TEXT("x"));
	EXPECT_EQ(Array[2], TEXT("c"));
	EXPECT_EQ(Array[3], TEXT("a"));
	// Matching ignores case, so both "a" elements go.
	EXPECT_EQ(Array.Remove(TEXT("A")), 2);
	EXPECT_EQ(Array.Num(), 2);
	TArray<FString> Moved = std::move(Array);
	EXPECT_EQ(Array.Num(), 0);
	EXPECT_EQ(Moved.Num(), 2);
}
