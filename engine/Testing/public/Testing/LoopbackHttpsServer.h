#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// An HTTPS server on 127.0.0.1 whose certificate is signed by an authority made for the
// test, so certificate checks can be shown both to pass (trusting that authority) and to
// fail (trusting only the system store). Fixed pages only: exact request bytes are the
// plain loopback server's job.
class FLoopbackHttpsServer
{
public:
	FLoopbackHttpsServer();
	~FLoopbackHttpsServer();
	FLoopbackHttpsServer(const FLoopbackHttpsServer&) = delete;
	FLoopbackHttpsServer& operator=(const FLoopbackHttpsServer&) = delete;

	// False when the certificates could not be made or the server could not listen.
	bool IsRunning() const;
	// "https://127.0.0.1:<port>" followed by Path.
	std::string Url(std::string_view Path) const;
	// The PEM file of the authority that signed the server's certificate.
	std::string GetCaCertificateFile() const;
	void SetPage(const std::string& Path, int Status, std::string Body);

private:
	struct FImpl;
	std::unique_ptr<FImpl> Impl;
};
