/*
 * Makes a short-lived P-256 authority and a server certificate signed by it, using OpenSSL. The
 * constructor works in order of dependency: both keys, the self-signed authority, the server
 * certificate, then the authority's PEM file. An early return leaves the later members null or
 * empty, which IsValid detects, and the destructor still releases whatever was made.
 */
#include "TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <utility>

namespace
{
	using FExtension = std::pair<int, const char*>;

	// Signs a certificate for Key; without an issuer it signs itself.
	x509_st* MakeCertificate(EVP_PKEY* Key, const char* CommonName, long Serial, X509* Issuer, EVP_PKEY* IssuerKey,
		std::initializer_list<FExtension> Extensions)
	{
		X509* Certificate = X509_new();
		// The field counts from zero: 2 means X.509 version 3, which extensions need.
		X509_set_version(Certificate, 2);
		ASN1_INTEGER_set(X509_get_serialNumber(Certificate), Serial);
		// Starting an hour back keeps the certificate valid for a clock that runs slightly behind.
		X509_gmtime_adj(X509_getm_notBefore(Certificate), -3600);
		X509_gmtime_adj(X509_getm_notAfter(Certificate), 24 * 3600);
		X509_set_pubkey(Certificate, Key);
		X509_NAME* Subject = X509_get_subject_name(Certificate);
		X509_NAME_add_entry_by_txt(Subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(CommonName), -1, -1, 0);
		X509_set_issuer_name(Certificate, Issuer ? X509_get_subject_name(Issuer) : Subject);

		X509V3_CTX Context;
		X509V3_set_ctx_nodb(&Context);
		// "keyid" is read from the issuer given here, so the authority needs its subject key
		// identifier before it signs others.
		X509V3_set_ctx(&Context, Issuer ? Issuer : Certificate, Certificate, nullptr, nullptr, 0);
		bool bComplete = true;
		for (const auto& [Nid, Value] : Extensions)
		{
			X509_EXTENSION* Extension = X509V3_EXT_conf_nid(nullptr, &Context, Nid, Value);
			bComplete = bComplete && Extension && X509_add_ext(Certificate, Extension, -1);
			// X509_add_ext stores a copy, so the extension is freed on success and failure alike.
			X509_EXTENSION_free(Extension);
		}
		// Signing comes last because the signature covers all the fields and extensions set above.
		if (!bComplete || !X509_sign(Certificate, IssuerKey ? IssuerKey : Key, EVP_sha256()))
		{
			X509_free(Certificate);
			return nullptr;
		}
		return Certificate;
	}
}

FTestCertificates::FTestCertificates()
{
	CaKey = EVP_EC_gen("P-256");
	ServerKey = EVP_EC_gen("P-256");
	if (!CaKey || !ServerKey)
	{
		return;
	}
	CaCertificate = MakeCertificate(CaKey, "Loopback Test Authority", 1, nullptr, nullptr, {
		{NID_basic_constraints, "critical,CA:TRUE"},
		{NID_key_usage, "critical,keyCertSign,cRLSign"},
		{NID_subject_key_identifier, "hash"},
	});
	if (!CaCertificate)
	{
		return;
	}
	ServerCertificate = MakeCertificate(ServerKey, "127.0.0.1", 2, CaCertificate, CaKey, {
		{NID_basic_constraints, "CA:FALSE"},
		{NID_key_usage, "critical,digitalSignature"},
		{NID_ext_key_usage, "serverAuth"},
		{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
		{NID_authority_key_identifier, "keyid"},
	});

	std::string Template = (std::filesystem::temp_directory_path() / "loopback-tls-XXXXXX").string();
	if (!ServerCertificate || !::mkdtemp(Template.data()))
	{
		return;
	}
	// mkdtemp replaced the X's in place, so Template now names the real directory.
	Directory = Template;
	const std::string Path = Directory + "/ca.pem";
	if (FILE* File = std::fopen(Path.c_str(), "w"))
	{
		if (PEM_write_X509(File, CaCertificate))
		{
			CaFile = Path;
		}
		std::fclose(File);
	}
}

FTestCertificates::~FTestCertificates()
{
	X509_free(ServerCertificate);
	X509_free(CaCertificate);
	EVP_PKEY_free(ServerKey);
	EVP_PKEY_free(CaKey);
	if (!Directory.empty())
	{
		std::error_code Ignored;
		// The error_code overload reports failure without throwing a filesystem error out of the
		// destructor.
		std::filesystem::remove_all(Directory, Ignored);
	}
}
