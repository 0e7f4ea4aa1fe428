// StructToJson and JsonToStruct of the ZkBPJson module on a record of about a
// hundred members with arrays of 10,000 elements, beside the engine's converter
// (FJsonObjectConverter, the path SerializeStructToString takes) and beside
// RapidJSON converting the same values held in plain C++, all in one run, the
// paths taking turns. Targets: the nodes at least 0.35 of RapidJSON's speed, and
// the engine converter no slower than the nodes.
#include "BenchRecord.h"
#include "PlainRecord.h"
#include "ZkBPJsonBPLib.h"

#include "JsonObjectConverter.h"
#include "UObject/DynamicDelegates.h"
#include "UObject/ScriptBuilder.h"
#include "UObject/UObjectGlobals.h"

#include <algorithm>
#include "BenchTiming.h"
#include "ResidentMemory.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
	constexpr int32 Repetitions = 9;
	constexpr double WithinRapidJson = 0.35;
	constexpr double AgainstNodes = 1.0;

	// One way of doing a job: the run that is timed and, untimed after each run,
	// what puts things back for the next.
	struct FPath
	{
		std::function<void()> Run;
		std::function<void()> Reset = [] {};
	};

	// The best time of each path over Repetitions rounds; in each round every path
	// runs once, so that other load on the machine touches all of them alike.
	std::vector<double> BestSecondsInTurn(const std::vector<FPath>& Paths)
	{
		std::vector<double> Best(Paths.size(), 1e30);
		for (int32 Repetition = 0; Repetition < Repetitions; ++Repetition)
		{
			for (size_t Index = 0; Index < Paths.size(); ++Index)
			{
				const FBenchClock::time_point Start = FBenchClock::now();
				Paths[Index].Run();
				Best[Index] = std::min(Best[Index], Seconds(FBenchClock::now() - Start));
				Paths[Index].Reset();
			}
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

	// Prints one job's measurements; true when the nodes as a Blueprint calls them
	// (through ProcessEvent, the wildcard stepped from bytecode) meet the RapidJSON
	// target and the engine converter is no slower than they are. The C++ entry
	// point's ratio is shown beside them.
	bool Report(const char* Job, const FMeasurement& Module, const FMeasurement& ThroughProcessEvent, const FMeasurement& Engine, const FMeasurement& Rapid)
	{
		std::printf("%s\n", Job);
		Print(Module);
		Print(ThroughProcessEvent);
		Print(Engine);
		Print(Rapid);
		bool bMet = PrintRatio(ThroughProcessEvent, Rapid, WithinRapidJson);
		bMet &= PrintRatio(Engine, ThroughProcessEvent, AgainstNodes);
		PrintRatio(Module, Rapid, WithinRapidJson);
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
		FParmsBlock Parms(Blueprint.ToJson);
		Parms.SetParam(0, &Record);
		Parms.SetParam(2, &bPrettyPrint);
		FString EngineText;
		std::string RapidText;
		const std::vector<double> Best = BestSecondsInTurn({
			{[&] { UZkBPJsonBPLib::Generic_StructToJson(&Record, Struct, ModuleText, bPrettyPrint); }},
			{[&] { Blueprint.Run(Blueprint.ToJson, Parms); }},
			{[&] { Require(FJsonObjectConverter::UStructToJsonObjectString(Struct, &Record, EngineText, 0, 0, 0, bPrettyPrint), "the engine converter failed"); }},
			{[&] { RapidText = PlainRecordToJson(Plain, bPrettyPrint); }},
		});
		const double ModuleSeconds = Best[0], BlueprintSeconds = Best[1], EngineSeconds = Best[2], RapidSeconds = Best[3];
		Require(!ModuleText.IsEmpty(), "StructToJson wrote nothing");
		FString BlueprintText;
		Parms.GetParam(1, &BlueprintText);
		Require(SameText(BlueprintText, ModuleText), "StructToJson through ProcessEvent wrote other text");

		const size_t ModuleBytes = ModuleText.ToUtf8().size();
		const FMeasurement ThroughProcessEvent{"StructToJson (ProcessEvent)", BlueprintSeconds, ModuleBytes};
		return Report(bPrettyPrint ? "StructToJson, pretty" : "StructToJson, condensed",
			FMeasurement{"StructToJson (C++)", ModuleSeconds, ModuleBytes}, ThroughProcessEvent,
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
		FParmsBlock Parms(Blueprint.FromJson);
		Parms.SetParam(0, &ModuleText);
		const FBenchRecord Empty;
		FString EngineText;
		FJsonObjectConverter::UStructToJsonObjectString(Struct, &Record, EngineText, 0, 0, 0, false);
		const std::string RapidText = PlainRecordToJson(Plain, false);
		FBenchRecord ModuleRead;
		FBenchRecord EngineRead;
		FPlainRecord RapidRead;
		const std::vector<double> Best = BestSecondsInTurn({
			{[&] { UZkBPJsonBPLib::Generic_JsonToStruct(&ModuleRead, Struct, ModuleText); }, [&] { ModuleRead = FBenchRecord(); }},
			{[&] { Blueprint.Run(Blueprint.FromJson, Parms); }, [&] { Parms.SetParam(1, &Empty); }},
			{[&] { Require(FJsonObjectConverter::JsonObjectStringToUStruct(EngineText, Struct, &EngineRead), "the engine converter failed to read"); },
				[&] { EngineRead = FBenchRecord(); }},
			{[&] { Require(JsonToPlainRecord(RapidText, RapidRead), "RapidJSON failed to read"); }, [&] { RapidRead = FPlainRecord(); }},
		});
		const double ModuleSeconds = Best[0], BlueprintSeconds = Best[1], EngineSeconds = Best[2], RapidSeconds = Best[3];

		UZkBPJsonBPLib::Generic_JsonToStruct(&ModuleRead, Struct, ModuleText);
		FString Rewritten;
		UZkBPJsonBPLib::Generic_StructToJson(&ModuleRead, Struct, Rewritten, false);
		Require(SameText(Rewritten, ModuleText), "JsonToStruct did not read back what StructToJson wrote");

		Blueprint.Run(Blueprint.FromJson, Parms);
		FBenchRecord BlueprintRead;
		Parms.GetParam(1, &BlueprintRead);
		UZkBPJsonBPLib::Generic_StructToJson(&BlueprintRead, Struct, Rewritten, false);
		Require(SameText(Rewritten, ModuleText), "JsonToStruct through ProcessEvent did not read back the text");

		FJsonObjectConverter::JsonObjectStringToUStruct(EngineText, Struct, &EngineRead);
		UZkBPJsonBPLib::Generic_StructToJson(&EngineRead, Struct, Rewritten, false);
		Require(SameText(Rewritten, ModuleText), "the engine converter did not read back its text");

		JsonToPlainRecord(RapidText, RapidRead);
		Require(PlainRecordToJson(RapidRead, false) == RapidText, "RapidJSON did not read back its text");

		const size_t ModuleBytes = ModuleText.ToUtf8().size();
		const FMeasurement ThroughProcessEvent{"JsonToStruct (ProcessEvent)", BlueprintSeconds, ModuleBytes};
		return Report("JsonToStruct, condensed", FMeasurement{"JsonToStruct (C++)", ModuleSeconds, ModuleBytes}, ThroughProcessEvent,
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
	std::printf("record: %d members, arrays of %d elements; best of %d rounds, the paths taking turns\n",
		MemberCount(FBenchRecord::StaticStruct()),
		ArrayLength, Repetitions);

	bool bAllMet = MeasureWriting(Record, Plain, Blueprint, false);
	bAllMet &= MeasureWriting(Record, Plain, Blueprint, true);
	bAllMet &= MeasureReading(Record, Plain, Blueprint);
	std::printf("peak resident memory: %.1f MiB\n", double(PeakResidentBytes()) / double(1 << 20));
	std::printf("%s\n", bAllMet ? "all targets met" : "some targets MISSED");
	return 0;
}
