// StructToJson and JsonToStruct of the ZkBPJson module on a record of about a
// hundred members with arrays of 10,000 elements, beside the engine's converter
// (FJsonObjectConverter, the path SerializeStructToString takes) and beside
// RapidJSON converting the same values held in plain C++, all in one run.
// Targets: within 2x of RapidJSON's time, and no slower than the engine converter.
#include "BenchRecord.h"
#include "PlainRecord.h"
#include "ZkBPJsonBPLib.h"

#include "JsonObjectConverter.h"
#include "UObject/DynamicDelegates.h"
#include "UObject/ScriptBuilder.h"
#include "UObject/UObjectGlobals.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace
{
	constexpr int32 Repetitions = 9;
	constexpr double WithinRapidJson = 0.5;
	constexpr double AgainstEngine = 1.0;

	// The fastest of several runs: the least disturbed by other work on the machine.
	// Reset runs untimed after each run.
	double BestSeconds(const std::function<void()>& Run, const std::function<void()>& Reset = [] {})
	{
		double Best = 1e30;
		for (int32 Repetition = 0; Repetition < Repetitions; ++Repetition)
		{
			const auto Start = std::chrono::steady_clock::now();
			Run();
			const std::chrono::duration<double> Elapsed = std::chrono::steady_clock::now() - Start;
			Best = std::min(Best, Elapsed.count());
			Reset();
		}
		return Best;
	}

	void Require(bool bCondition, const char* What)
	{
		if (!bCondition)
		{
			std::printf("failed: %s\n", What);
			std::exit(1);
		}
	}

	bool SameText(const FString& A, const FString& B) { return A.ToUtf8() == B.ToUtf8(); }

	// One path's time for one job, and the size of the JSON text it wrote or read.
	struct FMeasurement
	{
		const char* Path;
		double Seconds;
		size_t Bytes;

		double MegabytesPerSecond() const { return double(Bytes) / 1e6 / Seconds; }
	};

	void Print(const FMeasurement& Measured)
	{
		std::printf("  %-28s %8.1f MB/s  %8.2f ms  (%.2f MB of JSON)\n", Measured.Path, Measured.MegabytesPerSecond(),
			Measured.Seconds * 1e3, double(Measured.Bytes) / 1e6);
	}

	// The texts differ a little in length (key case, number forms), so the ratios
	// compare times for converting the same values: the anchor's time over ours.
	bool PrintRatio(const FMeasurement& Ours, const FMeasurement& Anchor, double Target)
	{
		const double Ratio = Anchor.Seconds / Ours.Seconds;
		const bool bMet = Ratio >= Target;
		std::printf("  %-28s vs %-26s ratio %5.2f (target >= %.2f) %s\n", Ours.Path, Anchor.Path, Ratio, Target, bMet ? "MET" : "MISSED");
		return bMet;
	}

	// Prints one job's measurements; true when the module's C++ entry point meets
	// both targets. The ProcessEvent measurement, if any, is shown for comparison.
	bool Report(const char* Job, const FMeasurement& Module, const FMeasurement* ThroughProcessEvent, const FMeasurement& Engine, const FMeasurement& Rapid)
	{
		std::printf("%s\n", Job);
		Print(Module);
		if (ThroughProcessEvent)
		{
			Print(*ThroughProcessEvent);
		}
		Print(Engine);
		Print(Rapid);
		bool bMet = PrintRatio(Module, Rapid, WithinRapidJson);
		bMet &= PrintRatio(Module, Engine, AgainstEngine);
		if (ThroughProcessEvent)
		{
			PrintRatio(*ThroughProcessEvent, Rapid, WithinRapidJson);
			PrintRatio(*ThroughProcessEvent, Engine, AgainstEngine);
		}
		return bMet;
	}

	int32 MemberCount(const UStruct* Struct)
	{
		int32 Count = 0;
		for (TFieldIterator<FProperty> It(Struct); It; ++It)
		{
			++Count;
		}
		return Count;
	}

	UFunction* Node(const TCHAR* Name)
	{
		return UZkBPJsonBPLib::StaticClass()->FindFunctionByName(FName(Name));
	}

	// Blueprint functions that hand their record parameter to the nodes, so that
	// the nodes run as a Blueprint calls them (wildcard resolved from bytecode).
	struct FBlueprintCalls
	{
		UObject* Instance = nullptr;
		UFunction* ToJson = nullptr; // (ref Record, out Json, Pretty)
		UFunction* FromJson = nullptr; // (Json, out Record)

		FBlueprintCalls()
		{
			FScriptClassBuilder ClassBuilder(CreatePackage(TEXT("/Game/StructJsonBench")), TEXT("BP_StructJsonBench"), UObject::StaticClass());
			UClass* Class = ClassBuilder.Finish();

			FScriptFunctionBuilder Writing(Class, TEXT("ToJson"));
			FProperty* Record = Writing.AddParam<FBenchRecord>(TEXT("Record"), CPF_OutParm | CPF_ReferenceParm);
			FProperty* Json = Writing.AddParam<FString>(TEXT("Json"), CPF_OutParm);
			FProperty* Pretty = Writing.AddParam<bool>(TEXT("Pretty"));
			Writing.Statement(FScriptFunctionBuilder::Call(Node(TEXT("StructToJson")), {Writing.Var(Record), Writing.Var(Json), Writing.Var(Pretty)}));
			ToJson = Writing.Finish();

			FScriptFunctionBuilder Reading(Class, TEXT("FromJson"));
			FProperty* Text = Reading.AddParam<FString>(TEXT("Json"));
			FProperty* Result = Reading.AddParam<FBenchRecord>(TEXT("Record"), CPF_OutParm);
			Reading.Statement(FScriptFunctionBuilder::Call(Node(TEXT("JsonToStruct")), {Reading.Var(Result), Reading.Var(Text)}));
			FromJson = Reading.Finish();

			Instance = NewObject<UObject>(nullptr, Class);
		}

		void Run(UFunction* Function, const FParmsBlock& Parms) const
		{
			Instance->ProcessEvent(Function, Parms.GetData());
			Require(!FFrame::TakeScriptException(), "a Blueprint call raised a script exception");
		}
	};

	// StructToJson in one print style through every path.
	bool MeasureWriting(const FBenchRecord& Record, const FPlainRecord& Plain, const FBlueprintCalls& Blueprint, bool bPrettyPrint)
	{
		UScriptStruct* Struct = FBenchRecord::StaticStruct();
		FString ModuleText;
		const double ModuleSeconds = BestSeconds([&] { UZkBPJsonBPLib::Generic_StructToJson(&Record, Struct, ModuleText, bPrettyPrint); });
		Require(!ModuleText.IsEmpty(), "StructToJson wrote nothing");

		FParmsBlock Parms(Blueprint.ToJson);
		Parms.SetParam(0, &Record);
		Parms.SetParam(2, &bPrettyPrint);
		const double BlueprintSeconds = BestSeconds([&] { Blueprint.Run(Blueprint.ToJson, Parms); });
		FString BlueprintText;
		Parms.GetParam(1, &BlueprintText);
		Require(SameText(BlueprintText, ModuleText), "StructToJson through ProcessEvent wrote other text");

		FString EngineText;
		const double EngineSeconds = BestSeconds([&] {
			Require(FJsonObjectConverter::UStructToJsonObjectString(Struct, &Record, EngineText, 0, 0, 0, bPrettyPrint), "the engine converter failed");
		});

		std::string RapidText;
		const double RapidSeconds = BestSeconds([&] { RapidText = PlainRecordToJson(Plain, bPrettyPrint); });

		const size_t ModuleBytes = ModuleText.ToUtf8().size();
		const FMeasurement ThroughProcessEvent{"StructToJson (ProcessEvent)", BlueprintSeconds, ModuleBytes};
		return Report(bPrettyPrint ? "StructToJson, pretty" : "StructToJson, condensed",
			FMeasurement{"StructToJson (C++)", ModuleSeconds, ModuleBytes}, &ThroughProcessEvent,
			FMeasurement{"FJsonObjectConverter", EngineSeconds, EngineText.ToUtf8().size()},
			FMeasurement{bPrettyPrint ? "RapidJSON PrettyWriter" : "RapidJSON Writer", RapidSeconds, RapidText.size()});
	}

	// JsonToStruct of condensed text through every path, each reading the text its
	// own writer made into a default record. Each read is checked by writing the
	// record again.
	bool MeasureReading(const FBenchRecord& Record, const FPlainRecord& Plain, const FBlueprintCalls& Blueprint)
	{
		UScriptStruct* Struct = FBenchRecord::StaticStruct();
		FString ModuleText;
		UZkBPJsonBPLib::Generic_StructToJson(&Record, Struct, ModuleText, false);
		FBenchRecord ModuleRead;
		const double ModuleSeconds = BestSeconds([&] { UZkBPJsonBPLib::Generic_JsonToStruct(&ModuleRead, Struct, ModuleText); },
			[&] { ModuleRead = FBenchRecord(); });
		UZkBPJsonBPLib::Generic_JsonToStruct(&ModuleRead, Struct, ModuleText);
		FString Rewritten;
		UZkBPJsonBPLib::Generic_StructToJson(&ModuleRead, Struct, Rewritten, false);
		Require(SameText(Rewritten, ModuleText), "JsonToStruct did not read back what StructToJson wrote");

		FParmsBlock Parms(Blueprint.FromJson);
		Parms.SetParam(0, &ModuleText);
		const FBenchRecord Empty;
		const double BlueprintSeconds = BestSeconds([&] { Blueprint.Run(Blueprint.FromJson, Parms); }, [&] { Parms.SetParam(1, &Empty); });
		Blueprint.Run(Blueprint.FromJson, Parms);
		FBenchRecord BlueprintRead;
		Parms.GetParam(1, &BlueprintRead);
		UZkBPJsonBPLib::Generic_StructToJson(&BlueprintRead, Struct, Rewritten, false);
		Require(SameText(Rewritten, ModuleText), "JsonToStruct through ProcessEvent did not read back the text");

		FString EngineText;
		FJsonObjectConverter::UStructToJsonObjectString(Struct, &Record, EngineText, 0, 0, 0, false);
		FBenchRecord EngineRead;
		const double EngineSeconds = BestSeconds([&] {
			Require(FJsonObjectConverter::JsonObjectStringToUStruct(EngineText, Struct, &EngineRead), "the engine converter failed to read");
		}, [&] { EngineRead = FBenchRecord(); });
		FJsonObjectConverter::JsonObjectStringToUStruct(EngineText, Struct, &EngineRead);
		UZkBPJsonBPLib::Generic_StructToJson(&EngineRead, Struct, Rewritten, false);
		Require(SameText(Rewritten, ModuleText), "the engine converter did not read back its text");

		const std::string RapidText = PlainRecordToJson(Plain, false);
		FPlainRecord RapidRead;
		const double RapidSeconds = BestSeconds([&] { Require(JsonToPlainRecord(RapidText, RapidRead), "RapidJSON failed to read"); },
			[&] { RapidRead = FPlainRecord(); });
		JsonToPlainRecord(RapidText, RapidRead);
		Require(PlainRecordToJson(RapidRead, false) == RapidText, "RapidJSON did not read back its text");

		const size_t ModuleBytes = ModuleText.ToUtf8().size();
		const FMeasurement ThroughProcessEvent{"JsonToStruct (ProcessEvent)", BlueprintSeconds, ModuleBytes};
		return Report("JsonToStruct, condensed", FMeasurement{"JsonToStruct (C++)", ModuleSeconds, ModuleBytes}, &ThroughProcessEvent,
			FMeasurement{"FJsonObjectConverter", EngineSeconds, EngineText.ToUtf8().size()},
			FMeasurement{"RapidJSON Document + walk", RapidSeconds, RapidText.size()});
	}
}

int main()
{
	ProcessNewlyLoadedUObjects();
	const FBenchRecord Record = MakeBenchRecord();
	const FPlainRecord Plain = ToPlainRecord(Record);
	const FBlueprintCalls Blueprint;
	std::printf("record: %d members, arrays of %d elements; best of %d runs\n",
		MemberCount(FBenchRecord::StaticStruct()),
		ArrayLength, Repetitions);

	bool bAllMet = MeasureWriting(Record, Plain, Blueprint, false);
	bAllMet &= MeasureWriting(Record, Plain, Blueprint, true);
	bAllMet &= MeasureReading(Record, Plain, Blueprint);
	std::printf("%s\n", bAllMet ? "all targets met" : "some targets MISSED");
	return 0;
}
