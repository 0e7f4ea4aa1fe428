#pragma once

#include "CoreTypes.h"

// A stream of bytes that is either read (loading) or written (saving). Errors are
// recorded rather than reported at once: the caller learns of them from IsError or
// from the result of Close. Destroying an archive closes it.
class FArchive
{
public:
	virtual ~FArchive() = default;

	// Reads Length bytes into Data (loading) or writes them from Data (saving).
	virtual void Serialize(void* Data, int64 Length) = 0;
	// Archives without positions (pure streams) keep these defaults.
	virtual int64 Tell() { return INDEX_NONE; }
	virtual int64 TotalSize() { return INDEX_NONE; }
	virtual void Seek(int64 InPos) { (void)InPos; }
	virtual void Flush() {}
	// True when no error was recorded over the archive's life.
	virtual bool Close() { return !ArIsError; }

	bool AtEnd() { return Tell() >= TotalSize(); }
	bool IsError() const { return ArIsError; }
	void SetError() { ArIsError = true; }
	bool IsLoading() const { return ArIsLoading; }
	bool IsSaving() const { return ArIsSaving; }

protected:
	void SetIsLoading(bool bLoading) { ArIsLoading = bLoading; ArIsSaving = !bLoading; }

private:
	bool ArIsError = false;
	bool ArIsLoading = false;
	bool ArIsSaving = false;
};
