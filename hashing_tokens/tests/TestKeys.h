#pragma once

#include <string>

// Keys made fresh for each test run with OpenSSL; none is ever stored in the repository.
namespace TestKeys
{
	struct FRsaKeyPair
	{
		std::string PrivateKeyPem;          // PKCS#8, unencrypted
		std::string EncryptedPrivateKeyPem; // PKCS#8, AES-256-CBC under Passphrase
		std::string PublicKeyPem;           // SubjectPublicKeyInfo
		std::string CertificatePem;         // self-signed X.509 over the public key
		std::string Passphrase;
	};

	/** One RSA key pair per bit size for the whole test run (key generation is slow). */
	const FRsaKeyPair& Rsa(int Bits);

	/** A private key that OpenSSL can sign with but that is not RSA (P-256). */
	const std::string& EcPrivateKeyPem();
}

namespace TestFiles
{
	/** A fresh directory below the system's temporary directory, removed at exit. */
	const std::string& Directory();

	std::string Write(const std::string& Name, const std::string& Bytes);

	/** Runs a shell command; its exit status, and its standard output when Output is given. */
	int Run(const std::string& Command, std::string* Output = nullptr);
}
