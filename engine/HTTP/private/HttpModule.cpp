#include "HttpModule.h"

#include "CurlHttpRequest.h"
#include "HttpManager.h"

#include <algorithm>

FHttpModule& FHttpModule::Get()
{
	// Destroyed at exit before the libraries it uses clean up after themselves, so the
	// worker thread is stopped while curl and OpenSSL still stand.
	static FHttpModule Module;
	return Module;
}

FHttpModule::FHttpModule()
	: HttpManager(MakeUnique<FHttpManager>())
	, HttpMaxConnections(FConnectionLimits().Total)
	, HttpMaxConnectionsPerServer(FConnectionLimits().PerServer)
{
}

FHttpModule::~FHttpModule() = default;

void FHttpModule::SetHttpMaxConnections(int32 Connections)
{
	HttpMaxConnections = std::max(1, Connections);
	ApplyConnectionLimits();
}

void FHttpModule::SetHttpMaxConnectionsPerServer(int32 Connections)
{
	HttpMaxConnectionsPerServer = std::max(1, Connections);
	ApplyConnectionLimits();
}

void FHttpModule::ApplyConnectionLimits()
{
	HttpManager->SetConnectionLimits({HttpMaxConnections, HttpMaxConnectionsPerServer});
}

TSharedRef<IHttpRequest> FHttpModule::CreateRequest()
{
	return MakeShared<FCurlHttpRequest>();
}
