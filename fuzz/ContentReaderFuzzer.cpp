// The game host's reader of content files on any text: the lexer, the parser, the
// types and the literals (through the compiler). Every input either compiles or
// is refused with faults on lines the file has; what parsed, written back, reads
// back to the same parse.
#include "FuzzTarget.h"

#include "Content/ContentCompiler.h"
#include "Content/ContentParser.h"
#include "Content/ContentPrinter.h"

namespace
{
	const FString File(TEXT("fuzz.bpt"));

	int32 CountLines(const FString& Text)
	{
		TArray<FString> Lines;
		Text.ParseIntoArray(Lines, TEXT("\n"), false);
		return Lines.Num();
	}

	// Every fault names the file and a line of it; only the note of how many more
	// faults there are stands for the file as a whole.
	void CheckFaults(const TArray<FContentError>& Errors, int32 LineCount)
	{
		FUZZ_CHECK(Errors.Num() <= MaxContentErrorsPerFile + 1);
		int32 Previous = 0;
		for (int32 Index = 0; Index < Errors.Num(); ++Index)
		{
			const FContentError& Error = Errors[Index];
			const bool bSummary = Index == MaxContentErrorsPerFile;
			FUZZ_CHECK(Error.File == File);
			FUZZ_CHECK(!Error.Message.IsEmpty());
			FUZZ_CHECK(bSummary ? Error.Line == 0 : Error.Line >= 1 && Error.Line <= LineCount);
			FUZZ_CHECK(bSummary || Error.Line >= Previous);
			Previous = Error.Line;
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const FString Text = FuzzText::FromTaggedBytes(std::string_view(reinterpret_cast<const char*>(Data), Size));
	const int32 LineCount = CountLines(Text);

	FContentScript Script;
	TArray<FContentError> Errors;
	const bool bParsed = ParseContentScript(File, Text, Script, Errors);
	FUZZ_CHECK(bParsed == Errors.IsEmpty());
	CheckFaults(Errors, LineCount);
	if (!bParsed)
	{
		return 0;
	}

	const FString Printed = PrintContentScript(Script);
	FContentScript Reread;
	TArray<FContentError> RereadErrors;
	FUZZ_CHECK(ParseContentScript(File, Printed, Reread, RereadErrors));
	FUZZ_CHECK(PrintContentScript(Reread) == Printed);

	FCompiledContent Compiled;
	const bool bCompiled = CompileContentScript(Script, Compiled, Errors);
	FUZZ_CHECK(bCompiled == Errors.IsEmpty());
	FUZZ_CHECK(!bCompiled || (Compiled.Class && Compiled.Ubergraph));
	CheckFaults(Errors, LineCount);
	return 0;
}

std::vector<std::string> FuzzSeeds()
{
	return {
		FuzzText::TagAsUtf8("var Count: int32 = 0\nvar Going: bool = true\nwhile Going\n  call UHostMathLibrary.Add_IntInt(A=Count, B=1, ReturnValue=>Count)\n"
							"  call UHostMathLibrary.Less_IntInt(A=Count, B=3, ReturnValue=>Going)\n  wait 20ms\nend\nprint \"counted\", Count\n"),
		FuzzText::TagAsUtf8("struct Pair\n  Name: FString\n  Values: TArray<int32>\nend\nvar P: Pair = (Name=\"p\",Values=(1,2))\n"
							"var M: TMap<FString, int32> = ((\"a\", 1))\nset P.Name = \"q\\n\"\nprint P.Name, P, M\n"),
		FuzzText::TagAsUtf8("function Step(By: int32, out Next: int32)\n  var Local: int32 = 1\n  call UHostMathLibrary.Add_IntInt(A=By, B=Local, ReturnValue=>Next)\nend\n"
							"var C: int32\ncall Step(By=2, Next=>C)\nif not C\n  exit\nelse\n  print C\nend\n"),
		FuzzText::TagAsUtf8("var T: UWebCommunicationBPLibrary\ncall UWebCommunicationBPLibrary.getWebCommunicationTarget(ReturnValue=>T)\n"
							"bind T.onhttpRequestCompleteDelegate -> F\nwait event T.onhttpRequestCompleteDelegate timeout 1.5s\n"),
		FuzzText::TagAsUtf8("var A: TArray<TArray<TSet<FName>>> = (((\"a\")))\nvar E: EHSAlgorithm = EHSAlgorithm::hs384\nvar V: FVector = (X=1,Y=2,Z=3)\n"),
		FuzzText::TagAsCodeUnits(FString(TEXT("var S: FString = \"\u00e9\\t\"\nprint S # comment\n"))),
	};
}
