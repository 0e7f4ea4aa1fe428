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
	constexpr EFunctionFlags Callable = FUNC_BlueprintCallable;
	// Includes the callable flag because the two are tested separately: with FUNC_BlueprintPure
	// alone, the listing would mark these functions as not Blueprint-callable.
	constexpr EFunctionFlags Pure = FUNC_BlueprintCallable | FUNC_BlueprintPure;
	// Called by compiled statements and by events, never by content by name.
	constexpr EFunctionFlags Internal = FUNC_None;

	void RegisterGameHost(FPackageBuilder& Package)
	{
		// The names are given as text, in the order of the C++ parameters, since C++ keeps no
		// parameter names at run time. The flags repeat the UFUNCTION specifiers of the header by
		// hand, so a change to one needs the same change to the other.
		Package.Class<UHostSystemLibrary>(TEXT("HostSystemLibrary"))
			.Function<&UHostSystemLibrary::GetCommandLine>(TEXT("GetCommandLine"), {}, Pure)
			.Function<&UHostSystemLibrary::ParseParamValue>(TEXT("ParseParamValue"), {TEXT("InString"), TEXT("InParam"), TEXT("OutValue")}, Callable)
			.Function<&UHostSystemLibrary::GetProjectDirectory>(TEXT("GetProjectDirectory"), {}, Pure);
		using UMath = UHostMathLibrary;
		// These nodes compute from their arguments alone and change nothing, so they are all Pure.
		Package.Class<UMath>(TEXT("HostMathLibrary"))
			.Function<&UMath::Add_IntInt>(TEXT("Add_IntInt"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::Subtract_IntInt>(TEXT("Subtract_IntInt"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::Multiply_IntInt>(TEXT("Multiply_IntInt"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::Less_IntInt>(TEXT("Less_IntInt"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::Greater_IntInt>(TEXT("Greater_IntInt"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::EqualEqual_IntInt>(TEXT("EqualEqual_IntInt"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::Not_PreBool>(TEXT("Not_PreBool"), {TEXT("A")}, Pure)
			.Function<&UMath::Concat_StrStr>(TEXT("Concat_StrStr"), {TEXT("A"), TEXT("B")}, Pure)
			.Function<&UMath::Conv_IntToString>(TEXT("Conv_IntToString"), {TEXT("InInt")}, Pure);
	}

	// These classes have a package of their own because the listing leaves out
	// "/Script/ContentRuntime" by name. A class moved from here to the host's package would show
	// up there as something content can use, and renaming the package needs the same change in
	// ReflectionListing.cpp.
	void RegisterContentRuntime(FPackageBuilder& Package)
	{
		// CPF_None gives the property no flags, so it is reflected without being marked as visible
		// or editable for Blueprints.
		Package.Class<UContentObject>(TEXT("ContentObject"))
			.Property(TEXT("CurrentLine"), &UContentObject::CurrentLine, CPF_None);
		// PrintValue is registered through a hand-written exec function, which does not show its
		// parameters in its C++ signature. They are therefore spelled out here, as is FUNC_Static;
		// the three flags on Value together describe a const reference.
		Package.Class<UContentScriptLibrary>(TEXT("ContentScriptLibrary"))
			.CustomFunction(TEXT("PrintValue"), &UContentScriptLibrary::execPrintValue, Internal | FUNC_Static,
				{Param<FString>(TEXT("Value"), CPF_OutParm | CPF_ReferenceParm | CPF_ConstParm), Param<bool>(TEXT("bEndLine"))})
			.Function<&UContentScriptLibrary::BindEvent>(TEXT("BindEvent"), {TEXT("Source"), TEXT("EventName"), TEXT("Handler"), TEXT("FunctionName")}, Internal)
			.Function<&UContentScriptLibrary::Delay>(TEXT("Delay"), {TEXT("Target"), TEXT("Duration"), TEXT("Linkage")}, Internal)
			.Function<&UContentScriptLibrary::WaitForEvent>(TEXT("WaitForEvent"), {TEXT("Target"), TEXT("Linkage"), TEXT("Source"), TEXT("EventName")}, Internal)
			.Function<&UContentScriptLibrary::QuitGame>(TEXT("QuitGame"), {}, Internal);
		// The text must stay exactly "OnEventFired": AddEventWait binds the listener by that name.
		Package.Class<UContentEventWaiter>(TEXT("ContentEventWaiter"))
			.Function<&UContentEventWaiter::OnEventFired>(TEXT("OnEventFired"), {}, Internal);
		// A script delegate finds its handler by its reflected name, so handlers have to be
		// registered even though content does not call them.
		Package.Class<UTransferProgressListener>(TEXT("TransferProgressListener"))
			.Function<&UTransferProgressListener::OnDownloadProgress>(TEXT("OnDownloadProgress"),
				{TEXT("size"), TEXT("megaBytesReceived"), TEXT("percentDownload"), TEXT("megaBit"), TEXT("requestID")}, Internal)
			.Function<&UTransferProgressListener::OnUploadProgress>(TEXT("OnUploadProgress"),
				{TEXT("size"), TEXT("bytesSent"), TEXT("percentUpload"), TEXT("requestID")}, Internal)
			.Function<&UTransferProgressListener::OnRequestComplete>(TEXT("OnRequestComplete"),
				{TEXT("data"), TEXT("header"), TEXT("statusCode"), TEXT("byteData"), TEXT("requestID")}, Internal);
	}

	// Both registrants are constructed during static initialization, before main. Nothing refers
	// to them by name, so this object file has to be linked in directly; a linker may leave it out
	// of a static library.
	const FPackageRegistrant GameHostRegistrant(TEXT("/Script/GameHost"), &RegisterGameHost);
	const FPackageRegistrant ContentRuntimeRegistrant(TEXT("/Script/ContentRuntime"), &RegisterContentRuntime);
}
