// The Blueprint surface by the names Blueprint content uses: classes, functions with
// their parameters in order, directions and flags, events, enums and the struct.
#include "FileFunctionsWebCom.h"
#include "WebComTestSupport.h"
#include "WebCommunicationRequestCompleteObject.h"

#include <cctype>
#include <string>
#include <vector>

namespace
{
	// The kind decides the flags ExpectNodes demands: both static kinds need FUNC_Static,
	// MemberHidden must lack FUNC_BlueprintCallable, and StaticPure needs FUNC_BlueprintPure as
	// well as FUNC_BlueprintCallable.
	enum class ENodeKind { StaticCallable, StaticPure, MemberCallable, MemberHidden };

	// One node: its name, kind and parameters, each written "direction type name"
	// with direction in (by value), out, cref (const reference) or ret.
	struct FNodeSpec
	{
		const TCHAR* Name;
		ENodeKind Kind;
		// Listed in declaration order, outputs and return value included, because ParamsOf reports
		// them all in one list. byteToMegabyte, for example, has two entries: "in int32 byte" and
		// "ret float ReturnValue".
		std::vector<std::string> Params;
	};

	// Compares the whole set of parameter flags for equality instead of testing single bits, since
	// out, const reference and return parameters all carry CPF_OutParm and that bit alone could
	// not tell them apart.
	const char* DirectionOf(const FProperty* Property)
	{
		const EPropertyFlags Flags = Property->PropertyFlags & CPF_ParmFlags;
		if (Flags == CPF_Parm)
		{
			return "in";
		}
		if (Flags == (CPF_Parm | CPF_OutParm))
		{
			return "out";
		}
		if (Flags == (CPF_Parm | CPF_OutParm | CPF_ReferenceParm | CPF_ConstParm))
		{
			return "cref";
		}
		if (Flags == (CPF_Parm | CPF_OutParm | CPF_ReturnParm))
		{
			return "ret";
		}
		// Reached by a combination outside the four, such as a reference without CPF_ConstParm. No
		// spec uses "?", so the comparison in ExpectNodes fails and shows the odd parameter.
		return "?";
	}

	// Names are compared as the engine compares names: ignoring case. (The name table
	// keeps the first spelling it saw, so "directoryType" may read "DirectoryType".)
	std::string Lower(std::string Text)
	{
		for (char& Char : Text)
		{
			// std::tolower is undefined for negative values other than EOF, and char may be
			// signed, so a UTF-8 byte above 127 has to pass through unsigned char.
			Char = char(std::tolower(static_cast<unsigned char>(Char)));
		}
		return Text;
	}

	// Turns a signature into text that can be compared with a spec. The lowering covers the whole
	// string, types too: "cref TArray<FString> data" comes out as "cref tarray<fstring> data", so
	// the expected side must go through Lowered before the comparison.
	std::vector<std::string> ParamsOf(const UFunction* Function)
	{
		std::vector<std::string> Params;
		for (TFieldIterator<FProperty> It(Function); It; ++It)
		{
			Params.push_back(Lower(std::string(DirectionOf(*It)) + " " + It->GetCPPType().ToUtf8() + " " + It->GetName().ToUtf8()));
		}
		return Params;
	}

	// Gives the expected lists the form ParamsOf returns. The vector is taken by value, so the
	// specs keep their readable spelling.
	std::vector<std::string> Lowered(std::vector<std::string> Params)
	{
		for (std::string& Param : Params)
		{
			Param = Lower(Param);
		}
		return Params;
	}

	std::vector<UFunction*> NodesOf(UClass* Class)
	{
		std::vector<UFunction*> Nodes;
		for (UFunction* Function : Class->GetOwnFunctions())
		{
			// Delegate signatures are UFunctions of the class too:
			// httpFileUploadDelegate__DelegateSignature would otherwise appear beside the hidden
			// node httpFileUploadDelegate and upset the count and the order.
			if (!Function->HasAnyFunctionFlags(FUNC_Delegate))
			{
				Nodes.push_back(Function);
			}
		}
		return Nodes;
	}

	// Compares position by position, so a node that moved fails at its old and its new place even
	// if its signature is unchanged.
	void ExpectNodes(UClass* Class, const std::vector<FNodeSpec>& Specs)
	{
		const std::vector<UFunction*> Nodes = NodesOf(Class);
		// This has to stop the helper, because the loop uses the spec's index on Nodes and a
		// shorter list would be read past its end. ASSERT leaves just this function: the calling
		// test goes on with its next statement.
		ASSERT_EQ(Nodes.size(), Specs.size());
		for (size_t Index = 0; Index < Specs.size(); ++Index)
		{
			const FNodeSpec& Spec = Specs[Index];
			UFunction* Function = Nodes[Index];
			SCOPED_TRACE(FString(Spec.Name).ToUtf8());
			EXPECT_EQ(Function->GetName(), Spec.Name);
			EXPECT_EQ(ParamsOf(Function), Lowered(Spec.Params));
			EXPECT_TRUE(Function->HasAllFunctionFlags(FUNC_Native | FUNC_Final | FUNC_Public));
			const bool bStatic = Spec.Kind == ENodeKind::StaticCallable || Spec.Kind == ENodeKind::StaticPure;
			EXPECT_EQ(Function->HasAnyFunctionFlags(FUNC_Static), bStatic);
			EXPECT_EQ(Function->HasAnyFunctionFlags(FUNC_BlueprintCallable), Spec.Kind != ENodeKind::MemberHidden);
			// The line above expects FUNC_BlueprintCallable of StaticPure nodes too, so they must
			// carry both flags. A StaticCallable node such as urlEncode must not be pure, unlike
			// urlEncodePure.
			EXPECT_EQ(Function->HasAnyFunctionFlags(FUNC_BlueprintPure), Spec.Kind == ENodeKind::StaticPure);
		}
	}

	// These two are written without spaces, as GetCPPType is expected to give them: Lower changes
	// letters only, so a space after the comma in the map type would make the comparison fail.
	// Being std::string also lets the specs join them to literals with +.
	const std::string Requests = "TArray<FhttpRequest>";
	const std::string Map = "TMap<FString,FString>";
}

TEST(ReflectionSurfaceTest, ClassesStructAndCallbackClassLiveInTheModulePackage)
{
	// The element type is spelled out because the list mixes UClass and UScriptStruct pointers,
	// from which the compiler could not deduce one. UObject is their common base.
	for (UObject* Type : std::initializer_list<UObject*>{UWebCommunicationBPLibrary::StaticClass(), UFileFunctionsWebCom::StaticClass(),
			 UWebCommunicationRequestCompleteObject::StaticClass(), FhttpRequest::StaticStruct()})
	{
		ASSERT_NE(Type, nullptr);
		EXPECT_EQ(Type->GetOutermost()->GetName(), TEXT("/Script/WebCommunication"));
	}
	// Compares pointers, so the path must lead to the very object StaticClass returns. The path
	// uses the reflected name without the C++ prefix: FhttpRequest is found as httpRequest.
	EXPECT_EQ(FindClassByName(TEXT("/Script/WebCommunication.WebCommunicationBPLibrary")), UWebCommunicationBPLibrary::StaticClass());
	EXPECT_EQ(FindStructByName(TEXT("/Script/WebCommunication.httpRequest")), FhttpRequest::StaticStruct());
	EXPECT_TRUE(UWebCommunicationBPLibrary::StaticClass()->IsChildOf(UBlueprintFunctionLibrary::StaticClass()));
	EXPECT_TRUE(UFileFunctionsWebCom::StaticClass()->IsChildOf(UBlueprintFunctionLibrary::StaticClass()));

	// Blueprints cannot look inside a description or a callback object.
	EXPECT_FALSE(TFieldIterator<FProperty>(FhttpRequest::StaticStruct()));
	// An iterator converts to false once it is at the end, so a fresh one being false means there
	// are no properties at all. The walk includes base classes by default.
	EXPECT_FALSE(TFieldIterator<FProperty>(UWebCommunicationRequestCompleteObject::StaticClass()));
	EXPECT_TRUE(NodesOf(UWebCommunicationRequestCompleteObject::StaticClass()).empty());
}

// ExpectNodes depends on order. This list is sorted by name without regard to case, so a new
// node's entry goes to its sorted place. The file library's list below is not sorted that way.
TEST(ReflectionSurfaceTest, WebLibraryHasItsTwentySixNodesInOrder)
{
	using enum ENodeKind;
	// Parameter order cannot be guessed from direction: the two download nodes put their outputs
	// first, CreateHttpRequestIndividual has an input after its outputs, and executeHttpRequests
	// hands back the target as an output, not as a return value.
	ExpectNodes(UWebCommunicationBPLibrary::StaticClass(), {
		{TEXT("addPersistentHTTPRequestHeader"), StaticCallable, {"in FString id", "in FString value"}},
		{TEXT("byteDataToFile"), StaticCallable,
			{"in EHTTPWebComFileBytesToFileActionType fileAction", "in TArray<uint8> byteData", "in EHTTPWebComFileUpload DirectoryType",
				"in FString filePath"}},
		{TEXT("byteToMegabyte"), StaticPure, {"in int32 byte", "ret float ReturnValue"}},
		{TEXT("cancelRequest"), MemberCallable, {"in FString requestID"}},
		{TEXT("CreateHttpRequestAnonfiles"), StaticCallable,
			{"in " + Requests + " otherHttpRequests", "in FString url", "in FString optionalRequestID", "out " + Requests + " httpRequests",
				"out FString requestID"}},
		{TEXT("CreateHttpRequestFileUploadPOST"), StaticCallable,
			{"in " + Requests + " otherHttpRequests", "in FString url", "in " + Map + " header", "in EHTTPWebComFileUpload DirectoryType",
				"in FString filePath", "in FString fileID", "in " + Map + " POSTData", "in FString optionalRequestID",
				"out " + Requests + " httpRequests", "out FString requestID"}},
		{TEXT("CreateHttpRequestFileUploadPUT"), StaticCallable,
			{"in " + Requests + " otherHttpRequests", "in FString url", "in " + Map + " header", "in EHTTPWebComFileUpload DirectoryType",
				"in FString filePath", "in FString fileID", "in EHTTPWebComFileUploadType uploadType", "in FString optionalRequestID",
				"out " + Requests + " httpRequests", "out FString requestID"}},
		{TEXT("CreateHttpRequestGET"), StaticCallable,
			{"in " + Requests + " otherHttpRequests", "in FString url", "in " + Map + " header", "in FString optionalRequestID",
				"out " + Requests + " httpRequests", "out FString requestID"}},
		{TEXT("CreateHttpRequestGETDownload"), StaticCallable,
			{"out " + Requests + " httpRequests", "out FString requestID", "in " + Requests + " otherHttpRequests", "in FString url",
				"in " + Map + " header", "in EHTTPWebComFileDownloadResumeType ActionIfFileExists", "in EHTTPWebComFileUpload DirectoryType",
				"in FString filePathWithFileName", "in FString optionalRequestID"}},
		{TEXT("CreateHttpRequestGETLowRamDownload"), StaticCallable,
			{"out " + Requests + " httpRequests", "out FString requestID", "in " + Requests + " otherHttpRequests", "in FString url",
				"in " + Map + " header", "in EHTTPWebComFileDownloadResumeType ActionIfFileExists", "in EHTTPWebComFileUpload DirectoryType",
				"in FString filePathWithFileName", "in int32 FileSizeStepsInBytes", "in FString optionalRequestID"}},
		{TEXT("CreateHttpRequestGoogleDrive"), StaticCallable,
			{"in " + Requests + " otherHttpRequests", "in FString downloadID", "in FString optionalRequestID", "in int64 optionalFileSizeInByte",
				"out " + Requests + " httpRequests", "out FString requestID"}},
		{TEXT("CreateHttpRequestGoogleDriveFileInfo"), StaticCallable,
			{"in " + Requests + " otherHttpRequests", "in FString downloadID", "in FString optionalRequestID", "out " + Requests + " httpRequests",
				"out FString requestID"}},
		{TEXT("CreateHttpRequestIndividual"), StaticCallable,
			{"in " + Requests + " otherHttpRequests", "in FString url", "in " + Map + " header", "in FString verb", "in FString content",
				"in FString optionalRequestID", "out " + Requests + " httpRequests", "out FString requestID", "in bool addContentLengthHeader"}},
		{TEXT("CreateHttpRequestPOST"), StaticCallable,
			{"in " + Requests + " otherHttpRequests", "in FString url", "in " + Map + " header", "in " + Map + " POSTData",
				"in FString optionalRequestID", "out " + Requests + " httpRequests", "out FString requestID"}},
		{TEXT("executeHttpRequests"), StaticCallable,
			{"in " + Requests + " httpRequests", "out UWebCommunicationBPLibrary* WebCommunicationTarget"}},
		{TEXT("getWebCommunicationTarget"), StaticPure, {"ret UWebCommunicationBPLibrary* ReturnValue"}},
		{TEXT("httpFileDownloadDelegate"), MemberHidden,
			{"in float size", "in float megaBytesReceived", "in float percentDownload", "in float megaBit", "in FString requestID"}},
		{TEXT("httpFileUploadDelegate"), MemberHidden, {"in float size", "in int32 bytesSent", "in float percentUpload", "in FString requestID"}},
		{TEXT("httpRequestCompleteDelegate"), MemberHidden,
			{"cref TArray<FString> data", "cref TArray<FString> header", "in int32 statusCode", "cref TArray<uint8> byteData", "in FString requestID"}},
		{TEXT("httpRequestCompleteGoogleInfoDelegate"), MemberHidden,
			{"in FString fileName", "in int64 fileSizeInBytes", "in int32 statusCode", "in FString downloadID", "in FString requestID"}},
		{TEXT("megabyteToByte"), StaticPure, {"in int32 mb", "ret int32 ReturnValue"}},
		{TEXT("removePersistentHTTPRequestHeader"), StaticCallable, {"in FString id"}},
		{TEXT("repairFileAfterUpload"), StaticCallable, {"in EHTTPWebComFileUpload DirectoryType", "in FString filePath", "ret bool ReturnValue"}},
		{TEXT("searchUploadLeftovers"), StaticCallable,
			{"in EHTTPWebComFileUpload DirectoryType", "in FString filePath", "out bool foundLeftovers", "out int64 originalFileSize"}},
		{TEXT("urlEncode"), StaticCallable, {"in FString urlParameter", "ret FString ReturnValue"}},
		{TEXT("urlEncodePure"), StaticPure, {"in FString urlParameter", "ret FString ReturnValue"}},
	});
	// The two URL encoders share one exec thunk.
	EXPECT_EQ(WebFunction(TEXT("urlEncode"))->Func, WebFunction(TEXT("urlEncodePure"))->Func);
}

// All entries are StaticCallable, so even plain queries such as fileExists and fileSize must not
// be pure.
TEST(ReflectionSurfaceTest, FileLibraryHasItsTwentyTwoNodes)
{
	using enum ENodeKind;
	// This enum differs from EHTTPWebComFileUpload, which the web library's nodes take under the
	// same parameter name, although both have the enumerators E_gd and E_ad with the values 0 and
	// 1.
	const std::string Type = "in EFileFunctionsWebComDirectoryType directoryType";
	const std::string Path = "in FString filePath";
	// Several signatures look alike but differ in order: moveFile takes the destination before the
	// source, and writeStringToFile takes the data before the path while writeBytesToFile takes
	// the path first. In moveFile both pairs have the same types, so the parameter names alone
	// would reveal a swap.
	ExpectNodes(UFileFunctionsWebCom::StaticClass(), {
		{TEXT("createDirectory"), StaticCallable, {Type, "in FString path", "ret bool ReturnValue"}},
		{TEXT("deleteDirectory"), StaticCallable, {Type, Path, "ret bool ReturnValue"}},
		{TEXT("deleteFile"), StaticCallable, {Type, Path, "ret bool ReturnValue"}},
		{TEXT("directoryExists"), StaticCallable, {Type, "in FString path", "ret bool ReturnValue"}},
		{TEXT("fileExists"), StaticCallable, {Type, Path, "ret bool ReturnValue"}},
		{TEXT("fileSize"), StaticCallable, {Type, Path, "ret int64 ReturnValue"}},
		{TEXT("isReadOnly"), StaticCallable, {Type, Path, "ret bool ReturnValue"}},
		{TEXT("setReadOnly"), StaticCallable, {Type, Path, "in bool bNewReadOnlyValue", "ret bool ReturnValue"}},
		{TEXT("getTimeStamp"), StaticCallable, {Type, Path, "ret FDateTime ReturnValue"}},
		{TEXT("getAccessTimeStamp"), StaticCallable, {Type, Path, "ret FDateTime ReturnValue"}},
		{TEXT("setTimeStamp"), StaticCallable, {Type, Path, "in FDateTime DateTime"}},
		{TEXT("getFilenameOnDisk"), StaticCallable, {Type, Path, "ret FString ReturnValue"}},
		{TEXT("moveFile"), StaticCallable,
			{"in EFileFunctionsWebComDirectoryType directoryTypeTo", "in FString filePathTo", "in EFileFunctionsWebComDirectoryType directoryTypeFrom",
				"in FString filePathFrom", "ret bool ReturnValue"}},
		{TEXT("readBytesFromFile"), StaticCallable, {Type, Path, "out bool success", "ret TArray<uint8> ReturnValue"}},
		{TEXT("readStringFromFile"), StaticCallable, {Type, Path, "out bool success", "out FString data"}},
		{TEXT("writeBytesToFile"), StaticCallable, {Type, Path, "in TArray<uint8> bytes", "out bool success"}},
		{TEXT("writeStringToFile"), StaticCallable, {Type, "in FString data", Path, "out bool success"}},
		{TEXT("addBytesToFile"), StaticCallable, {Type, Path, "in TArray<uint8> bytes", "out bool success"}},
		{TEXT("fileToBase64String"), StaticCallable, {Type, Path, "out bool success", "out FString base64String", "out FString fileName"}},
		{TEXT("getMD5FromFile"), StaticCallable, {Type, Path, "out bool success", "out FString MD5"}},
		{TEXT("bytesToBase64String"), StaticCallable, {"in TArray<uint8> bytes", "out FString base64String"}},
		{TEXT("base64StringToBytes"), StaticCallable, {Type, "in FString base64String", "out bool success", "ret TArray<uint8> ReturnValue"}},
	});
}

TEST(ReflectionSurfaceTest, FourAssignableEventsCarryTheirSignatures)
{
	struct FEventSpec
	{
		const TCHAR* Property;
		const TCHAR* Signature;
		std::vector<std::string> Params;
	};
	// The parameter lists equal those of the four MemberHidden nodes in the web library's specs.
	// If an event and its node change together, both lists need the edit.
	const FEventSpec Events[] = {
		{TEXT("onhttpRequestCompleteDelegate"), TEXT("httpRequestCompleteDelegate__DelegateSignature"),
			{"cref TArray<FString> data", "cref TArray<FString> header", "in int32 statusCode", "cref TArray<uint8> byteData", "in FString requestID"}},
		{TEXT("onhttpRequestCompleteGoogleInfoDelegate"), TEXT("httpRequestCompleteGoogleInfoDelegate__DelegateSignature"),
			{"in FString fileName", "in int64 fileSizeInBytes", "in int32 statusCode", "in FString downloadID", "in FString requestID"}},
		{TEXT("onhttpFileDownloadDelegate"), TEXT("httpFileDownloadDelegate__DelegateSignature"),
			{"in float size", "in float megaBytesReceived", "in float percentDownload", "in float megaBit", "in FString requestID"}},
		{TEXT("onhttpFileUploadDelegate"), TEXT("httpFileUploadDelegate__DelegateSignature"),
			{"in float size", "in int32 bytesSent", "in float percentUpload", "in FString requestID"}},
	};
	UClass* Class = UWebCommunicationBPLibrary::StaticClass();
	int32 Count = 0;
	// Counting finds a reflected property that is not listed, which the lookups by name in the
	// next loop would miss.
	for (TFieldIterator<FProperty> It(Class); It; ++It)
	{
		++Count;
	}
	EXPECT_EQ(Count, 4) << "only the events are reflected";
	for (const FEventSpec& Event : Events)
	{
		SCOPED_TRACE(FString(Event.Property).ToUtf8());
		auto* Property = CastField<FMulticastDelegateProperty>(Class->FindPropertyByName(FName(Event.Property)));
		ASSERT_NE(Property, nullptr);
		// An exact match, so a further flag such as CPF_BlueprintCallable would fail as surely as
		// a missing one.
		EXPECT_EQ(Property->PropertyFlags, CPF_BlueprintAssignable | CPF_InstancedReference);
		ASSERT_NE(Property->SignatureFunction, nullptr);
		EXPECT_EQ(Property->SignatureFunction->GetName(), Event.Signature);
		EXPECT_EQ(Property->SignatureFunction->GetOuter(), Class);
		EXPECT_EQ(ParamsOf(Property->SignatureFunction), Lowered(Event.Params));
	}

	// The fifth signature is declared with no event of its own.
	UFunction* Progress = Class->FindFunctionByName(FName(TEXT("httpFileProgressDelegate__DelegateSignature")));
	ASSERT_NE(Progress, nullptr);
	EXPECT_TRUE(Progress->HasAllFunctionFlags(FUNC_Delegate | FUNC_MulticastDelegate));
	EXPECT_EQ(ParamsOf(Progress), Lowered({"in float size", "in int32 bytesSent", "in float percentUpload", "in int32 bytesReceived",
		"in float percentDownload"}));
}

TEST(ReflectionSurfaceTest, EnumsHaveTheirEnumeratorsAndValues)
{
	// The request type and upload type enums share names but not numbers: PUT is 2 in the first
	// and 0 in the second, PUT_STREAM_BLANK 4 and 1, PUT_STREAM_COPY 5 and 2. PUT_STREAM_MP alone
	// is 3 in both, so a value has to be mapped from one to the other, not cast.
	const std::pair<const TCHAR*, std::vector<std::pair<const TCHAR*, int64>>> Enums[] = {
		{TEXT("EHTTPWebComRequestType"), {{TEXT("GET"), 0}, {TEXT("GETLowRamDownload"), 1}, {TEXT("PUT"), 2}, {TEXT("PUT_STREAM_MP"), 3},
			{TEXT("PUT_STREAM_BLANK"), 4}, {TEXT("PUT_STREAM_COPY"), 5}, {TEXT("POST"), 6}, {TEXT("POST_UPLOAD"), 7}, {TEXT("INDIVIDUAL"), 8}}},
		{TEXT("EHTTPWebComFileUploadType"), {{TEXT("PUT"), 0}, {TEXT("PUT_STREAM_BLANK"), 1}, {TEXT("PUT_STREAM_COPY"), 2}, {TEXT("PUT_STREAM_MP"), 3}}},
		{TEXT("EHTTPWebComFileUpload"), {{TEXT("E_gd"), 0}, {TEXT("E_ad"), 1}}},
		{TEXT("EFileFunctionsWebComDirectoryType"), {{TEXT("E_gd"), 0}, {TEXT("E_ad"), 1}}},
		{TEXT("EHTTPWebComFileBytesToFileActionType"), {{TEXT("E_OVERWRITE"), 0}, {TEXT("E_NOT_OVERWRITE"), 1}}},
		{TEXT("EHTTPWebComFileDownloadResumeType"), {{TEXT("E_OVERWRITE"), 0}, {TEXT("E_NOT_OVERWRITE"), 1}, {TEXT("E_RESUME"), 2}}},
	};
	for (const auto& [Name, Values] : Enums)
	{
		SCOPED_TRACE(FString(Name).ToUtf8());
		UEnum* Enum = FindEnumByName(*(FString(TEXT("/Script/WebCommunication.")) + Name));
		ASSERT_NE(Enum, nullptr);
		// The enumerators, then the engine's "_MAX" entry.
		ASSERT_EQ(Enum->NumEnums(), int32(Values.size()) + 1);
		// Runs over the listed values, not up to NumEnums, so the extra last entry is not
		// compared: for EHTTPWebComRequestType that means indices 0 to 8 out of 10 entries.
		for (int32 Index = 0; Index < int32(Values.size()); ++Index)
		{
			EXPECT_EQ(Enum->GetNameStringByIndex(Index), Values[Index].first);
			EXPECT_EQ(Enum->GetValueByIndex(Index), Values[Index].second);
		}
	}
	EXPECT_EQ(FindEnumByName(TEXT("EHTTPWebComShareService")), nullptr) << "internal, not reflected";
}
