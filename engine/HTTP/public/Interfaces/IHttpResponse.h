#pragma once

#include "Interfaces/IHttpBase.h"

namespace EHttpResponseCodes
{
	enum Type
	{
		Unknown = 0,
		Ok = 200,
		PartialContent = 206,
		NotFound = 404,
	};
}

// The final response of a request: interim answers and redirect hops leave no trace, so
// GetAllHeaders holds the final head's headers only, repeated names joined into one line
// with ", " as GetHeader returns them. It exists once its status line and headers are
// in; during progress GetContent is the body received so far, while GetContentLength is
// the length the response declared ("Content-Length"; 0 when it declared none).
class IHttpResponse : public IHttpBase
{
public:
	virtual int32 GetResponseCode() const = 0;
	// The body decoded as UTF-8.
	virtual FString GetContentAsString() const = 0;
};
