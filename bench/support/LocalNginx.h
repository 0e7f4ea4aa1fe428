#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

// An nginx started by the benchmark on 127.0.0.1, serving WorkDirectory/www and taking PUT
// uploads under /upload/. Its files, logs and temporary bodies stay in WorkDirectory; the
// server is stopped (by its process id) when this object goes.
//
// The port is one that was free a moment before nginx binds it; should another process take
// it in between, nginx ends and a new port is tried, a few times.
class FLocalNginx
{
public:
	explicit FLocalNginx(const std::string& WorkDirectory);
	~FLocalNginx();
	FLocalNginx(const FLocalNginx&) = delete;
	FLocalNginx& operator=(const FLocalNginx&) = delete;

	// True once the server accepts connections; when it never did, a line naming its error log went to the standard error.
	bool IsRunning() const { return bRunning; }
	std::string Url(const std::string& Path) const;

private:
	// Starts nginx on Port and waits until it accepts; false when it ended or never accepted.
	bool Start(const std::string& WorkDirectory);
	void Stop();

	pid_t Pid = -1;
	uint16_t Port = 0;
	bool bRunning = false;
};
