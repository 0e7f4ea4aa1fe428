/*
 * One function-local static, built on first use, holds the host; the getter copies it and the
 * setter overwrites it.
 */
#include "WebCommunicationSettings.h"

namespace
{
	FString& DirectDownloadServiceHost()
	{
		static FString Host(TEXT("drive.google.com"));
		return Host;
	}
}

FString WebCommunicationSettings::GetDirectDownloadServiceHost()
{
	return DirectDownloadServiceHost();
}

void WebCommunicationSettings::SetDirectDownloadServiceHost(const FString& Host)
{
	DirectDownloadServiceHost() = Host;
}
