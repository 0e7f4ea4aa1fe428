// One executeHttpRequests with far more requests than the process may open files: the
// engine's connection limits let them wait their turn, so every one is answered.
#include "WebComHttpTestSupport.h"

#include <sys/resource.h>

#include <filesystem>
#include <map>

namespace
{
	// Lowers the soft limit on open files for as long as this object lives.
	class FOpenFileLimit
	{
	public:
		explicit FOpenFileLimit(rlim_t Files)
		{
			bLowered = ::getrlimit(RLIMIT_NOFILE, &Previous) == 0;
			rlimit Lowered = Previous;
			Lowered.rlim_cur = std::min(Files, Previous.rlim_max);
			bLowered = bLowered && ::setrlimit(RLIMIT_NOFILE, &Lowered) == 0;
		}
		~FOpenFileLimit()
		{
			if (bLowered)
			{
				::setrlimit(RLIMIT_NOFILE, &Previous);
			}
		}
		FOpenFileLimit(const FOpenFileLimit&) = delete;
		FOpenFileLimit& operator=(const FOpenFileLimit&) = delete;

		bool IsLowered() const { return bLowered; }

	private:
		rlimit Previous{};
		bool bLowered = false;
	};

	size_t OpenFiles()
	{
		const std::filesystem::directory_iterator Descriptors("/proc/self/fd");
		return size_t(std::distance(std::filesystem::begin(Descriptors), std::filesystem::end(Descriptors)));
	}
}

class LargeBatchTest : public FWebComHttpTest
{
};

TEST_F(LargeBatchTest, TwoThousandGetsUnderAnOpenFileLimitOf256AreEachAnsweredOnceWith200)
{
	constexpr int32 Count = 2000;
	constexpr rlim_t FileLimit = 256;
	Server.SetPage("/page", 200, "ok");
	TArray<FhttpRequest> Requests;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Requests.Append(CreateGET(Url("/page?" + std::to_string(Index)), {}, FString::Printf(TEXT("r%d"), Index)));
	}
	ASSERT_EQ(Requests.Num(), Count);

	ASSERT_LT(OpenFiles(), FileLimit / 2) << "the test itself holds too many files to show the limit";
	FOpenFileLimit Limit(FileLimit);
	ASSERT_TRUE(Limit.IsLowered());
	Execute(Requests);
	ASSERT_TRUE(WaitForCompletes(size_t(Count), 120.0));
	ASSERT_TRUE(WaitUntilFinished());

	std::map<std::string, int> AnswersById;
	for (const FCompleteCall& Complete : Recorder->Completes)
	{
		++AnswersById[Complete.requestID.ToUtf8()];
		EXPECT_EQ(Complete.statusCode, 200) << Complete.requestID.ToUtf8() << ": " << (Complete.data.IsEmpty() ? "" : Complete.data[0].ToUtf8());
	}
	EXPECT_EQ(Recorder->Completes.size(), size_t(Count));
	EXPECT_EQ(AnswersById.size(), size_t(Count));
	for (const auto& [Id, Answers] : AnswersById)
	{
		EXPECT_EQ(Answers, 1) << Id;
	}
	EXPECT_EQ(Received().size(), size_t(Count));
}
