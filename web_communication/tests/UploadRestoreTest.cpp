// The restore worker: what it does to a streamed upload's file two seconds after the
// upload finished, and what it leaves alone.
#include "TruncateUploadedFileThread.h"
#include "UploadTestSupport.h"
#include "WebCommunicationRequestCompleteObject.h"

namespace
{
	using EUpload = EHTTPWebComFileUploadType;

	FhttpRequest RestoreDescription(EHTTPWebComRequestType RequestType, const FString& FilePath, int64 OriginalFileSize)
	{
		FhttpRequest Description;
		Description.requestType = RequestType;
		Description.filePath = FilePath;
		Description.originalFileSize = OriginalFileSize;
		return Description;
	}
}

TEST_F(FUploadTest, OverlappingUploadsOfOneFileEndAtItsSizeBeforeTheFirstInEitherOrder)
{
	// Two uploads of one file, the second built while the first still ran: the file
	// carries both tails, and each upload recorded the size it found.
	struct FOverlap
	{
		FString Relative;
		FhttpRequest First;
		FhttpRequest Second;
	};
	std::vector<FOverlap> Overlaps;
	for (const FString Relative : {TEXT("first-restored-first.bin"), TEXT("second-restored-first.bin")})
	{
		WriteNative(Relative, "12345678");
		FOverlap Overlap{Relative, DescribePut(EUpload::PUT_STREAM_MP, Relative), DescribePut(EUpload::PUT_STREAM_MP, Relative)};
		ASSERT_TRUE(Build(Overlap.First));
		ASSERT_TRUE(Build(Overlap.Second));
		const std::string FirstTail = ClosingBoundaryText("UE4WebCommunicationPlugin_8");
		EXPECT_EQ(Overlap.Second.originalFileSize, int64(8 + FirstTail.size()));
		EXPECT_EQ(ReadNative(Relative),
			"12345678" + FirstTail + ClosingBoundaryText("UE4WebCommunicationPlugin_" + std::to_string(8 + FirstTail.size())));
		Overlaps.push_back(Overlap);
	}
	QueueUploadRestore(Overlaps[0].First.requestObject->request);
	QueueUploadRestore(Overlaps[0].Second.requestObject->request);
	QueueUploadRestore(Overlaps[1].Second.requestObject->request);
	QueueUploadRestore(Overlaps[1].First.requestObject->request);
	for (const FOverlap& Overlap : Overlaps)
	{
		SCOPED_TRACE(Overlap.Relative.ToUtf8());
		ASSERT_TRUE(WaitForRestore(Path(Overlap.Relative)));
		EXPECT_EQ(ReadNative(Overlap.Relative), "12345678");
	}
}

TEST_F(FUploadTest, ARestoreLeavesAFileThatChangedMeanwhileAlone)
{
	struct FCase
	{
		FString Relative;
		// What happens to the file between the upload and its restore; nullopt deletes it.
		std::optional<std::string> Meanwhile;
	};
	const std::vector<FCase> Cases = {
		// Rewritten with other bytes where the closing boundary was.
		{TEXT("rewritten.bin"), std::string("hello, rewritten with other bytes past the old end")},
		{TEXT("shortened.bin"), std::string("hi")},
		{TEXT("deleted.bin"), std::nullopt},
	};
	for (const FCase& Case : Cases)
	{
		WriteNative(Case.Relative, "hello");
		FhttpRequest Description = DescribePut(EUpload::PUT_STREAM_MP, Case.Relative);
		ASSERT_TRUE(Build(Description));
		if (Case.Meanwhile)
		{
			WriteNative(Case.Relative, *Case.Meanwhile);
		}
		else
		{
			std::filesystem::remove(Native(Case.Relative));
		}
		QueueUploadRestore(Description.requestObject->request);
		EXPECT_TRUE(IsUploadRestorePending(Path(Case.Relative)));
	}
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Relative.ToUtf8());
		// Unlisted all the same, so the file may be uploaded again.
		ASSERT_TRUE(WaitForRestore(Path(Case.Relative)));
		if (Case.Meanwhile)
		{
			EXPECT_EQ(ReadNative(Case.Relative), *Case.Meanwhile);
		}
		else
		{
			EXPECT_FALSE(ExistsNative(Case.Relative)) << "a restore must not create the file";
		}
	}
}

TEST_F(FUploadTest, OnlyPreparedStreamedUploadsAreHandedOverAndOnlyUploadCopiesAreDeleted)
{
	WriteNative(TEXT("mine.txt"), "mine");
	const FString Mine = Path(TEXT("mine.txt"));
	// Descriptions the builder never prepared, or of other types, are not listed.
	for (const FhttpRequest& Ignored : {RestoreDescription(EHTTPWebComRequestType::PUT, Mine, 4),
			 RestoreDescription(EHTTPWebComRequestType::PUT_STREAM_BLANK, Mine, 4), RestoreDescription(EHTTPWebComRequestType::GET, Mine, 4),
			 RestoreDescription(EHTTPWebComRequestType::PUT_STREAM_MP, Mine, 0), RestoreDescription(EHTTPWebComRequestType::PUT_STREAM_COPY, TEXT(""), 4)})
	{
		QueueUploadRestore(Ignored);
		EXPECT_FALSE(IsUploadRestorePending(Mine));
	}
	// A copy restore never deletes a file that is not an upload copy.
	QueueUploadRestore(RestoreDescription(EHTTPWebComRequestType::PUT_STREAM_COPY, Mine, 4));
	// Listed by its path, compared without regard to case.
	EXPECT_TRUE(IsUploadRestorePending(Path(TEXT("MINE.TXT"))));
	ASSERT_TRUE(WaitForRestore(Mine));
	EXPECT_EQ(ReadNative(TEXT("mine.txt")), "mine");
}
