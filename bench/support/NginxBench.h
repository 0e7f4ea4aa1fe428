#pragma once

#include "BenchFiles.h"
#include "LocalNginx.h"

#include <filesystem>
#include <string>

// Runs Measure(Nginx, Work), which returns how many targets it missed, with a local nginx
// serving a fresh work directory under Parent (see MakeWorkDirectory); the directory goes afterwards. The exit code: 0 when no
// target was missed, 2 when some were, 1 when the directory or nginx could not be set up
// (the directory then stays, for nginx's error log).
template <typename FMeasure>
int MeasureBesideLocalNginx(const std::string& WorkPrefix, FMeasure Measure, const std::string& Parent = std::string())
{
	const std::string Work = MakeWorkDirectory(WorkPrefix, Parent);
	if (Work.empty())
	{
		return 1;
	}
	int Failures = 0;
	{
		FLocalNginx Nginx(Work);
		if (!Nginx.IsRunning())
		{
			return 1;
		}
		Failures = Measure(Nginx, Work);
	}
	std::filesystem::remove_all(Work);
	return Failures == 0 ? 0 : 2;
}
