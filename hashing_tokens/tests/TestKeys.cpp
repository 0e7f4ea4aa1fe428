/*
 * Makes throwaway keys, certificates and files for the token tests, and runs shell commands for
 * them. An RSA pair is generated once per size, written out in several PEM forms and cached; the
 * EC key and the temporary directory are likewise made on first use and kept until exit. A failed
 * PEM write, RSA key generation or directory creation throws, so a test does not go on with empty
 * material.
 */
#include "TestKeys.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

namespace
{
	// The data pointer leads into the BIO's own memory, so the bytes are copied out before the BIO
	// is freed.
	std::string ReadBio(BIO* Bio)
	{
		char* Data = nullptr;
		const long Length = BIO_get_mem_data(Bio, &Data);
		return std::string(Data, static_cast<std::size_t>(Length));
	}

	template <typename TWrite>
	std::string WritePem(TWrite&& Write)
	{
		const std::unique_ptr<BIO, decltype(&BIO_free_all)> Bio(BIO_new(BIO_s_mem()), &BIO_free_all);
		// The OpenSSL writers return 0 on failure.
		if (!Write(Bio.get()))
		{
			throw std::runtime_error("writing a test key failed");
		}
		return ReadBio(Bio.get());
	}

	std::string SelfSignedCertificate(EVP_PKEY* Key)
	{
		const std::unique_ptr<X509, decltype(&X509_free)> Certificate(X509_new(), &X509_free);
		// Versions count from zero, so 2 means X.509 v3.
		X509_set_version(Certificate.get(), 2);
		ASN1_INTEGER_set(X509_get_serialNumber(Certificate.get()), 1);
		X509_gmtime_adj(X509_getm_notBefore(Certificate.get()), 0);
		// The certificate is valid from now for 3600 seconds, one hour.
		X509_gmtime_adj(X509_getm_notAfter(Certificate.get()), 3600);
		X509_set_pubkey(Certificate.get(), Key);
		X509_NAME* Name = X509_get_subject_name(Certificate.get());
		X509_NAME_add_entry_by_txt(Name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("token test"), -1, -1, 0);
		// Using the subject as issuer and signing with the same key makes it self-signed. The
		// signature covers the fields above, so signing has to come last.
		X509_set_issuer_name(Certificate.get(), Name);
		X509_sign(Certificate.get(), Key, EVP_sha256());
		return WritePem([&](BIO* Bio) { return PEM_write_bio_X509(Bio, Certificate.get()); });
	}

	TestKeys::FRsaKeyPair MakeRsaKeyPair(int Bits)
	{
		// EVP_PKEY_Q_keygen takes variadic arguments and reads the RSA size as a size_t; passing a
		// plain int would not match.
		const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> Key(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(Bits)), &EVP_PKEY_free);
		if (!Key)
		{
			throw std::runtime_error("RSA key generation failed");
		}
		TestKeys::FRsaKeyPair Pair;
		Pair.Passphrase = "correct horse battery staple";
		Pair.PrivateKeyPem = WritePem([&](BIO* Bio) { return PEM_write_bio_PrivateKey(Bio, Key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
		Pair.EncryptedPrivateKeyPem = WritePem([&](BIO* Bio) {
			return PEM_write_bio_PKCS8PrivateKey(Bio, Key.get(), EVP_aes_256_cbc(), Pair.Passphrase.data(),
				static_cast<int>(Pair.Passphrase.size()), nullptr, nullptr);
		});
		Pair.PublicKeyPem = WritePem([&](BIO* Bio) { return PEM_write_bio_PUBKEY(Bio, Key.get()); });
		Pair.CertificatePem = SelfSignedCertificate(Key.get());
		return Pair;
	}
}

const TestKeys::FRsaKeyPair& TestKeys::Rsa(int Bits)
{
	// Elements of a std::map stay where they are when others are added, so a reference to the
	// 2048-bit pair remains good after the 512-bit one is made.
	static std::map<int, FRsaKeyPair> Pairs;
	auto Found = Pairs.find(Bits);
	if (Found == Pairs.end())
	{
		Found = Pairs.emplace(Bits, MakeRsaKeyPair(Bits)).first;
	}
	return Found->second;
}

const std::string& TestKeys::EcPrivateKeyPem()
{
	static const std::string Pem = [] {
		const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> Key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), &EVP_PKEY_free);
		return WritePem([&](BIO* Bio) { return PEM_write_bio_PrivateKey(Bio, Key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
	}();
	return Pem;
}

const std::string& TestFiles::Directory()
{
	struct FTemporaryDirectory
	{
		std::string Path;
		FTemporaryDirectory()
		{
			// mkdtemp replaces the six X characters in place, so the template must be a writable
			// string, and Path is taken only afterwards.
			std::string Template = (std::filesystem::temp_directory_path() / "hashing-tokens-XXXXXX").string();
			if (!::mkdtemp(Template.data()))
			{
				throw std::runtime_error("no temporary directory");
			}
			Path = Template;
		}
		~FTemporaryDirectory() { std::filesystem::remove_all(Path); }
	};
	static const FTemporaryDirectory Temporary;
	return Temporary.Path;
}

std::string TestFiles::Write(const std::string& Name, const std::string& Bytes)
{
	const std::string Path = Directory() + "/" + Name;
	// The temporary stream is destroyed at the end of this statement, so the file is flushed and
	// closed before its path is returned.
	std::ofstream(Path, std::ios::binary) << Bytes;
	return Path;
}

int TestFiles::Run(const std::string& Command, std::string* Output)
{
	// The redirect sends error output into Output as well. In a list such as "a; b" it applies to
	// b alone.
	FILE* Pipe = ::popen((Command + " 2>&1").c_str(), "r");
	if (!Pipe)
	{
		return -1;
	}
	char Chunk[4096];
	std::size_t Read = 0;
	// Reads to the end even without an Output, so a command that prints a lot cannot block on a
	// full pipe.
	while ((Read = std::fread(Chunk, 1, sizeof(Chunk), Pipe)) > 0)
	{
		if (Output)
		{
			Output->append(Chunk, Read);
		}
	}
	const int Status = ::pclose(Pipe);
	// An exit status of 3 comes back as 3. A shell ended by a signal gives -1, the same value as a
	// pipe that could not be opened.
	return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}
