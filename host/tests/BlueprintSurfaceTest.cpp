// GameHost --list shows the Blueprint surface by the exact names content uses.
#include "GameHostProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace
{
	// Class name to the functions listed under it.
	std::map<std::string, std::set<std::string>> ListedFunctions(const FHostRun& Run)
	{
		// The listing is read top to bottom: a class line sets the current class, and the function
		// lines after it belong to that class until the next one.
		std::map<std::string, std::set<std::string>> Listed;
		std::string Class;
		for (const std::string& Line : Run.Lines())
		{
			if (Line.rfind("  class ", 0) == 0)
			{
				Class = Line.substr(8);
				// Indexing alone makes an empty entry, so a class without functions still counts
				// as listed.
				Listed[Class];
			}
			else if (const size_t Keyword = Line.find("function "); Keyword != std::string::npos && !Class.empty())
			{
				// Skips the 9 characters of "function ". The name runs up to the parenthesis, so
				// "static pure function Add_IntInt(A: int32" gives Add_IntInt.
				const size_t Start = Keyword + 9;
				Listed[Class].insert(Line.substr(Start, Line.find('(', Start) - Start));
			}
		}
		return Listed;
	}

	std::set<std::string> LinkedModules()
	{
		std::set<std::string> Modules;
		// The build defines the module list as one string with commas between the names.
		std::istringstream List(GAME_HOST_MODULES);
		for (std::string Module; std::getline(List, Module, ',');)
		{
			Modules.insert(Module);
		}
		return Modules;
	}
}

TEST(BlueprintSurfaceTest, ListShowsEveryFunctionOfTheLinkedModules)
{
	const FHostRun Run = RunGameHost({"--list"});
	ASSERT_EQ(Run.ExitCode, 0) << Run.Output;
	const std::map<std::string, std::set<std::string>> Listed = ListedFunctions(Run);
	const std::set<std::string> Modules = LinkedModules();

	std::ifstream Expected(HOST_TEST_DATA_DIRECTORY "/BlueprintSurface.txt");
	ASSERT_TRUE(Expected) << "the list of expected functions is missing";
	int Checked = 0;
	for (std::string Line; std::getline(Expected, Line);)
	{
		std::istringstream Fields(Line);
		std::string Module, Class, Function;
		// Each expected line reads "Module Class Function". Blank lines, # lines, lines with fewer
		// than three fields and lines of modules not linked into this build are passed over.
		if (Line.empty() || Line[0] == '#' || !(Fields >> Module >> Class >> Function) || !Modules.count(Module))
		{
			continue;
		}
		const auto Found = Listed.find(Class);
		// This must stop the test, because Found is dereferenced next.
		ASSERT_NE(Found, Listed.end()) << "--list shows no class " << Class << " of the linked module " << Module;
		EXPECT_TRUE(Found->second.count(Function)) << "--list shows no function " << Class << "." << Function;
		++Checked;
	}
	// Without this, a data file whose lines are all skipped would pass without checking anything.
	EXPECT_GT(Checked, 0);
}

TEST(BlueprintSurfaceTest, ListShowsParametersEventsAndEnumsInContentTypes)
{
	const FHostRun Run = RunGameHost({"--list"});
	ASSERT_EQ(Run.ExitCode, 0);
	for (const char* Expected : {
			 "    static pure function Add_IntInt(A: int32, B: int32) -> int32",
			 "    static function ParseParamValue(InString: FString, InParam: FString, out OutValue: FString) -> bool",
			 "  enum EHSAlgorithm: hs256=0, hs384=1, hs512=2",
			 "  struct Vector(X: float, Y: float, Z: float)",
		 })
	{
		EXPECT_NE(Run.Output.find(Expected), std::string::npos) << Expected;
	}
	if (LinkedModules().count("WebCommunication"))
	{
		EXPECT_NE(Run.Output.find("    event onhttpFileDownloadDelegate(size: float, megaBytesReceived: float, percentDownload: float, megaBit: float, requestID: FString)"),
			std::string::npos);
		EXPECT_NE(Run.Output.find("    function httpFileUploadDelegate(size: float, bytesSent: int32, percentUpload: float, requestID: FString)  (not Blueprint-callable)"),
			std::string::npos);
	}
	// Wildcard struct pins show as taking any struct, whatever they are declared with.
	if (LinkedModules().count("BlueprintEncryption"))
	{
		EXPECT_NE(Run.Output.find("    static function SerializeStructToString(Struct: any struct, out OutJsonString: FString) -> bool"), std::string::npos);
	}
	if (LinkedModules().count("ZkBPJson"))
	{
		EXPECT_NE(Run.Output.find("    static pure function JsonToStruct(out Struct: any struct, Json: FString)"), std::string::npos);
		EXPECT_NE(Run.Output.find("    static pure function StructToJson(Struct: any struct, out Json: FString, PrettyPrint: bool)"), std::string::npos);
	}
	// The machinery that runs content is no part of the surface.
	EXPECT_EQ(Run.Output.find("ContentScriptLibrary"), std::string::npos);
}

TEST(BlueprintSurfaceTest, AListPatternFindsTypesAndMembersByName)
{
	// A class whose name matches comes whole; elsewhere only the matching members,
	// under their class.
	const FHostRun Run = RunGameHost({"--list", "md5"});
	ASSERT_EQ(Run.ExitCode, 0) << Run.Output;
	const std::map<std::string, std::set<std::string>> Listed = ListedFunctions(Run);
	const std::set<std::string> Modules = LinkedModules();
	if (Modules.count("ZkMd5"))
	{
		EXPECT_EQ(Listed.at("UZkMd5Lib"), (std::set<std::string>{"MD5Encrypt", "OnMD5OfFile"}));
	}
	if (Modules.count("WebCommunication"))
	{
		EXPECT_EQ(Listed.at("UFileFunctionsWebCom"), (std::set<std::string>{"getMD5FromFile"}));
		EXPECT_EQ(Listed.count("UWebCommunicationBPLibrary"), 0u);
	}
	EXPECT_EQ(Listed.count("UHostMathLibrary"), 0u);

	const FHostRun Wildcard = RunGameHost({"--list=add_*int"});
	ASSERT_EQ(Wildcard.ExitCode, 0) << Wildcard.Output;
	EXPECT_EQ(ListedFunctions(Wildcard).at("UHostMathLibrary"), (std::set<std::string>{"Add_IntInt"}));
	EXPECT_NE(RunGameHost({"--list", "ehsalgorithm"}).Output.find("  enum EHSAlgorithm: hs256=0"), std::string::npos);
	EXPECT_NE(RunGameHost({"--list", "Vector"}).Output.find("  struct Vector(X: float"), std::string::npos);
}
