#pragma once

#include "HttpTransfer.h"
#include "ResponseHeadParser.h"

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <string>

// The worker thread's side of one transfer: the curl easy handle, its options and the
// callbacks through which curl reads the body and hands over the response.
class FCurlEasyTransfer
{
public:
	explicit FCurlEasyTransfer(std::shared_ptr<FHttpTransfer> InTransfer);
	~FCurlEasyTransfer();
	FCurlEasyTransfer(const FCurlEasyTransfer&) = delete;
	FCurlEasyTransfer& operator=(const FCurlEasyTransfer&) = delete;

	// Sets every option; false (with the reason) when curl refuses one.
	bool Configure(std::string& OutError);
	// Hands over what is left of the response and finishes the transfer with curl's result.
	void Complete(CURLcode Result);
	// True when no byte has moved either way for the stall time-out.
	bool HasStalled(std::chrono::steady_clock::time_point Now) const;

	CURL* GetHandle() const { return Easy; }
	const std::shared_ptr<FHttpTransfer>& GetTransfer() const { return Transfer; }

private:
	static size_t ReadBody(char* Buffer, size_t Size, size_t Count, void* UserData);
	static int SeekBody(void* UserData, curl_off_t Offset, int Origin);
	static size_t ReceiveHeaderLine(char* Buffer, size_t Size, size_t Count, void* UserData);
	static size_t ReceiveBody(char* Buffer, size_t Size, size_t Count, void* UserData);

	void ConfigureVerbAndBody();
	curl_slist* BuildHeaderList() const;
	void PublishHeadOnce();
	void NoteActivity() { LastActivity = std::chrono::steady_clock::now(); }

	std::shared_ptr<FHttpTransfer> Transfer;
	CURL* Easy;
	curl_slist* HeaderList = nullptr;
	FResponseHeadParser HeadParser;
	bool bHeadPublished = false;
	uint64_t ReadOffset = 0;
	uint64_t BodyBytesReceived = 0;
	bool bBodyTooLarge = false;
	std::chrono::steady_clock::time_point LastActivity = std::chrono::steady_clock::now();
	char ErrorText[CURL_ERROR_SIZE] = {};
};
