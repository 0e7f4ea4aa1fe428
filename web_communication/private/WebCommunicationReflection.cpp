// Reflection of the WebCommunication module: what Blueprints see, by the names they use.
#include "FileFunctionsWebCom.h"
#include "UObject/Registration.h"
#include "WebCommunicationBPLibrary.h"
#include "WebCommunicationRequestCompleteObject.h"

namespace
{
	using UWebLibrary = UWebCommunicationBPLibrary;
	using UFileLibrary = UFileFunctionsWebCom;

	// Gives the Blueprint node execution pins, so the function runs at the point in the graph
	// where it is wired.
	constexpr EFunctionFlags Callable = FUNC_BlueprintCallable;
	// A pure node has no execution pins and is evaluated when another node needs its result,
	// possibly more than once. That suits functions that only compute or look up a value, such as
	// byteToMegabyte and getWebCommunicationTarget.
	constexpr EFunctionFlags Pure = FUNC_BlueprintCallable | FUNC_BlueprintPure;
	// Reached only through reflection, by name.
	constexpr EFunctionFlags NotCallable = FUNC_None;
	// Lets Blueprints bind their own events to a multicast delegate. It is used for the four
	// delegates through which WebComEvents.cpp broadcasts.
	constexpr EPropertyFlags Assignable = CPF_BlueprintAssignable | CPF_InstancedReference;

	// Registers the enums that the library functions take as parameters. The name and number pairs
	// are written out by hand, so a value added or moved in a C++ enum has to be repeated here, or
	// Blueprints would pass a number that the C++ code reads as another choice.
	void RegisterEnums(FPackageBuilder& Package)
	{
		Package.Enum<EHTTPWebComRequestType>(TEXT("EHTTPWebComRequestType"),
			{{TEXT("GET"), 0}, {TEXT("GETLowRamDownload"), 1}, {TEXT("PUT"), 2}, {TEXT("PUT_STREAM_MP"), 3}, {TEXT("PUT_STREAM_BLANK"), 4},
				{TEXT("PUT_STREAM_COPY"), 5}, {TEXT("POST"), 6}, {TEXT("POST_UPLOAD"), 7}, {TEXT("INDIVIDUAL"), 8}});
		// The names recur from the request type enum, but the numbers mostly differ: PUT is 0 here
		// and 2 there, PUT_STREAM_BLANK 1 and 4, PUT_STREAM_COPY 2 and 5, while PUT_STREAM_MP
		// happens to be 3 in both. Converting between the two therefore needs a mapping by name,
		// not a cast.
		Package.Enum<EHTTPWebComFileUploadType>(TEXT("EHTTPWebComFileUploadType"),
			{{TEXT("PUT"), 0}, {TEXT("PUT_STREAM_BLANK"), 1}, {TEXT("PUT_STREAM_COPY"), 2}, {TEXT("PUT_STREAM_MP"), 3}});
		// This enum and the next share their numbers because ResolveFilePath reduces either one to
		// a byte and treats 1 as the absolute choice. Renumbering one of them would send its paths
		// to the wrong directory.
		Package.Enum<EHTTPWebComFileUpload>(TEXT("EHTTPWebComFileUpload"), {{TEXT("E_gd"), 0}, {TEXT("E_ad"), 1}});
		Package.Enum<EFileFunctionsWebComDirectoryType>(TEXT("EFileFunctionsWebComDirectoryType"), {{TEXT("E_gd"), 0}, {TEXT("E_ad"), 1}});
		Package.Enum<EHTTPWebComFileBytesToFileActionType>(TEXT("EHTTPWebComFileBytesToFileActionType"),
			{{TEXT("E_OVERWRITE"), 0}, {TEXT("E_NOT_OVERWRITE"), 1}});
		// The first two values agree with the enum above; E_RESUME exists only for downloads.
		Package.Enum<EHTTPWebComFileDownloadResumeType>(TEXT("EHTTPWebComFileDownloadResumeType"),
			{{TEXT("E_OVERWRITE"), 0}, {TEXT("E_NOT_OVERWRITE"), 1}, {TEXT("E_RESUME"), 2}});
	}

	// Describes the web library to Blueprints. Each function is given as a template argument,
	// which supplies its C++ types, while the braces supply the parameter names in declaration
	// order. The names are plain text and the compiler cannot compare them with the C++
	// parameters: two swapped names would still compile and would label the wrong pins. Return
	// values have no entry in the list, so getWebCommunicationTarget, which takes nothing, has an
	// empty one.
	void RegisterWebLibrary(FPackageBuilder& Package)
	{
		// Take care with parameter order when editing this chain. The two GET download functions
		// list httpRequests and requestID first, most other request functions list them after
		// their inputs, and CreateHttpRequestIndividual puts addContentLengthHeader behind them.
		// Outputs are named like inputs, as with foundLeftovers and originalFileSize. The four
		// delegate handlers are registered as not callable but keep their names for lookup through
		// reflection; httpRequestCompleteDelegate is the one that forgets a finished request's
		// cancellation. At the end urlEncode appears twice, giving one C++ function both a node
		// with execution pins and a pure one.
		Package.Class<UWebLibrary>(TEXT("WebCommunicationBPLibrary"))
			.DelegateSignature<UWebLibrary::FhttpRequestCompleteDelegate>()
			.DelegateSignature<UWebLibrary::FhttpRequestCompleteGoogleInfoDelegate>()
			.DelegateSignature<UWebLibrary::FhttpFileDownloadDelegate>()
			.DelegateSignature<UWebLibrary::FhttpFileUploadDelegate>()
			.DelegateSignature<UWebLibrary::FhttpFileProgressDelegate>()
			.Property(TEXT("onhttpRequestCompleteDelegate"), &UWebLibrary::onhttpRequestCompleteDelegate, Assignable)
			.Property(TEXT("onhttpRequestCompleteGoogleInfoDelegate"), &UWebLibrary::onhttpRequestCompleteGoogleInfoDelegate, Assignable)
			.Property(TEXT("onhttpFileDownloadDelegate"), &UWebLibrary::onhttpFileDownloadDelegate, Assignable)
			.Property(TEXT("onhttpFileUploadDelegate"), &UWebLibrary::onhttpFileUploadDelegate, Assignable)
			.Function<&UWebLibrary::addPersistentHTTPRequestHeader>(TEXT("addPersistentHTTPRequestHeader"), {TEXT("id"), TEXT("value")}, Callable)
			.Function<&UWebLibrary::byteDataToFile>(TEXT("byteDataToFile"),
				{TEXT("fileAction"), TEXT("byteData"), TEXT("DirectoryType"), TEXT("filePath")}, Callable)
			.Function<&UWebLibrary::byteToMegabyte>(TEXT("byteToMegabyte"), {TEXT("byte")}, Pure)
			.Function<&UWebLibrary::cancelRequest>(TEXT("cancelRequest"), {TEXT("requestID")}, Callable)
			.Function<&UWebLibrary::CreateHttpRequestAnonfiles>(TEXT("CreateHttpRequestAnonfiles"),
				{TEXT("otherHttpRequests"), TEXT("url"), TEXT("optionalRequestID"), TEXT("httpRequests"), TEXT("requestID")}, Callable)
			.Function<&UWebLibrary::CreateHttpRequestFileUploadPOST>(TEXT("CreateHttpRequestFileUploadPOST"),
				{TEXT("otherHttpRequests"), TEXT("url"), TEXT("header"), TEXT("DirectoryType"), TEXT("filePath"), TEXT("fileID"), TEXT("POSTData"),
					TEXT("optionalRequestID"), TEXT("httpRequests"), TEXT("requestID")}, Callable)
			.Function<&UWebLibrary::CreateHttpRequestFileUploadPUT>(TEXT("CreateHttpRequestFileUploadPUT"),
				{TEXT("otherHttpRequests"), TEXT("url"), TEXT("header"), TEXT("DirectoryType"), TEXT("filePath"), TEXT("fileID"), TEXT("uploadType"),
					TEXT("optionalRequestID"), TEXT("httpRequests"), TEXT("requestID")}, Callable)
			.Function<&UWebLibrary::CreateHttpRequestGET>(TEXT("CreateHttpRequestGET"),
				{TEXT("otherHttpRequests"), TEXT("url"), TEXT("header"), TEXT("optionalRequestID"), TEXT("httpRequests"), TEXT("requestID")}, Callable)
			.Function<&UWebLibrary::CreateHttpRequestGETDownload>(TEXT("CreateHttpRequestGETDownload"),
				{TEXT("httpRequests"), TEXT("requestID"), TEXT("otherHttpRequests"), TEXT("url"), TEXT("header"), TEXT("ActionIfFileExists"),
					TEXT("DirectoryType"), TEXT("filePathWithFileName"), TEXT("optionalRequestID")}, Callable)
			.Function<&UWebLibrary::CreateHttpRequestGETLowRamDownload>(TEXT("CreateHttpRequestGETLowRamDownload"),
				{TEXT("httpRequests"), TEXT("requestID"), TEXT("otherHttpRequests"), TEXT("url"), TEXT("header"), TEXT("ActionIfFileExists"),
					TEXT("DirectoryType"), TEXT("filePathWithFileName"), TEXT("FileSizeStepsInBytes"), TEXT("optionalRequestID")}, Callable)
			.Function<&UWebLibrary::CreateHttpRequestGoogleDrive>(TEXT("CreateHttpRequestGoogleDrive"),
				{TEXT("otherHttpRequests"), TEXT("downloadID"), TEXT("optionalRequestID"), TEXT("optionalFileSizeInByte"), TEXT("httpRequests"),
					TEXT("requestID")}, Callable)
			.Function<&UWebLibrary::CreateHttpRequestGoogleDriveFileInfo>(TEXT("CreateHttpRequestGoogleDriveFileInfo"),
				{TEXT("otherHttpRequests"), TEXT("downloadID"), TEXT("optionalRequestID"), TEXT("httpRequests"), TEXT("requestID")}, Callable)
			.Function<&UWebLibrary::CreateHttpRequestIndividual>(TEXT("CreateHttpRequestIndividual"),
				{TEXT("otherHttpRequests"), TEXT("url"), TEXT("header"), TEXT("verb"), TEXT("content"), TEXT("optionalRequestID"), TEXT("httpRequests"),
					TEXT("requestID"), TEXT("addContentLengthHeader")}, Callable)
			.Function<&UWebLibrary::CreateHttpRequestPOST>(TEXT("CreateHttpRequestPOST"),
				{TEXT("otherHttpRequests"), TEXT("url"), TEXT("header"), TEXT("POSTData"), TEXT("optionalRequestID"), TEXT("httpRequests"),
					TEXT("requestID")}, Callable)
			.Function<&UWebLibrary::executeHttpRequests>(TEXT("executeHttpRequests"), {TEXT("httpRequests"), TEXT("WebCommunicationTarget")}, Callable)
			.Function<&UWebLibrary::getWebCommunicationTarget>(TEXT("getWebCommunicationTarget"), {}, Pure)
			.Function<&UWebLibrary::httpFileDownloadDelegate>(TEXT("httpFileDownloadDelegate"),
				{TEXT("size"), TEXT("megaBytesReceived"), TEXT("percentDownload"), TEXT("megaBit"), TEXT("requestID")}, NotCallable)
			.Function<&UWebLibrary::httpFileUploadDelegate>(TEXT("httpFileUploadDelegate"),
				{TEXT("size"), TEXT("bytesSent"), TEXT("percentUpload"), TEXT("requestID")}, NotCallable)
			.Function<&UWebLibrary::httpRequestCompleteDelegate>(TEXT("httpRequestCompleteDelegate"),
				{TEXT("data"), TEXT("header"), TEXT("statusCode"), TEXT("byteData"), TEXT("requestID")}, NotCallable)
			.Function<&UWebLibrary::httpRequestCompleteGoogleInfoDelegate>(TEXT("httpRequestCompleteGoogleInfoDelegate"),
				{TEXT("fileName"), TEXT("fileSizeInBytes"), TEXT("statusCode"), TEXT("downloadID"), TEXT("requestID")}, NotCallable)
			.Function<&UWebLibrary::megabyteToByte>(TEXT("megabyteToByte"), {TEXT("mb")}, Pure)
			.Function<&UWebLibrary::removePersistentHTTPRequestHeader>(TEXT("removePersistentHTTPRequestHeader"), {TEXT("id")}, Callable)
			.Function<&UWebLibrary::repairFileAfterUpload>(TEXT("repairFileAfterUpload"), {TEXT("DirectoryType"), TEXT("filePath")}, Callable)
			.Function<&UWebLibrary::searchUploadLeftovers>(TEXT("searchUploadLeftovers"),
				{TEXT("DirectoryType"), TEXT("filePath"), TEXT("foundLeftovers"), TEXT("originalFileSize")}, Callable)
			.Function<&UWebLibrary::urlEncode>(TEXT("urlEncode"), {TEXT("urlParameter")}, Callable)
			.Function<&UWebLibrary::urlEncode>(TEXT("urlEncodePure"), {TEXT("urlParameter")}, Pure);
	}

	// Describes the file library in the same way. Every function here is callable rather than
	// pure, including queries such as fileExists and fileSize, so a graph decides when the disk is
	// asked and keeps that answer; a pure node could ask again for each use and see a file that
	// has changed meanwhile.
	void RegisterFileLibrary(FPackageBuilder& Package)
	{
		// The parameter order is not uniform: writeBytesToFile takes the path before the bytes,
		// writeStringToFile takes the data before the path, and moveFile takes the destination
		// before the source. The path itself is called "path" for createDirectory and
		// directoryExists but "filePath" for deleteDirectory. Blueprint pins carry these names, so
		// making them uniform would change the pins that existing graphs are wired to.
		Package.Class<UFileLibrary>(TEXT("FileFunctionsWebCom"))
			.Function<&UFileLibrary::createDirectory>(TEXT("createDirectory"), {TEXT("directoryType"), TEXT("path")}, Callable)
			.Function<&UFileLibrary::deleteDirectory>(TEXT("deleteDirectory"), {TEXT("directoryType"), TEXT("filePath")}, Callable)
			.Function<&UFileLibrary::deleteFile>(TEXT("deleteFile"), {TEXT("directoryType"), TEXT("filePath")}, Callable)
			.Function<&UFileLibrary::directoryExists>(TEXT("directoryExists"), {TEXT("directoryType"), TEXT("path")}, Callable)
			.Function<&UFileLibrary::fileExists>(TEXT("fileExists"), {TEXT("directoryType"), TEXT("filePath")}, Callable)
			.Function<&UFileLibrary::fileSize>(TEXT("fileSize"), {TEXT("directoryType"), TEXT("filePath")}, Callable)
			.Function<&UFileLibrary::isReadOnly>(TEXT("isReadOnly"), {TEXT("directoryType"), TEXT("filePath")}, Callable)
			.Function<&UFileLibrary::setReadOnly>(TEXT("setReadOnly"), {TEXT("directoryType"), TEXT("filePath"), TEXT("bNewReadOnlyValue")}, Callable)
			.Function<&UFileLibrary::getTimeStamp>(TEXT("getTimeStamp"), {TEXT("directoryType"), TEXT("filePath")}, Callable)
			.Function<&UFileLibrary::getAccessTimeStamp>(TEXT("getAccessTimeStamp"), {TEXT("directoryType"), TEXT("filePath")}, Callable)
			.Function<&UFileLibrary::setTimeStamp>(TEXT("setTimeStamp"), {TEXT("directoryType"), TEXT("filePath"), TEXT("DateTime")}, Callable)
			.Function<&UFileLibrary::getFilenameOnDisk>(TEXT("getFilenameOnDisk"), {TEXT("directoryType"), TEXT("filePath")}, Callable)
			.Function<&UFileLibrary::moveFile>(TEXT("moveFile"),
				{TEXT("directoryTypeTo"), TEXT("filePathTo"), TEXT("directoryTypeFrom"), TEXT("filePathFrom")}, Callable)
			.Function<&UFileLibrary::readBytesFromFile>(TEXT("readBytesFromFile"), {TEXT("directoryType"), TEXT("filePath"), TEXT("success")}, Callable)
			.Function<&UFileLibrary::readStringFromFile>(TEXT("readStringFromFile"),
				{TEXT("directoryType"), TEXT("filePath"), TEXT("success"), TEXT("data")}, Callable)
			.Function<&UFileLibrary::writeBytesToFile>(TEXT("writeBytesToFile"),
				{TEXT("directoryType"), TEXT("filePath"), TEXT("bytes"), TEXT("success")}, Callable)
			.Function<&UFileLibrary::writeStringToFile>(TEXT("writeStringToFile"),
				{TEXT("directoryType"), TEXT("data"), TEXT("filePath"), TEXT("success")}, Callable)
			.Function<&UFileLibrary::addBytesToFile>(TEXT("addBytesToFile"),
				{TEXT("directoryType"), TEXT("filePath"), TEXT("bytes"), TEXT("success")}, Callable)
			.Function<&UFileLibrary::fileToBase64String>(TEXT("fileToBase64String"),
				{TEXT("directoryType"), TEXT("filePath"), TEXT("success"), TEXT("base64String"), TEXT("fileName")}, Callable)
			.Function<&UFileLibrary::getMD5FromFile>(TEXT("getMD5FromFile"), {TEXT("directoryType"), TEXT("filePath"), TEXT("success"), TEXT("MD5")}, Callable)
			.Function<&UFileLibrary::bytesToBase64String>(TEXT("bytesToBase64String"), {TEXT("bytes"), TEXT("base64String")}, Callable)
			.Function<&UFileLibrary::base64StringToBytes>(TEXT("base64StringToBytes"),
				{TEXT("directoryType"), TEXT("base64String"), TEXT("success")}, Callable);
	}
}

// A static object, so its constructor runs while the module's binary is being initialised, without
// a call from elsewhere. The lambda captures nothing and depends on no other static object of this
// module. The path is the one Unreal gives to the native package of a module named
// WebCommunication; assets refer to the classes below it, so a change would break those
// references.
static FPackageRegistrant WebCommunicationRegistrant(TEXT("/Script/WebCommunication"), [](FPackageBuilder& Package)
{
	// Enums and the request struct come before the libraries, so the types that function
	// parameters use are described ahead of the functions.
	RegisterEnums(Package);
	Package.Struct<FhttpRequest>(TEXT("httpRequest"));
	// Registered by name alone: no function or property of this class is offered to Blueprints
	// here, and its results reach them through the web library's delegates instead.
	Package.Class<UWebCommunicationRequestCompleteObject>(TEXT("WebCommunicationRequestCompleteObject"));
	RegisterWebLibrary(Package);
	RegisterFileLibrary(Package);
});
