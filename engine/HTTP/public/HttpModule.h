#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpRequest.h"

class FHttpManager;

// The engine's HTTP module: makes requests and holds the transport settings. The first
// call of Get starts the transport's worker thread and registers the module's ticker
// with the core ticker; it lives until the process ends.
class FHttpModule
{
public:
	static FHttpModule& Get();

	TSharedRef<IHttpRequest> CreateRequest();

	// Settings read by each request when it starts.
	// The longest wait for a connection, in seconds (default 30).
	void SetHttpConnectionTimeout(float Seconds) { HttpConnectionTimeout = Seconds; }
	float GetHttpConnectionTimeout() const { return HttpConnectionTimeout; }
	// A transfer that moves no byte either way for this many seconds fails, the wait for
	// its connection included (default 60).
	void SetHttpActivityTimeout(float Seconds) { HttpActivityTimeout = Seconds; }
	float GetHttpActivityTimeout() const { return HttpActivityTimeout; }
	// A PEM file of certificate authorities to trust in place of the system's store;
	// empty (the default) for the system's store.
	void SetCaCertificateFile(const FString& PemFile) { CaCertificateFile = PemFile; }
	const FString& GetCaCertificateFile() const { return CaCertificateFile; }

	// How many requests may hold a connection at once, in all (default 64) and to one
	// server, a host and port (default 16); at least 1. Requests started beyond them
	// wait inside the module and go out in the order started as connections come free;
	// their time-outs start when they go out. A change applies to requests that have not
	// gone out yet.
	void SetHttpMaxConnections(int32 Connections);
	int32 GetHttpMaxConnections() const { return HttpMaxConnections; }
	void SetHttpMaxConnectionsPerServer(int32 Connections);
	int32 GetHttpMaxConnectionsPerServer() const { return HttpMaxConnectionsPerServer; }

	FHttpManager& GetHttpManager() { return *HttpManager; }

private:
	FHttpModule();
	~FHttpModule();
	void ApplyConnectionLimits();

	TUniquePtr<FHttpManager> HttpManager;
	float HttpConnectionTimeout = 30.0f;
	float HttpActivityTimeout = 60.0f;
	FString CaCertificateFile;
	// What the transport holds too: kept here so the getters need not ask its thread.
	int32 HttpMaxConnections;
	int32 HttpMaxConnectionsPerServer;
};
