#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

// A streaming SHA-256: the server witnesses bodies too large to keep with it, and
// tests digest what they expect the same way.
class FStreamingSha256
{
public:
	FStreamingSha256();
	~FStreamingSha256();
	FStreamingSha256(const FStreamingSha256&) = delete;
	FStreamingSha256& operator=(const FStreamingSha256&) = delete;

	void Update(std::string_view Bytes);
	// Lower-case hexadecimal digest; the hash cannot be updated afterwards.
	std::string FinishHex();

private:
	evp_md_ctx_st* Context;
};
