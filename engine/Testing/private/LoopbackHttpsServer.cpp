/*
 * Serves fixed text pages over TLS through an httplib server bound to 127.0.0.1. The constructor
 * makes the certificates, registers one catch-all GET handler, binds a port and starts the thread
 * that accepts connections. If a step before that thread fails, it is never started, and IsRunning
 * reports just that. SetPage and the handler's Answer may run on different threads, so both take
 * Mutex before touching Pages.
 */
#include "Testing/LoopbackHttpsServer.h"

#include "TestCertificates.h"

#include <httplib.h>

#include <map>
#include <mutex>
#include <thread>
#include <utility>

struct FLoopbackHttpsServer::FImpl
{
	struct FPage
	{
		int Status = 200;
		std::string Body;
	};

	// Declared before Server and so destroyed after it, since the server is built from this
	// certificate and key.
	FTestCertificates Certificates;
	std::unique_ptr<httplib::SSLServer> Server;
	std::thread ListenThread;
	int Port = -1;
	std::mutex Mutex;
	std::map<std::string, FPage> Pages;

	void Answer(const httplib::Request& Request, httplib::Response& Response)
	{
		std::lock_guard Lock(Mutex);
		// The path comes without its query, so "/a?x=1" finds the page set for "/a".
		const auto Found = Pages.find(Request.path);
		if (Found == Pages.end())
		{
			Response.status = 404;
			return;
		}
		Response.status = Found->second.Status;
		Response.set_content(Found->second.Body, "text/plain");
	}
};

FLoopbackHttpsServer::FLoopbackHttpsServer()
	: Impl(std::make_unique<FImpl>())
{
	if (!Impl->Certificates.IsValid())
	{
		return;
	}
	Impl->Server = std::make_unique<httplib::SSLServer>(Impl->Certificates.GetServerCertificate(), Impl->Certificates.GetServerKey());
	if (!Impl->Server->is_valid())
	{
		return;
	}
	// Pages are looked up at answer time, so they may be set while the server runs.
	Impl->Server->Get(".*", [Impl = Impl.get()](const httplib::Request& Request, httplib::Response& Response) {
		Impl->Answer(Request, Response);
	});
	Impl->Port = Impl->Server->bind_to_any_port("127.0.0.1");
	if (Impl->Port > 0)
	{
		// The socket listens from here on; early connections wait in its backlog.
		Impl->ListenThread = std::thread([Server = Impl->Server.get()] { Server->listen_after_bind(); });
	}
}

FLoopbackHttpsServer::~FLoopbackHttpsServer()
{
	if (Impl->ListenThread.joinable())
	{
		Impl->Server->stop();
		// The thread uses a raw Server pointer, so it must end before Impl is destroyed.
		Impl->ListenThread.join();
	}
}

bool FLoopbackHttpsServer::IsRunning() const
{
	return Impl->ListenThread.joinable();
}

std::string FLoopbackHttpsServer::Url(std::string_view Path) const
{
	return "https://127.0.0.1:" + std::to_string(Impl->Port) + std::string(Path);
}

std::string FLoopbackHttpsServer::GetCaCertificateFile() const
{
	return Impl->Certificates.GetCaFile();
}

void FLoopbackHttpsServer::SetPage(const std::string& Path, int Status, std::string Body)
{
	std::lock_guard Lock(Impl->Mutex);
	Impl->Pages[Path] = {Status, std::move(Body)};
}
