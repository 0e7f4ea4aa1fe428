// Reflection of the game host: its nodes for content ("/Script/GameHost") and the
// machinery that runs content ("/Script/ContentRuntime").
#include "Content/ContentObject.h"
#include "Content/ContentScriptLibrary.h"
#include "Content/LatentActions.h"
#include "HostMathLibrary.h"
#include "HostSystemLibrary.h"
#include "TransferProgress.h"

#include "UObject/Registration.h"

namespace
{
	// For nodes that may do more than compute a value. The listing prints such a function with
	// neither "pure" nor "(not Blueprint-callable)".
	constexpr EFunctionFlags Callable = FUNC_BlueprintCallable;
	// Holds the callable flag too, because FunctionLine in the listing tests the two separately:
	// with FUNC_BlueprintPure alone a node would be printed as "pure" and still be marked "(not
	// Blueprint-callable)".
	constexpr EFunctionFlags Pure = FUNC_BlueprintCallable | FUNC_BlueprintPure;
	// Called by compiled statements and by events, never by content by name.
	constexpr EFunctionFlags Internal = FUNC_None;

	// Each entry ties a C++ function, given as a template argument, to its script name, parameter
	// names and flags. A function pointer's type holds no parameter names, so they are spelt out
	// here and go by position: reordering parameters in a header means reordering them here as
	// well.
	void RegisterGameHost(FPackageBuilder& Package)
	{
		// The flags follow the UFUNCTION specifiers in the header: ParseParamValue, which fills
		// OutValue, is Callable and the others are Pure. SetCommandLine is left out on purpose of
		// its role: the host sets the switches, content reads them through GetCommandLine.
		Package.Class<UHostSystemLibrary>(TEXT("HostSystemLibrary"))
			.Function<&UHostSystemLibrary::GetCommandLine>(TEXT("GetCommandLine"), {}, Pure)
			.Function<&UHostSystemLibrary::ParseParamValue>(TEXT("ParseParamValue"), {TEXT("InString"), TEXT("InParam"), TEXT("OutValue")}, Callable)
			.Function<&UHostSystemLibrary::GetProjectDirectory>(TEXT("GetProjectDirectory"), {}, Pure)
			.Function<&UHostSystemLibrary::GetGameTimeInSeconds>(TEXT("GetGameTimeInSeconds"), {}, Pure);
		using UMath = UHostMathLibrary;
		// Script names equal the C++ names, operand types included, so Add_IntInt and
		// Add_FloatFloat stay distinct and no function pointer is ambiguous. A node added to the
		// header needs its own entry here; the private helper Saturate has none. All are Pure,
		// including Now and UtcNow, whose result differs from one call to the next.
		Package.Class<UMath>(TEXT("HostMathLibrary"))
			.Function<&UMath::Add_IntInt>(TEXT("Add_IntInt"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::Subtract_IntInt>(TEXT("Subtract_IntInt"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::Multiply_IntInt>(TEXT("Multiply_IntInt"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::Divide_IntInt>(TEXT("Divide_IntInt"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::Percent_IntInt>(TEXT("Percent_IntInt"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::Less_IntInt>(TEXT("Less_IntInt"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::Greater_IntInt>(TEXT("Greater_IntInt"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::LessEqual_IntInt>(TEXT("LessEqual_IntInt"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::GreaterEqual_IntInt>(TEXT("GreaterEqual_IntInt"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::EqualEqual_IntInt>(TEXT("EqualEqual_IntInt"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::NotEqual_IntInt>(TEXT("NotEqual_IntInt"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::Add_FloatFloat>(TEXT("Add_FloatFloat"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::Subtract_FloatFloat>(TEXT("Subtract_FloatFloat"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::Multiply_FloatFloat>(TEXT("Multiply_FloatFloat"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::Divide_FloatFloat>(TEXT("Divide_FloatFloat"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::Less_FloatFloat>(TEXT("Less_FloatFloat"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::Greater_FloatFloat>(TEXT("Greater_FloatFloat"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::LessEqual_FloatFloat>(TEXT("LessEqual_FloatFloat"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::GreaterEqual_FloatFloat>(TEXT("GreaterEqual_FloatFloat"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::EqualEqual_FloatFloat>(TEXT("EqualEqual_FloatFloat"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::NotEqual_FloatFloat>(TEXT("NotEqual_FloatFloat"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::NearlyEqual_FloatFloat>(TEXT("NearlyEqual_FloatFloat"), {TEXT("A"), TEXT("B"), TEXT("ErrorTolerance")}, Pure)
			.Function<&UMath::FTrunc>(TEXT("FTrunc"), {TEXT("A")}, Pure)
			.Function<&UMath::Round>(TEXT("Round"), {TEXT("A")}, Pure)
			.Function<&UMath::FFloor>(TEXT("FFloor"), {TEXT("A")}, Pure)
			.Function<&UMath::FCeil>(TEXT("FCeil"), {TEXT("A")}, Pure)
			.Function<&UMath::Conv_IntToFloat>(TEXT("Conv_IntToFloat"), {TEXT("InInt")}, Pure)
			.Function<&UMath::Not_PreBool>(TEXT("Not_PreBool"), {TEXT("A")}, Pure)
			.Function<&UMath::BooleanAND>(TEXT("BooleanAND"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::BooleanOR>(TEXT("BooleanOR"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::Concat_StrStr>(TEXT("Concat_StrStr"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::Len>(TEXT("Len"), {TEXT("S")}, Pure)
			.Function<&UMath::EqualEqual_StrStr>(TEXT("EqualEqual_StrStr"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::EqualEqual_StriStri>(TEXT("EqualEqual_StriStri"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::NotEqual_StrStr>(TEXT("NotEqual_StrStr"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::Contains>(TEXT("Contains"), {TEXT("SearchIn"), TEXT("Substring"), TEXT("bUseCase"), TEXT("bSearchFromEnd")}, Pure)
			.Function<&UMath::Conv_IntToString>(TEXT("Conv_IntToString"), {TEXT("InInt")}, Pure)
			.Function<&UMath::Conv_FloatToString>(TEXT("Conv_FloatToString"), {TEXT("InFloat")}, Pure)
			.Function<&UMath::Conv_BoolToString>(TEXT("Conv_BoolToString"), {TEXT("InBool")}, Pure)
			.Function<&UMath::Conv_StringToInt>(TEXT("Conv_StringToInt"), {TEXT("InString")}, Pure)
			.Function<&UMath::Conv_StringToFloat>(TEXT("Conv_StringToFloat"), {TEXT("InString")}, Pure)
			.Function<&UMath::Now>(TEXT("Now"), {}, Pure)
			.Function<&UMath::UtcNow>(TEXT("UtcNow"), {}, Pure)
			.Function<&UMath::ToUnixTimestamp>(TEXT("ToUnixTimestamp"), {TEXT("Time")}, Pure);
	}

	// The functions here carry no Blueprint flags, and ListBlueprintSurface skips the whole
	// package by name, so none of this shows up in the listing.
	void RegisterContentRuntime(FPackageBuilder& Package)
	{
		// Only the property is registered, as a pointer to the C++ member, so reflection reads and
		// writes the object's own field.
		Package.Class<UContentObject>(TEXT("ContentObject"))
			.Property(TEXT("CurrentLine"), &UContentObject::CurrentLine, CPF_None);
		// PrintValue goes in by its exec thunk, whose C++ type says nothing of the script
		// parameters. Their types and flags, and FUNC_Static, are therefore written out by hand;
		// Internal adds no bits, so the flags come to FUNC_Static alone. The other entries name
		// the function itself. Mind the order of names: Linkage is third in Delay but second in
		// WaitForEvent.
		Package.Class<UContentScriptLibrary>(TEXT("ContentScriptLibrary"))
			.CustomFunction(TEXT("PrintValue"), &UContentScriptLibrary::execPrintValue, Internal | FUNC_Static,
				{Param<FString>(TEXT("Value"), CPF_OutParm | CPF_ReferenceParm | CPF_ConstParm), Param<bool>(TEXT("bEndLine"))})
			.Function<&UContentScriptLibrary::BindEvent>(TEXT("BindEvent"), {TEXT("Source"), TEXT("EventName"), TEXT("Handler"), TEXT("FunctionName")}, Internal)
			.Function<&UContentScriptLibrary::Delay>(TEXT("Delay"), {TEXT("Target"), TEXT("Duration"), TEXT("Linkage")}, Internal)
			.Function<&UContentScriptLibrary::ListenForEvent>(TEXT("ListenForEvent"), {TEXT("Target"), TEXT("Source"), TEXT("EventName")}, Internal)
			.Function<&UContentScriptLibrary::WaitForEvent>(TEXT("WaitForEvent"),
				{TEXT("Target"), TEXT("Linkage"), TEXT("Source"), TEXT("EventName"), TEXT("Description"), TEXT("TimeoutSeconds")}, Internal)
			.Function<&UContentScriptLibrary::QuitGame>(TEXT("QuitGame"), {}, Internal);
		// The handler takes no parameters, hence the empty name list. It is registered because
		// dynamic delegates find their target function by name.
		Package.Class<UContentEventWaiter>(TEXT("ContentEventWaiter"))
			.Function<&UContentEventWaiter::OnEventFired>(TEXT("OnEventFired"), {}, Internal);
		// Handlers for three differently shaped events: download progress has five parameters,
		// upload progress four and completion five, with requestID last in each. A handler's
		// parameters must agree with those of the event it is bound to, so a change to either side
		// has to be made on both.
		Package.Class<UTransferProgressListener>(TEXT("TransferProgressListener"))
			.Function<&UTransferProgressListener::OnDownloadProgress>(TEXT("OnDownloadProgress"),
				{TEXT("size"), TEXT("megaBytesReceived"), TEXT("percentDownload"), TEXT("megaBit"), TEXT("requestID")}, Internal)
			.Function<&UTransferProgressListener::OnUploadProgress>(TEXT("OnUploadProgress"),
				{TEXT("size"), TEXT("bytesSent"), TEXT("percentUpload"), TEXT("requestID")}, Internal)
			.Function<&UTransferProgressListener::OnRequestComplete>(TEXT("OnRequestComplete"),
				{TEXT("data"), TEXT("header"), TEXT("statusCode"), TEXT("byteData"), TEXT("requestID")}, Internal);
	}

	// Constructed during static initialisation, before main. Both registration functions have
	// internal linkage and are reached only through these two objects, so this object file has to
	// be linked in directly: from a static library, a linker may drop it because no other code
	// refers to it.
	const FPackageRegistrant GameHostRegistrant(TEXT("/Script/GameHost"), &RegisterGameHost);
	// ReflectionListing.cpp spells the same package name in RuntimePackageName. Renaming it in one
	// place only would make the listing show the host's machinery.
	const FPackageRegistrant ContentRuntimeRegistrant(TEXT("/Script/ContentRuntime"), &RegisterContentRuntime);
}
