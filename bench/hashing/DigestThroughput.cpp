// Throughput of each digest of the BlueprintEncryption module beside its anchor, measured in the same
// run: OpenSSL's EVP digest, and zlib's crc32 for CRC-32. Ours and the anchor run in turns, and the
// best of several turns counts, so that other load on the machine touches both alike.
#include "BlueprintEncryptionLibrary.h"
#include "Digest/Crc32Digest.h"
#include "Digest/KeccakSponge.h"
#include "Digest/Md5Digest.h"
#include "Digest/Sha1Digest.h"
#include "Digest/Sha256Digest.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace
{
	using FHashFunction = std::function<void(const std::uint8_t*, std::size_t)>;

	volatile std::uint32_t Sink; // keeps the compiler from dropping the work

	constexpr int Turns = 7;

	/** Bytes per second of one pass that hashes Data in messages of Length bytes. */
	double OnePass(const FHashFunction& Hash, const std::vector<std::uint8_t>& Data, std::size_t Length)
	{
		const std::size_t Messages = Data.size() / Length;
		const auto Start = std::chrono::steady_clock::now();
		for (std::size_t Message = 0; Message < Messages; ++Message)
		{
			Hash(Data.data() + Message * Length, Length);
		}
		const std::chrono::duration<double> Elapsed = std::chrono::steady_clock::now() - Start;
		return static_cast<double>(Messages * Length) / Elapsed.count();
	}

	/** Best bytes per second of ours and of the anchor, measured in turns; the ratio ours / anchor. */
	double Ratio(const FHashFunction& Ours, const FHashFunction& Anchor, const std::vector<std::uint8_t>& Data, std::size_t Length,
		double& OutOurs, double& OutAnchor)
	{
		OutOurs = 0;
		OutAnchor = 0;
		for (int Turn = 0; Turn < Turns; ++Turn)
		{
			OutOurs = std::max(OutOurs, OnePass(Ours, Data, Length));
			OutAnchor = std::max(OutAnchor, OnePass(Anchor, Data, Length));
		}
		return OutOurs / OutAnchor;
	}

	template <typename TDigest, typename... TArgs>
	FHashFunction Ours(TArgs... Args)
	{
		return [=](const std::uint8_t* Data, std::size_t Length) {
			TDigest Digest(Args...);
			Digest.Add(Data, Length);
			Sink = static_cast<std::uint8_t>(Digest.GetHashHex()[0]);
		};
	}

	FHashFunction OpenSsl(const EVP_MD* Algorithm)
	{
		return [=](const std::uint8_t* Data, std::size_t Length) {
			unsigned char Hash[EVP_MAX_MD_SIZE];
			unsigned int HashLength = 0;
			EVP_Digest(Data, Length, Hash, &HashLength, Algorithm, nullptr);
			Sink = Hash[0];
		};
	}

	FHashFunction Zlib()
	{
		return [](const std::uint8_t* Data, std::size_t Length) {
			Sink = static_cast<std::uint32_t>(crc32(0, Data, static_cast<uInt>(Length)));
		};
	}

	struct FComparison
	{
		const char* Name;
		FHashFunction Ours;
		const char* AnchorName;
		FHashFunction Anchor;
		double Target; // the least ratio ours / anchor on large inputs that the module aims for
	};

	void PrintRow(const char* Label, const std::vector<std::uint8_t>& Data, std::size_t Length, const FComparison& Comparison)
	{
		double OursRate = 0, AnchorRate = 0;
		const double Measured = Ratio(Comparison.Ours, Comparison.Anchor, Data, Length, OursRate, AnchorRate);
		std::printf("  %-11s %-17s %-10s %9.0f MB/s %9.0f MB/s %7.2fx", Comparison.Name, Comparison.AnchorName, Label, OursRate / 1e6,
			AnchorRate / 1e6, Measured);
		if (Length == Data.size())
		{
			std::printf("   target %.2fx%s", Comparison.Target, Measured >= Comparison.Target ? "" : "  (below)");
		}
		std::printf("\n");
	}

	/** The node (text conversion, digest, hex text) beside the bare digest of the same bytes, on short texts. */
	void PrintNodeOverhead()
	{
		const FString Text(TEXT("user-1234567890@example.com"));
		const std::string Utf8(Text.View().begin(), Text.View().end());
		const std::vector<std::uint8_t> Repeats(1 << 20);
		const FHashFunction Node = [&](const std::uint8_t*, std::size_t) {
			Sink = static_cast<std::uint32_t>(UBlueprintEncryptionLibrary::SHA256StringHash(Text).Len());
		};
		const FHashFunction Bare = [&](const std::uint8_t*, std::size_t) {
			Sha256Digest Digest;
			Digest.Add(Utf8.data(), Utf8.size());
			std::uint8_t Hash[32];
			Digest.GetHashBytes(Hash);
			Sink = Hash[0];
		};
		double NodeRate = 0, BareRate = 0;
		const double Measured = Ratio(Node, Bare, Repeats, 16, NodeRate, BareRate);
		std::printf("\n  SHA256StringHash of a %d-character text: %.0f ns per call, bare digest %.0f ns: node time %.2fx the bare digest (target at most 2x)\n",
			Text.Len(), 16e9 / NodeRate, 16e9 / BareRate, 1 / Measured);
	}
}

int main()
{
	std::vector<std::uint8_t> Large(64u << 20);
	std::mt19937 Generator(1);
	for (std::uint8_t& Byte : Large)
	{
		Byte = static_cast<std::uint8_t>(Generator());
	}
	const std::vector<std::uint8_t> InCache(Large.begin(), Large.begin() + (1u << 20));
	const std::vector<std::uint8_t> Short(Large.begin(), Large.begin() + (4u << 20));

	const std::vector<FComparison> Comparisons = {
		{"CRC-32", Ours<Crc32Digest>(), "zlib crc32", Zlib(), 5.0},
		{"MD5", Ours<Md5Digest>(), "OpenSSL", OpenSsl(EVP_md5()), 0.95},
		{"SHA-1", Ours<Sha1Digest>(), "OpenSSL", OpenSsl(EVP_sha1()), 1.0},
		{"SHA-256", Ours<Sha256Digest>(), "OpenSSL", OpenSsl(EVP_sha256()), 1.0},
		{"SHA3-256", Ours<Sha3Digest>(256), "OpenSSL", OpenSsl(EVP_sha3_256()), 1.0},
		{"Keccak-256", Ours<KeccakDigest>(256), "OpenSSL SHA3-256", OpenSsl(EVP_sha3_256()), 1.0},
	};

	std::printf("  %-11s %-17s %-10s %14s %14s %8s\n", "digest", "anchor", "input", "ours", "anchor", "ratio");
	for (const FComparison& Comparison : Comparisons)
	{
		PrintRow("64 MiB", Large, Large.size(), Comparison);
		PrintRow("1 MiB", InCache, InCache.size(), Comparison);
		PrintRow("64 B", Short, 64, Comparison);
	}
	PrintNodeOverhead();
	return 0;
}
