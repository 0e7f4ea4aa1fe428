#pragma once

#include <string>

struct evp_pkey_st;
struct x509_st;

// A certificate authority and a server certificate for 127.0.0.1 and localhost that it
// signed, made when a test needs them. Only the authority's certificate is written,
// to a temporary directory removed with this object, so the client can be told to trust it.
class FTestCertificates
{
public:
	FTestCertificates();
	~FTestCertificates();
	FTestCertificates(const FTestCertificates&) = delete;
	FTestCertificates& operator=(const FTestCertificates&) = delete;

	bool IsValid() const { return ServerCertificate != nullptr && !CaFile.empty(); }
	x509_st* GetServerCertificate() const { return ServerCertificate; }
	evp_pkey_st* GetServerKey() const { return ServerKey; }
	// PEM file of the authority's certificate.
	const std::string& GetCaFile() const { return CaFile; }

private:
	evp_pkey_st* CaKey = nullptr;
	x509_st* CaCertificate = nullptr;
	evp_pkey_st* ServerKey = nullptr;
	x509_st* ServerCertificate = nullptr;
	std::string Directory;
	std::string CaFile;
};
