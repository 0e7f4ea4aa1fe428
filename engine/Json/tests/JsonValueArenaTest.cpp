// Values made from an arena (as the struct conversion makes them) are ordinary
// shared values: they outlive the arena and the rest of their tree, and may be
// released on any thread, as may a part of a parsed document. Run under the address
// and thread sanitizers, these cases show that the arena's blocks go exactly when
// the last of its values does.
#include "JsonTestHelpers.h"

#include "Dom/JsonValueArena.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(JsonValueArenaTest, ValuesOutliveTheArenaThatMadeThem)
{
	TSharedPtr<FJsonValue> Kept;
	TSharedPtr<FJsonObject> Object;
	{
		FJsonValueArena Arena;
		for (int32 Index = 0; Index < 10000; ++Index)
		{
			// Enough values to fill several blocks; all but the last two go at once.
			Kept = Arena.MakeShared<FJsonValueString>(FString::Printf(TEXT("value %d"), Index));
		}
		Object = Arena.MakeShared<FJsonObject>();
		Object->SetField(TEXT("kept"), Kept);
	}
	EXPECT_EQ(Kept->AsString(), TEXT("value 9999"));
	EXPECT_EQ(Object->GetStringField(TEXT("kept")), TEXT("value 9999"));
	Object.Reset();
	EXPECT_EQ(Kept->AsString(), TEXT("value 9999"));
}

TEST(JsonValueArenaTest, AnArenaThatMadeNothingEndsCleanly)
{
	FJsonValueArena Arena;
}

TEST(JsonValueArenaTest, APartOfAParsedDocumentOutlivesTheDocument)
{
	TSharedPtr<FJsonValue> Part;
	{
		const TSharedPtr<FJsonObject> Root = JsonTest::ParseObject(TEXT("{\"a\":[1,2,{\"b\":\"text\"}],\"c\":true}"));
		ASSERT_TRUE(Root);
		Part = Root->GetArrayField(TEXT("a"))[2];
	}
	ASSERT_TRUE(Part);
	EXPECT_EQ(Part->AsObject()->GetStringField(TEXT("b")), TEXT("text"));
}

TEST(JsonValueArenaTest, ValuesMayBeReleasedOnOtherThreads)
{
	constexpr int32 Threads = 4;
	constexpr int32 ValuesPerThread = 5000;
	std::vector<std::vector<TSharedPtr<FJsonValue>>> Shares(Threads);
	{
		FJsonValueArena Arena;
		for (int32 Index = 0; Index < Threads * ValuesPerThread; ++Index)
		{
			const TSharedPtr<FJsonValue> Value = Arena.MakeShared<FJsonValueNumber>(double(Index));
			// Every value is shared by two threads, so its last release may happen on either.
			Shares[Index % Threads].push_back(Value);
			Shares[(Index + 1) % Threads].push_back(Value);
		}
	}
	std::vector<std::thread> Releasers;
	for (std::vector<TSharedPtr<FJsonValue>>& Share : Shares)
	{
		Releasers.emplace_back([&Share] {
			double Sum = 0.0;
			for (const TSharedPtr<FJsonValue>& Value : Share)
			{
				Sum += Value->AsNumber();
			}
			EXPECT_GT(Sum, 0.0);
			Share.clear();
		});
	}
	for (std::thread& Releaser : Releasers)
	{
		Releaser.join();
	}
}
