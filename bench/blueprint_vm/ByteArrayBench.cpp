// A 1 GiB TArray<uint8> in a Blueprint's variables, measured in one run:
// - passed into a Blueprint function that returns it, the result assigned to another
//   variable, as a multiple of one copy of the array into fresh memory and its release
//   (target at most 2: the argument's copy into the function's frame and the return
//   value's copy of it; the return value moves out of the frame into the variable); the
//   multiple of the copy alone is printed beside it;
// - readBytesFromFile then SHA256BinaryHash through the VM on a 1 GiB file, beside
//   sha256sum of the same file (target: at most 1.5 times its time), on two file systems.
// Ours and the anchor take turns and the best turn of each counts, so that other load on
// the machine touches both alike.
#include "BenchFiles.h"
#include "BenchTiming.h"
#include "BlueprintEncryptionLibrary.h"
#include "ChildProcess.h"
#include "FileFunctionsWebCom.h"
#include "UObject/DynamicDelegates.h"
#include "UObject/ScriptBuilder.h"
#include "UObject/UObjectGlobals.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
	constexpr int32 ArrayBytes = 1 << 30;
	constexpr int Turns = 3;
	constexpr double MiB = 1024.0 * 1024.0;
	constexpr double PassTarget = 2.0;
	constexpr double DigestTarget = 1.5;

	using FBuilder = FScriptFunctionBuilder;

	const char* Verdict(bool bMet)
	{
		return bMet ? "ok" : "MISSED";
	}

	// The Blueprint: two byte-array variables, a function that returns its argument, and the
	// two graphs measured.
	struct FByteBlueprint
	{
		UObject* Instance = nullptr;
		FProperty* Bytes = nullptr;
		FProperty* Returned = nullptr;
		FProperty* Digest = nullptr;
		UFunction* PassThrough = nullptr;
		UFunction* HashFile = nullptr;

		FByteBlueprint()
		{
			FScriptClassBuilder Class(CreatePackage(TEXT("/Game/Bench")), TEXT("BP_ByteArrays"), UObject::StaticClass());
			Bytes = Class.AddMember<TArray<uint8>>(TEXT("Bytes"));
			Returned = Class.AddMember<TArray<uint8>>(TEXT("Returned"));
			Digest = Class.AddMember<FString>(TEXT("Digest"));
			FProperty* Success = Class.AddMember<bool>(TEXT("Success"));
			UClass* Built = Class.Finish();

			FBuilder Identity(Built, TEXT("Identity"));
			FProperty* Input = Identity.AddParam<TArray<uint8>>(TEXT("Input"));
			FProperty* Result = Identity.AddReturn<TArray<uint8>>();
			Identity.Let(Result, Identity.Var(Input));
			UFunction* IdentityFunction = Identity.Finish();

			FBuilder Pass(Built, TEXT("PassThrough"));
			Pass.Let(FBuilder::Instance(Returned), FBuilder::Call(IdentityFunction, {FBuilder::Instance(Bytes)}));
			PassThrough = Pass.Finish();

			UFunction* ReadBytes = UFileFunctionsWebCom::StaticClass()->FindFunctionByName(FName(TEXT("readBytesFromFile")));
			UFunction* Sha256 = UBlueprintEncryptionLibrary::StaticClass()->FindFunctionByName(FName(TEXT("SHA256BinaryHash")));
			FBuilder Hash(Built, TEXT("HashFile"));
			FProperty* Path = Hash.AddParam<FString>(TEXT("Path"));
			Hash.Let(FBuilder::Instance(Bytes), FBuilder::Call(ReadBytes,
				{FBuilder::Byte(uint8(EFileFunctionsWebComDirectoryType::E_ad)), Hash.Var(Path), FBuilder::Instance(Success)}));
			Hash.Let(FBuilder::Instance(Digest), FBuilder::Call(Sha256, {FBuilder::Instance(Bytes)}));
			HashFile = Hash.Finish();

			Instance = NewObject<UObject>(nullptr, Built);
			Instance->AddToRoot();
		}

		TArray<uint8>& Value(FProperty* Variable) const { return *Variable->ContainerPtrToValuePtr<TArray<uint8>>(Instance); }
	};

	// Seconds of Function run through ProcessEvent, or negative on a script error.
	double TimeScript(const FByteBlueprint& Blueprint, UFunction* Function, const FParmsBlock* Parms = nullptr)
	{
		const auto Start = FBenchClock::now();
		Blueprint.Instance->ProcessEvent(Function, Parms ? Parms->GetData() : nullptr);
		const double Elapsed = Seconds(FBenchClock::now() - Start);
		return FFrame::TakeScriptException() ? -1.0 : Elapsed;
	}

	int MeasurePassThrough(const FByteBlueprint& Blueprint)
	{
		TArray<uint8>& Bytes = Blueprint.Value(Blueprint.Bytes);
		Bytes.SetNumUninitialized(ArrayBytes);
		std::memset(Bytes.GetData(), 0x5a, size_t(ArrayBytes));
		double CopyOnly = 1e300;
		const FTurnTimes Times = BestOfAlternateTurns(Turns,
			[&] {
				Blueprint.Value(Blueprint.Returned).Empty();
				const double Elapsed = TimeScript(Blueprint, Blueprint.PassThrough);
				const TArray<uint8>& Returned = Blueprint.Value(Blueprint.Returned);
				const bool bSame = Returned.Num() == ArrayBytes && std::memcmp(Returned.GetData(), Bytes.GetData(), size_t(ArrayBytes)) == 0;
				Blueprint.Value(Blueprint.Returned).Empty();
				return bSame ? Elapsed : -1.0;
			},
			[&] {
				const auto Start = FBenchClock::now();
				{
					TArray<uint8> Copy = Bytes;
					CopyOnly = std::min(CopyOnly, Seconds(FBenchClock::now() - Start));
				}
				return Seconds(FBenchClock::now() - Start);
			});
		Bytes.Empty();
		if (!Times.Succeeded())
		{
			std::printf("1 GiB byte array into a Blueprint function and back: FAILED\n");
			return 1;
		}
		// Our two copies: the argument's, released when the function's frame goes, and the
		// return value's, which lives on in the variable.
		const double Copies = Times.Ours / Times.Anchor;
		std::printf("1 GiB byte array into a Blueprint function and back: %.3f s; a copy into fresh memory and its release %.3f s: %.2f of them"
			" (target <= %.1f): %s; against the copy alone (%.3f s) %.2f\n",
			Times.Ours, Times.Anchor, Copies, PassTarget, Verdict(Copies <= PassTarget), CopyOnly, Times.Ours / CopyOnly);
		return Copies <= PassTarget ? 0 : 1;
	}

	// The lowercase hexadecimal digest sha256sum prints first.
	std::string Sha256Sum(const std::string& Path, const std::string& Output, double& OutSeconds)
	{
		const auto Start = FBenchClock::now();
		if (!RunToEnd({"sha256sum", Path}, Output))
		{
			OutSeconds = -1.0;
			return std::string();
		}
		OutSeconds = Seconds(FBenchClock::now() - Start);
		std::string Digest;
		std::ifstream(Output) >> Digest;
		return Digest;
	}

	int MeasureDigest(const FByteBlueprint& Blueprint, const FBenchFileSystem& FileSystem)
	{
		const std::string Work = MakeWorkDirectory("bp-byte-array-bench", FileSystem.Parent);
		if (Work.empty())
		{
			return 1;
		}
		const std::string Path = Work + "/file.bin";
		MakeContentFile(Path, uint64_t(ArrayBytes), EBenchContent::RandomBytes);
		FParmsBlock Parms(Blueprint.HashFile);
		const FString PathText = FString::FromUtf8(Path);
		Parms.SetParam(0, &PathText);
		std::string Expected;
		const FTurnTimes Times = BestOfAlternateTurns(Turns,
			[&] {
				const double Elapsed = TimeScript(Blueprint, Blueprint.HashFile, &Parms);
				const FString& Digest = *Blueprint.Digest->ContainerPtrToValuePtr<FString>(Blueprint.Instance);
				const bool bAgrees = Expected.empty() || Digest.ToUtf8() == Expected;
				Blueprint.Value(Blueprint.Bytes).Empty();
				return bAgrees ? Elapsed : -1.0;
			},
			[&] {
				double Elapsed = -1.0;
				Expected = Sha256Sum(Path, Work + "/sha256sum.txt", Elapsed);
				return Elapsed;
			});
		std::filesystem::remove_all(Work);
		const std::string Label = std::string("readBytesFromFile + SHA256BinaryHash of 1 GiB on ") + FileSystem.Name;
		if (!Times.Succeeded())
		{
			std::printf("%s: FAILED (or the digests differ)\n", Label.c_str());
			return 1;
		}
		const double Ratio = Times.Ours / Times.Anchor;
		std::printf("%s: ours %.0f MiB/s, sha256sum %.0f MiB/s: %.2f x its time (target <= %.1f): %s\n", Label.c_str(), ArrayBytes / MiB / Times.Ours,
			ArrayBytes / MiB / Times.Anchor, Ratio, DigestTarget, Verdict(Ratio <= DigestTarget));
		return Ratio <= DigestTarget ? 0 : 1;
	}
}

int main()
{
	ProcessNewlyLoadedUObjects();
	const FByteBlueprint Blueprint;
	int Missed = MeasurePassThrough(Blueprint);
	for (const FBenchFileSystem& FileSystem : BenchFileSystems())
	{
		Missed += MeasureDigest(Blueprint, FileSystem);
	}
	return Missed == 0 ? 0 : 2;
}
