#include "HttpModule.h"

#include "CurlHttpRequest.h"
#include "HttpManager.h"

FHttpModule& FHttpModule::Get()
{
	// Destroyed at exit before the libraries it uses clean up after themselves, so the
	// worker thread is stopped while curl and OpenSSL still stand.
	static FHttpModule Module;
	return Module;
}

FHttpModule::FHttpModule()
	: HttpManager(MakeUnique<FHttpManager>())
{
}

FHttpModule::~FHttpModule() = default;

TSharedRef<IHttpRequest> FHttpModule::CreateRequest()
{
	return MakeShared<FCurlHttpRequest>();
}
