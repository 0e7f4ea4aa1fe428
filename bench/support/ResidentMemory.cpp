#include "ResidentMemory.h"

#include <fstream>
#include <string>

namespace
{
	// A field of /proc/self/status that the kernel gives in kB, in bytes.
	uint64_t StatusBytes(const std::string& Field)
	{
		std::ifstream Status("/proc/self/status");
		for (std::string Line; std::getline(Status, Line);)
		{
			if (Line.rfind(Field, 0) == 0)
			{
				return std::stoull(Line.substr(Field.size())) * 1024;
			}
		}
		return 0;
	}
}

uint64_t ResidentBytes()
{
	return StatusBytes("VmRSS:");
}

uint64_t PeakResidentBytes()
{
	return StatusBytes("VmHWM:");
}

bool ResetPeakResident()
{
	std::ofstream ClearRefs("/proc/self/clear_refs");
	ClearRefs << "5";
	ClearRefs.close();
	// Memory freed meanwhile may leave the new mark a little above the resident size.
	constexpr uint64_t Slack = uint64_t(16) << 20;
	return ClearRefs.good() && PeakResidentBytes() <= ResidentBytes() + Slack;
}
