#pragma once

#include "CoreTypes.h"

#include <memory>

struct evp_md_ctx_st;

// MD5 (RFC 1321) over data fed in any number of pieces.
class FMD5
{
public:
	FMD5();
	~FMD5();
	FMD5(FMD5&&) noexcept;
	FMD5& operator=(FMD5&&) noexcept;
	FMD5(const FMD5&) = delete;
	FMD5& operator=(const FMD5&) = delete;

	// Starts a new digest; construction already does.
	void Init();
	void Update(const uint8* Input, uint64 InputLength);
	// Writes the 16 digest bytes and starts a new digest.
	void Final(uint8* Digest);

private:
	struct FContextDeleter
	{
		void operator()(evp_md_ctx_st* Context) const;
	};
	std::unique_ptr<evp_md_ctx_st, FContextDeleter> Context;
};
