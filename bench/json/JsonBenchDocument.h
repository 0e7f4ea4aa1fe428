#pragma once

// The benchmark's generated document, shared with the tests that hold the writers'
// output on it byte for byte. Same seed, same text, on every run.
#include <cstdio>
#include <iterator>
#include <random>
#include <string>

namespace JsonBench
{
	// Records of the shapes a game's data takes: names, counters, prices, flags,
	// tags, a nested object, lists of numbers and of small objects, text with
	// escapes and characters outside ASCII. At least TargetSize bytes of UTF-8.
	inline std::string GenerateDocument(size_t TargetSize)
	{
		std::mt19937_64 Random(628);
		const char* const Words[] = { "alpha", "beta", "gamma", "delta", "sword", "shield", "potion", "\\\"quoted\\\"",
			"caf\xC3\xA9", "\xE4\xB8\xAD\xE6\x96\x87", "line\\nbreak", "tab\\tbed", "path/to/file" };
		std::string Text;
		Text.reserve(TargetSize + 4096);
		const auto Add = [&Text](const char* Format, auto... Arguments)
		{
			char Piece[256];
			Text.append(Piece, size_t(std::snprintf(Piece, sizeof(Piece), Format, Arguments...)));
		};
		const auto Word = [&]() { return Words[Random() % std::size(Words)]; };
		const auto Real = [&]() { return std::uniform_real_distribution<double>(-1e6, 1e6)(Random); };
		const auto Below = [&](unsigned long long Limit) { return static_cast<long long>(Random() % Limit); };

		Add("{\"version\":3,\"items\":[");
		for (long long Id = 0; Text.size() < TargetSize; ++Id)
		{
			Add("%s{\"id\":%lld,\"name\":\"%s %s\",\"price\":%.2f,\"weight\":%.17g,\"active\":%s,\"owner\":null,",
				Id ? "," : "", Id, Word(), Word(), double(Below(100000)) / 100.0, Real(), Below(2) ? "true" : "false");
			Add("\"tags\":[\"%s\",\"%s\",\"%s\"],\"position\":{\"x\":%lld,\"y\":%.6g,\"z\":%lld},",
				Word(), Word(), Word(), Below(4096) - 2048, Real() / 1000, Below(100));
			Add("\"scores\":[%lld,%lld,%lld,%lld,%lld,%lld],", Below(1000), Below(1000), Below(1000), Below(1000), Below(1000), Below(1000));
			Add("\"parts\":[{\"slot\":0,\"item\":\"%s\",\"level\":%lld},{\"slot\":1,\"item\":\"%s\",\"level\":%lld}],",
				Word(), Below(60), Word(), Below(60));
			Add("\"description\":\"%s of the %s, found near the %s\"}", Word(), Word(), Word());
		}
		Add("],\"meta\":{\"generator\":\"bench\",\"empty\":{},\"none\":[]}}");
		return Text;
	}
}
