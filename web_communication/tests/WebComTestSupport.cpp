/*
 * Gives tests a scratch project directory, calls to reflected functions by name and a record of
 * the events they cause. For a call, FNodeCall writes the arguments into a parameter block, runs
 * ProcessEvent on the target and reads results from the same block. Events travel the other way:
 * FBoundRecorder ties a rooted recorder to the communication target, whose delegates reach the
 * handlers by the names registered at the end. Names in calls, bindings and registration must
 * therefore agree, which the compiler can't check.
 */
#include "WebComTestSupport.h"

#include "Async/Async.h"
#include "FileFunctionsWebCom.h"
#include "Misc/Paths.h"
#include "Testing/GameThreadPump.h"
#include "UObject/Registration.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

bool DrainGameThread()
{
	// Game-thread tasks run in the order queued: once this one has run, so have the others.
	bool bReached = false;
	AsyncTask(ENamedThreads::GameThread, [&bReached] { bReached = true; });
	// False means the marker task didn't run within five seconds. Tasks queued while draining come
	// after the marker and may still be pending.
	return PumpUntil([&bReached] { return bReached; }, 5.0);
}

UFunction* WebFunction(const TCHAR* Name)
{
	return UWebCommunicationBPLibrary::StaticClass()->FindFunctionByName(FName(Name));
}

UFunction* FileFunction(const TCHAR* Name)
{
	return UFileFunctionsWebCom::StaticClass()->FindFunctionByName(FName(Name));
}

UWebCommunicationBPLibrary* WebLibraryDefaults()
{
	return UWebCommunicationBPLibrary::StaticClass()->GetDefaultObject<UWebCommunicationBPLibrary>();
}

// Without InTarget the call goes to the default object of the function's class, which suits static
// library nodes. InFunction must be a function that was found, since its class and its parameters
// are both read here.
FNodeCall::FNodeCall(UFunction* InFunction, UObject* InTarget)
	: Function(InFunction)
	, Target(InTarget ? InTarget : InFunction->GetOuterUClass()->GetDefaultObject())
	, Block(std::make_unique<FParmsBlock>(InFunction))
{
}

FProperty* FNodeCall::Find(const TCHAR* Param) const
{
	FProperty* Property = Function->FindPropertyByName(FName(Param));
	// The string literal is never null, so it doesn't affect the condition and only puts its text
	// into the failure message.
	check(Property && "no parameter of that name");
	return Property;
}

FNodeCall& FNodeCall::Run()
{
	// Outputs land in the block that Set filled, so Get is meant for after Run, and a second Run
	// starts from the values the first one left.
	Target->ProcessEvent(Function, Block->GetData());
	return *this;
}

FProjectDirTest::FProjectDirTest()
	: PreviousProjectDir(FPaths::ProjectDir())
{
	// mkdtemp writes the unique name over the six X characters in place, so this has to be a
	// writable array and not a pointer to a literal.
	char Template[] = "/tmp/WebComTest.XXXXXX";
	const char* Created = ::mkdtemp(Template);
	EXPECT_NE(Created, nullptr);
	Root = Created ? Created : "/tmp";
	FPaths::SetProjectDir(FString::FromUtf8(Root.string()));
}

FProjectDirTest::~FProjectDirTest()
{
	// Restored before the tree is deleted, so the process is not left with a project directory
	// that has gone.
	FPaths::SetProjectDir(PreviousProjectDir);
	// Read-only leftovers must not keep the tree alive.
	std::error_code Error;
	for (const auto& Entry : std::filesystem::recursive_directory_iterator(Root, Error))
	{
		// Deleting an entry needs write permission on the directory holding it, so the bit matters
		// most on directories. It is added to the existing ones, 0555 becoming 0755, and nofollow
		// keeps the change away from a link's target.
		std::filesystem::permissions(Entry.path(), std::filesystem::perms::owner_write,
			std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow, Error);
	}
	std::filesystem::remove_all(Root, Error);
}

void FProjectDirTest::WriteNative(const FString& Relative, const std::string& Bytes) const
{
	// An ofstream creates the file but no directories. The stream is a temporary, so the file is
	// closed when the statement ends and can be read at once.
	std::filesystem::create_directories(std::filesystem::path(Native(Relative)).parent_path());
	std::ofstream(Native(Relative), std::ios::binary) << Bytes;
}

std::string FProjectDirTest::ReadNative(const FString& Relative) const
{
	// A missing file reads as an empty string; ExistsNative tells it from an empty file.
	std::ifstream Stream(Native(Relative), std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
}

bool FProjectDirTest::ExistsNative(const FString& Relative) const
{
	// symlink_status looks at the link itself, so a dangling link counts as existing.
	return std::filesystem::exists(std::filesystem::symlink_status(Native(Relative)));
}

std::string BytesOf(const TArray<uint8>& Bytes)
{
	// The explicit length keeps zero bytes: 65, 0, 66 becomes a string of three characters.
	return std::string(reinterpret_cast<const char*>(Bytes.GetData()), size_t(Bytes.Num()));
}

TArray<uint8> ArrayOf(const std::string& Bytes)
{
	return TArray<uint8>(reinterpret_cast<const uint8*>(Bytes.data()), int32(Bytes.size()));
}

void UWebComEventRecorder::OnComplete(const TArray<FString>& data, const TArray<FString>& header, int32 statusCode,
	const TArray<uint8>& byteData, FString requestID)
{
	// The braces fill FCompleteCall by position, so this order must follow its member order. The
	// same holds for the other three handlers.
	Completes.push_back({data, header, statusCode, byteData, requestID});
}

void UWebComEventRecorder::OnFileInfo(FString fileName, int64 fileSizeInBytes, int32 statusCode, FString downloadID, FString requestID)
{
	FileInfos.push_back({fileName, fileSizeInBytes, statusCode, downloadID, requestID});
}

void UWebComEventRecorder::OnDownload(float size, float megaBytesReceived, float percentDownload, float megaBit, FString requestID)
{
	Downloads.push_back({size, megaBytesReceived, percentDownload, megaBit, requestID});
}

void UWebComEventRecorder::OnUpload(float size, int32 bytesSent, float percentUpload, FString requestID)
{
	Uploads.push_back({size, bytesSent, percentUpload, requestID});
}

void UWebComEventRecorder::BindTo(UWebCommunicationBPLibrary* Target)
{
	// Adding uniquely means that binding the same recorder twice still records each event once.
	Target->onhttpRequestCompleteDelegate.AddUniqueDynamic(this, FName(TEXT("OnComplete")));
	Target->onhttpRequestCompleteGoogleInfoDelegate.AddUniqueDynamic(this, FName(TEXT("OnFileInfo")));
	Target->onhttpFileDownloadDelegate.AddUniqueDynamic(this, FName(TEXT("OnDownload")));
	Target->onhttpFileUploadDelegate.AddUniqueDynamic(this, FName(TEXT("OnUpload")));
}

void UWebComTestNodes::BindEventToRequestComplete(UWebCommunicationBPLibrary* Target, UObject* Listener, FName FunctionName)
{
	if (Target && Listener)
	{
		Target->onhttpRequestCompleteDelegate.AddUniqueDynamic(Listener, FunctionName);
	}
}

FBoundRecorder::FBoundRecorder()
	: Recorder(NewObject<UWebComEventRecorder>())
	, Target(UWebCommunicationBPLibrary::getWebCommunicationTarget())
{
	// The plain pointer in this class doesn't protect the recorder from garbage collection, so it
	// is rooted before anything can call it.
	Recorder->AddToRoot();
	Recorder->BindTo(Target);
}

FBoundRecorder::~FBoundRecorder()
{
	// Unbinding comes before unrooting, so no delegate still lists the recorder once it may be
	// collected.
	Target->onhttpRequestCompleteDelegate.RemoveAll(Recorder);
	Target->onhttpRequestCompleteGoogleInfoDelegate.RemoveAll(Recorder);
	Target->onhttpFileDownloadDelegate.RemoveAll(Recorder);
	Target->onhttpFileUploadDelegate.RemoveAll(Recorder);
	Recorder->RemoveFromRoot();
}

// Parameter names are matched to the signature by position, so each list has to follow its
// function's parameter order.
static FPackageRegistrant WebCommunicationTestsRegistrant(TEXT("/Script/WebCommunicationTests"), [](FPackageBuilder& Package)
{
	Package.Class<UWebComEventRecorder>(TEXT("WebComEventRecorder"))
		.Function<&UWebComEventRecorder::OnComplete>(TEXT("OnComplete"),
			{TEXT("data"), TEXT("header"), TEXT("statusCode"), TEXT("byteData"), TEXT("requestID")}, FUNC_None)
		.Function<&UWebComEventRecorder::OnFileInfo>(TEXT("OnFileInfo"),
			{TEXT("fileName"), TEXT("fileSizeInBytes"), TEXT("statusCode"), TEXT("downloadID"), TEXT("requestID")}, FUNC_None)
		.Function<&UWebComEventRecorder::OnDownload>(TEXT("OnDownload"),
			{TEXT("size"), TEXT("megaBytesReceived"), TEXT("percentDownload"), TEXT("megaBit"), TEXT("requestID")}, FUNC_None)
		.Function<&UWebComEventRecorder::OnUpload>(TEXT("OnUpload"), {TEXT("size"), TEXT("bytesSent"), TEXT("percentUpload"), TEXT("requestID")},
			FUNC_None);
	// These parameter names are what a caller uses to address the node's inputs, and the callable
	// flag opens it to scripts; the recorder's handlers go without it.
	Package.Class<UWebComTestNodes>(TEXT("WebComTestNodes"))
		.Function<&UWebComTestNodes::BindEventToRequestComplete>(TEXT("BindEventToRequestComplete"),
			{TEXT("Target"), TEXT("Listener"), TEXT("FunctionName")}, FUNC_BlueprintCallable);
});
