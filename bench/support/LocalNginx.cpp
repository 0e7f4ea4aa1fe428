/*
 * Runs a private nginx for as long as an FLocalNginx lives. The constructor prepares the
 * directories, then for each attempt picks a port, writes a configuration naming it and starts the
 * server. Start polls until the port accepts a connection, the process ends or ten seconds pass.
 * Pid is positive only while there is a child to stop and reap, and Start, Stop and the destructor
 * all rely on that.
 */
#include "LocalNginx.h"

#include "ChildProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace
{
	// If nginx stays alive but never accepts, five attempts of ten seconds take about 50 seconds.
	constexpr int StartAttempts = 5;

	sockaddr_in Loopback(uint16_t Port)
	{
		sockaddr_in Address{};
		Address.sin_family = AF_INET;
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		Address.sin_port = htons(Port);
		return Address;
	}

	// A port nothing listens on right now: bound once, then released for nginx.
	uint16_t FreePort()
	{
		const int Socket = ::socket(AF_INET, SOCK_STREAM, 0);
		// Port 0 lets the kernel choose a free port; getsockname then reads the choice back into
		// Address.
		sockaddr_in Address = Loopback(0);
		socklen_t Length = sizeof(Address);
		::bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address));
		::getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length);
		::close(Socket);
		return ntohs(Address.sin_port);
	}

	bool Accepts(uint16_t Port)
	{
		const int Socket = ::socket(AF_INET, SOCK_STREAM, 0);
		const sockaddr_in Address = Loopback(Port);
		const bool bConnected = ::connect(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)) == 0;
		::close(Socket);
		return bConnected;
	}

	// nginx's workers drop to an unprivileged user: they must be able to read the files
	// and write the uploads.
	void PrepareDirectories(const std::string& Directory)
	{
		namespace fs = std::filesystem;
		fs::create_directories(Directory + "/www/upload");
		fs::permissions(Directory, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
			| fs::perms::others_read | fs::perms::others_exec);
		fs::permissions(Directory + "/www/upload", fs::perms::all);
	}

	void WriteConfiguration(const std::string& Directory, uint16_t Port)
	{
		std::ofstream Conf(Directory + "/nginx.conf");
		// With "daemon off" nginx stays the process that was spawned, so Pid remains the right one
		// to wait for and signal.
		Conf << "worker_processes 1;\n"
			<< "daemon off;\n"
			<< "pid " << Directory << "/nginx.pid;\n"
			<< "error_log " << Directory << "/error.log warn;\n"
			<< "events { worker_connections 64; }\n"
			<< "http {\n"
			<< "  access_log off;\n"
			<< "  sendfile on;\n"
			<< "  client_body_temp_path " << Directory << "/body;\n"
			<< "  proxy_temp_path " << Directory << "/proxy;\n"
			<< "  fastcgi_temp_path " << Directory << "/fastcgi;\n"
			<< "  uwsgi_temp_path " << Directory << "/uwsgi;\n"
			<< "  scgi_temp_path " << Directory << "/scgi;\n"
			<< "  server {\n"
			<< "    listen 127.0.0.1:" << Port << ";\n"
			<< "    root " << Directory << "/www;\n"
			<< "    location /upload/ { dav_methods PUT; client_max_body_size 0; create_full_put_path on; }\n"
			<< "  }\n"
			<< "}\n";
	}
}

FLocalNginx::FLocalNginx(const std::string& WorkDirectory)
{
	PrepareDirectories(WorkDirectory);
	for (int Attempt = 0; Attempt < StartAttempts && !bRunning; ++Attempt)
	{
		Port = FreePort();
		// The port is part of the configuration, so the file is rewritten on each attempt.
		WriteConfiguration(WorkDirectory, Port);
		bRunning = Start(WorkDirectory);
	}
	if (!bRunning)
	{
		std::fprintf(stderr, "nginx did not start (see %s/error.log)\n", WorkDirectory.c_str());
	}
}

FLocalNginx::~FLocalNginx()
{
	Stop();
}

bool FLocalNginx::Start(const std::string& WorkDirectory)
{
	// The -e option sends errors to the work directory's log even before the configuration has
	// been read.
	Pid = StartProcess({"nginx", "-e", WorkDirectory + "/error.log", "-p", WorkDirectory, "-c", WorkDirectory + "/nginx.conf"});
	if (Pid < 0)
	{
		return false;
	}
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	while (std::chrono::steady_clock::now() < Deadline)
	{
		// WNOHANG returns at once while nginx still runs. A match also reaps the child, after
		// which its id must not be signalled.
		if (::waitpid(Pid, nullptr, WNOHANG) == Pid)
		{
			// It has ended (a bad configuration, a taken port); there is nothing left to stop.
			Pid = -1;
			return false;
		}
		if (Accepts(Port))
		{
			return true;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	// Still alive but not accepting: it is ended here so that the next attempt does not leave it
	// behind.
	Stop();
	return false;
}

void FLocalNginx::Stop()
{
	// The guard makes a second Stop harmless, and keeps -1 away from kill, where it would address
	// every process we may signal.
	if (Pid > 0)
	{
		::kill(Pid, SIGTERM);
		::waitpid(Pid, nullptr, 0);
		Pid = -1;
	}
}

std::string FLocalNginx::Url(const std::string& Path) const
{
	return "http://127.0.0.1:" + std::to_string(Port) + Path;
}
