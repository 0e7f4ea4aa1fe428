// The file library through its nodes by name, against a temporary project directory.
#include "FileFunctionsWebCom.h"
#include "WebComTestSupport.h"

#include <sys/stat.h>

namespace
{
	using EDir = EFileFunctionsWebComDirectoryType;
}

// Calls nodes through reflection, so node and parameter names are checked as strings at run time,
// not by the compiler. Relative paths resolve against the test's project directory, where the
// fixture's native helpers prepare and inspect the same files.
class FileFunctionsTest : public FProjectDirTest
{
protected:
	// A node of the file library on a project path (its path parameter is "filePath"
	// or "path"), ready for further parameters.
	static FNodeCall FileNode(const TCHAR* Name, const FString& RelativePath)
	{
		UFunction* Function = FileFunction(Name);
		FNodeCall Call(Function);
		Call.Set(TEXT("directoryType"), EDir::E_gd);
		// The function's own properties decide which parameter name to set, so one helper serves
		// both spellings. The call is returned without being run, so a test can chain more
		// parameters first.
		Call.Set(Function->FindPropertyByName(FName(TEXT("filePath"))) ? TEXT("filePath") : TEXT("path"), RelativePath);
		return Call;
	}
	// For nodes that answer through their return value. T must match the node's return type. Nodes
	// that report through a "success" output are read from the FNodeCall instead.
	template <typename T>
	static T Result(const TCHAR* Name, const FString& RelativePath)
	{
		return FileNode(Name, RelativePath).Run().Get<T>(TEXT("ReturnValue"));
	}
};

TEST_F(FileFunctionsTest, ExistenceAndSizeTellFilesFromDirectories)
{
	WriteNative(TEXT("dir/file.bin"), "12345");
	struct FCase
	{
		const TCHAR* Path;
		bool bFile;
		bool bDirectory;
		// -1 stands for anything that is not a file, which keeps a directory or a missing path
		// apart from an empty file of size 0.
		int64 Size;
	};
	// The empty path resolves to the project directory itself, so it counts as an existing
	// directory.
	const FCase Cases[] = {{TEXT("dir/file.bin"), true, false, 5}, {TEXT("dir"), false, true, -1}, {TEXT("missing"), false, false, -1},
		{TEXT(""), false, true, -1}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(FString(Case.Path).ToUtf8());
		EXPECT_EQ(Result<bool>(TEXT("fileExists"), Case.Path), Case.bFile);
		EXPECT_EQ(Result<bool>(TEXT("directoryExists"), Case.Path), Case.bDirectory);
		EXPECT_EQ(Result<int64>(TEXT("fileSize"), Case.Path), Case.Size);
	}
	// E_ad reads the absolute path as given.
	FNodeCall Absolute(FileFunction(TEXT("fileSize")));
	Absolute.Set(TEXT("directoryType"), EDir::E_ad).Set(TEXT("filePath"), Path(TEXT("dir/file.bin")));
	EXPECT_EQ(Absolute.Run().Get<int64>(TEXT("ReturnValue")), 5);
}

// The steps build on each other: the directory made first is the one that later refuses deletion
// while it holds a file, and goes once it is empty.
TEST_F(FileFunctionsTest, DirectoriesAreMadeAndRemovedOneLevelAtATime)
{
	EXPECT_TRUE(Result<bool>(TEXT("createDirectory"), TEXT("one")));
	EXPECT_TRUE(Result<bool>(TEXT("createDirectory"), TEXT("one"))) << "already there";
	EXPECT_FALSE(Result<bool>(TEXT("createDirectory"), TEXT("no/parent")));
	// The failed call must not leave the missing parent behind as a half-made chain.
	EXPECT_FALSE(ExistsNative(TEXT("no")));

	WriteNative(TEXT("one/f"), "x");
	EXPECT_FALSE(Result<bool>(TEXT("deleteDirectory"), TEXT("one"))) << "not empty";
	EXPECT_TRUE(ExistsNative(TEXT("one/f")));
	EXPECT_TRUE(Result<bool>(TEXT("deleteFile"), TEXT("one/f")));
	// Deleting a file that is already gone fails, while deleteDirectory below succeeds for a name
	// that never existed. The two nodes treat absence differently.
	EXPECT_FALSE(Result<bool>(TEXT("deleteFile"), TEXT("one/f")));
	EXPECT_TRUE(Result<bool>(TEXT("deleteDirectory"), TEXT("one")));
	EXPECT_FALSE(ExistsNative(TEXT("one")));
	EXPECT_TRUE(Result<bool>(TEXT("deleteDirectory"), TEXT("never"))) << "no directory of that name afterwards";
}

TEST_F(FileFunctionsTest, ReadOnlyFlagProtectsTheFile)
{
	WriteNative(TEXT("ro.txt"), "keep");
	EXPECT_FALSE(Result<bool>(TEXT("isReadOnly"), TEXT("ro.txt")));
	EXPECT_TRUE(FileNode(TEXT("setReadOnly"), TEXT("ro.txt")).Set(TEXT("bNewReadOnlyValue"), true).Run().Get<bool>(TEXT("ReturnValue")));
	EXPECT_TRUE(Result<bool>(TEXT("isReadOnly"), TEXT("ro.txt")));
	struct stat Status{};
	ASSERT_EQ(::stat(Native(TEXT("ro.txt")).c_str(), &Status), 0);
	// Looks at the owner's write bit on disk, so the flag is checked apart from the node that
	// reports it.
	EXPECT_EQ(Status.st_mode & S_IWUSR, 0u);
	// On Linux, removing a file depends on the directory's permissions, not the file's. The
	// refusal therefore has to come from the library, not from the system.
	EXPECT_FALSE(Result<bool>(TEXT("deleteFile"), TEXT("ro.txt")));
	EXPECT_EQ(ReadNative(TEXT("ro.txt")), "keep");

	// The flag has to be cleared before the file can be deleted two lines below.
	EXPECT_TRUE(FileNode(TEXT("setReadOnly"), TEXT("ro.txt")).Set(TEXT("bNewReadOnlyValue"), false).Run().Get<bool>(TEXT("ReturnValue")));
	EXPECT_FALSE(Result<bool>(TEXT("isReadOnly"), TEXT("ro.txt")));
	EXPECT_TRUE(Result<bool>(TEXT("deleteFile"), TEXT("ro.txt")));

	// A missing file reads as not read-only, the same answer as for a writable one. Only
	// setReadOnly reports the absence, by failing.
	EXPECT_FALSE(Result<bool>(TEXT("isReadOnly"), TEXT("missing")));
	EXPECT_FALSE(FileNode(TEXT("setReadOnly"), TEXT("missing")).Set(TEXT("bNewReadOnlyValue"), true).Run().Get<bool>(TEXT("ReturnValue")));
}

TEST_F(FileFunctionsTest, TimeStampsAreWholeSecondsAndMissingFilesGiveTheMinimumDate)
{
	// Zero ticks is the earliest FDateTime, 1 January of year 1, and serves as the "no such file"
	// value.
	EXPECT_EQ(Result<FDateTime>(TEXT("getTimeStamp"), TEXT("missing")).GetTicks(), 0);
	EXPECT_EQ(Result<FDateTime>(TEXT("getAccessTimeStamp"), TEXT("missing")).GetTicks(), 0);
	FileNode(TEXT("setTimeStamp"), TEXT("missing")).Set(TEXT("DateTime"), FDateTime(2020, 1, 2, 3, 4, 5)).Run();
	EXPECT_FALSE(ExistsNative(TEXT("missing"))) << "nothing is created";

	WriteNative(TEXT("t.txt"), "x");
	// The 678 milliseconds are given on purpose: the time read back ends at second 5, so the
	// fraction is dropped, not rounded up to 6.
	FileNode(TEXT("setTimeStamp"), TEXT("t.txt")).Set(TEXT("DateTime"), FDateTime(2020, 1, 2, 3, 4, 5, 678)).Run();
	EXPECT_EQ(Result<FDateTime>(TEXT("getTimeStamp"), TEXT("t.txt")), FDateTime(2020, 1, 2, 3, 4, 5));
	EXPECT_GT(Result<FDateTime>(TEXT("getAccessTimeStamp"), TEXT("t.txt")).GetTicks(), 0);
	// A tick is 100 nanoseconds, so 10000000 ticks make one second and a remainder of zero means a
	// whole second.
	EXPECT_EQ(Result<FDateTime>(TEXT("getAccessTimeStamp"), TEXT("t.txt")).GetTicks() % 10000000, 0);
}

// An existing file gives its name with the case stored on disk. A missing one gives the requested
// path with its ".." steps folded, so "a/../missing" becomes "missing" although there is no
// directory "a".
TEST_F(FileFunctionsTest, FilenameOnDiskIsTheStoredPathOrTheResolvedOne)
{
	WriteNative(TEXT("Mixed.TXT"), "x");
	EXPECT_EQ(Result<FString>(TEXT("getFilenameOnDisk"), TEXT("Mixed.TXT")), Path(TEXT("Mixed.TXT")));
	EXPECT_EQ(Result<FString>(TEXT("getFilenameOnDisk"), TEXT("a/../missing")), Path(TEXT("missing")));
}

TEST_F(FileFunctionsTest, MoveNeverReplacesAnExistingFile)
{
	WriteNative(TEXT("from.txt"), "from");
	WriteNative(TEXT("to.txt"), "to");
	// Takes the destination first, in the order of the node's parameters, so Move(to, from) reads
	// the opposite way round from a shell command.
	const auto Move = [](const FString& To, const FString& From)
	{
		return FNodeCall(FileFunction(TEXT("moveFile"))).Set(TEXT("directoryTypeTo"), EDir::E_gd).Set(TEXT("filePathTo"), To)
			.Set(TEXT("directoryTypeFrom"), EDir::E_gd).Set(TEXT("filePathFrom"), From).Run().Get<bool>(TEXT("ReturnValue"));
	};
	EXPECT_FALSE(Move(TEXT("to.txt"), TEXT("from.txt")));
	// A refused move must leave both files as they were, so source and destination are both read
	// back.
	EXPECT_EQ(ReadNative(TEXT("from.txt")), "from");
	EXPECT_EQ(ReadNative(TEXT("to.txt")), "to");
	EXPECT_TRUE(Move(TEXT("moved.txt"), TEXT("from.txt")));
	EXPECT_EQ(ReadNative(TEXT("moved.txt")), "from");
	EXPECT_FALSE(ExistsNative(TEXT("from.txt")));
	// The source was moved away just above, so this fails for a missing source although the
	// destination is free.
	EXPECT_FALSE(Move(TEXT("again.txt"), TEXT("from.txt")));
}

TEST_F(FileFunctionsTest, BytesAreWrittenReadAndAppended)
{
	// The length is given because the data starts with a zero byte. Without it the string would
	// end at once and the test would write nothing.
	const TArray<uint8> Bytes = ArrayOf(std::string("\x00\x01\xff", 3));
	// Neither "new" nor "chain" exists yet, so the write has to create both directories.
	FNodeCall Write = FileNode(TEXT("writeBytesToFile"), TEXT("new/chain/b.bin"));
	EXPECT_TRUE(Write.Set(TEXT("bytes"), Bytes).Run().Get<bool>(TEXT("success")));
	EXPECT_EQ(ReadNative(TEXT("new/chain/b.bin")), std::string("\x00\x01\xff", 3));

	FNodeCall Read = FileNode(TEXT("readBytesFromFile"), TEXT("new/chain/b.bin"));
	Read.Run();
	EXPECT_TRUE(Read.Get<bool>(TEXT("success")));
	EXPECT_EQ(Read.Get<TArray<uint8>>(TEXT("ReturnValue")), Bytes);

	FNodeCall Missing = FileNode(TEXT("readBytesFromFile"), TEXT("missing"));
	// The output is preset to true, so reading false proves that the node wrote it and didn't just
	// leave a default.
	Missing.Set(TEXT("success"), true).Run();
	EXPECT_FALSE(Missing.Get<bool>(TEXT("success")));
	EXPECT_TRUE(Missing.Get<TArray<uint8>>(TEXT("ReturnValue")).IsEmpty());

	// Appending creates the chain and the file; no bytes still opens (and creates) it.
	const auto Add = [](const FString& File, const std::string& More)
	{
		// Reports through the "success" output, which is true even for an append of no bytes as
		// long as the file could be opened.
		return FileNode(TEXT("addBytesToFile"), File).Set(TEXT("bytes"), ArrayOf(More)).Run().Get<bool>(TEXT("success"));
	};
	EXPECT_TRUE(Add(TEXT("add/deep/a.bin"), ""));
	EXPECT_TRUE(ExistsNative(TEXT("add/deep/a.bin")));
	EXPECT_EQ(ReadNative(TEXT("add/deep/a.bin")), "");
	EXPECT_TRUE(Add(TEXT("add/deep/a.bin"), "ab"));
	EXPECT_TRUE(Add(TEXT("add/deep/a.bin"), "cd"));
	EXPECT_TRUE(Add(TEXT("add/deep/a.bin"), ""));
	// The empty append in between neither truncates the file nor adds to it.
	EXPECT_EQ(ReadNative(TEXT("add/deep/a.bin")), "abcd");

	// A directory where a file is expected fails and stays a directory.
	EXPECT_FALSE(Add(TEXT("add/deep"), "x"));
	// "add" is a directory by now, made by the first append, so the write has no file to open.
	EXPECT_FALSE(FileNode(TEXT("writeBytesToFile"), TEXT("add")).Set(TEXT("bytes"), Bytes).Run().Get<bool>(TEXT("success")));
	EXPECT_TRUE(std::filesystem::is_directory(Native(TEXT("add/deep"))));
}

TEST_F(FileFunctionsTest, StringsAreReadWithTheirByteOrderMarks)
{
	struct FCase
	{
		std::string Bytes;
		FString Text;
	};
	// A mark is consumed and doesn't appear in the text: FF FE 61 00 62 00 reads as "ab", and so
	// does the big-endian form. Without a mark the bytes are read as UTF-8. The literals are split
	// so that a hex escape doesn't swallow a following "a", and those with zero bytes carry their
	// length.
	const FCase Cases[] = {
		{"plain", TEXT("plain")},
		{std::string("\xff\xfe" "a\0b\0", 6), TEXT("ab")},
		{std::string("\xfe\xff" "\0a\0b", 6), TEXT("ab")},
		{"\xef\xbb\xbf" "\xc3\xa9", TEXT("\u00e9")},
		{"\xc3\xa9t\xc3\xa9", TEXT("\u00e9t\u00e9")},
		// An odd length is not UTF-16: the mark's bytes are read as UTF-8 and are invalid there.
		{"\xff\xfe" "abc", TEXT("??abc")},
		{"", FString()},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Text.ToUtf8());
		WriteNative(TEXT("s.txt"), Case.Bytes);
		FNodeCall Read = FileNode(TEXT("readStringFromFile"), TEXT("s.txt"));
		// The preset text must be gone afterwards, even for an empty file, where success means an
		// empty string and not an untouched one.
		Read.Set(TEXT("data"), FString(TEXT("before"))).Run();
		EXPECT_TRUE(Read.Get<bool>(TEXT("success")));
		// FString's == ignores case, so the exact comparison is spelled out.
		EXPECT_TRUE(Read.Get<FString>(TEXT("data")).Equals(Case.Text, ESearchCase::CaseSensitive)) << Read.Get<FString>(TEXT("data")).ToUtf8();
	}

	FNodeCall Missing = FileNode(TEXT("readStringFromFile"), TEXT("missing"));
	Missing.Set(TEXT("success"), true).Set(TEXT("data"), FString(TEXT("kept"))).Run();
	EXPECT_FALSE(Missing.Get<bool>(TEXT("success")));
	// On failure the caller's text stays, unlike the empty file above, which clears it.
	EXPECT_EQ(Missing.Get<FString>(TEXT("data")), TEXT("kept"));
}

TEST_F(FileFunctionsTest, StringsAreWrittenAsAsciiOrAsMarkedUtf16)
{
	// Pure ASCII text is stored as one byte per character without a mark. One character beyond
	// ASCII switches the whole file to little-endian UTF-16 behind FF FE: U+20AC becomes AC 20.
	// Empty text gives an empty file with no mark.
	const std::pair<FString, std::string> Cases[] = {
		{TEXT("abc"), "abc"},
		{TEXT("a\u00e9"), std::string("\xff\xfe" "a\0\xe9\0", 6)},
		{TEXT("\u20ac"), std::string("\xff\xfe\xac\x20", 4)},
		{FString(), ""},
	};
	for (const auto& [Text, Bytes] : Cases)
	{
		FNodeCall Write = FileNode(TEXT("writeStringToFile"), TEXT("w/s.txt"));
		EXPECT_TRUE(Write.Set(TEXT("data"), Text).Run().Get<bool>(TEXT("success")));
		EXPECT_EQ(ReadNative(TEXT("w/s.txt")), Bytes) << Text.ToUtf8();
	}
	// The loop above created "w" as the parent directory of its file, so here the path names a
	// directory and the write fails.
	EXPECT_FALSE(FileNode(TEXT("writeStringToFile"), TEXT("w")).Set(TEXT("data"), FString(TEXT("x"))).Run().Get<bool>(TEXT("success")));
}

TEST_F(FileFunctionsTest, Base64OfFilesAndBytes)
{
	// Three bytes fill one Base64 group exactly: 4D 61 6E becomes "TWFu" with no padding.
	WriteNative(TEXT("b64.bin"), "Man");
	FNodeCall Encode = FileNode(TEXT("fileToBase64String"), TEXT("b64.bin"));
	Encode.Set(TEXT("fileName"), FString(TEXT("caller's name"))).Run();
	EXPECT_TRUE(Encode.Get<bool>(TEXT("success")));
	EXPECT_EQ(Encode.Get<FString>(TEXT("base64String")), TEXT("TWFu"));
	EXPECT_EQ(Encode.Get<FString>(TEXT("fileName")), TEXT("caller's name")) << "never written";

	FNodeCall Missing = FileNode(TEXT("fileToBase64String"), TEXT("missing"));
	Missing.Set(TEXT("success"), true).Set(TEXT("base64String"), FString(TEXT("kept"))).Run();
	EXPECT_FALSE(Missing.Get<bool>(TEXT("success")));
	EXPECT_EQ(Missing.Get<FString>(TEXT("base64String")), TEXT("kept"));

	// Covers each padding length: one byte leaves "==", two leave "=". FF FE also reaches "/",
	// which shows the standard alphabet and not the URL variant.
	const std::pair<std::string, const TCHAR*> ToText[] = {{"", TEXT("")}, {"M", TEXT("TQ==")}, {"Ma", TEXT("TWE=")}, {"\xff\xfe", TEXT("//4=")}};
	for (const auto& [Bytes, Text] : ToText)
	{
		FNodeCall Call(FileFunction(TEXT("bytesToBase64String")));
		Call.Set(TEXT("bytes"), ArrayOf(Bytes)).Set(TEXT("base64String"), FString(TEXT("before"))).Run();
		// Upper and lower case are different digits in Base64, so a comparison that ignores case
		// could accept a wrong result.
		EXPECT_TRUE(Call.Get<FString>(TEXT("base64String")).Equals(Text, ESearchCase::CaseSensitive)) << Bytes;
	}

	struct FDecode
	{
		const TCHAR* Text;
		bool bSuccess;
		// For a failing input this is what was decoded before the failure. An empty value there
		// means the output is not checked.
		std::string Bytes;
	};
	// Padding may be missing or excessive: "QQ", "QQ==" and "QUJD====" all decode. A lone leftover
	// character holds only 6 bits and can't form a byte, so "QUJDR" fails, yet the three bytes
	// before it are still returned.
	const FDecode Decodes[] = {
		{TEXT(""), true, ""}, {TEXT("QQ"), true, "A"}, {TEXT("QQ=="), true, "A"}, {TEXT("QUJD"), true, "ABC"}, {TEXT("QUJD===="), true, "ABC"},
		{TEXT("Q"), false, ""}, {TEXT("QUJDR"), false, "ABC"}, {TEXT("Q!=="), false, std::string(1, '\0')}, {TEXT("QU JD"), false, ""},
	};
	for (const FDecode& Decode : Decodes)
	{
		SCOPED_TRACE(FString(Decode.Text).ToUtf8());
		FNodeCall Call(FileFunction(TEXT("base64StringToBytes")));
		// The directory type is not used: any value does.
		Call.Set(TEXT("directoryType"), EDir(200)).Set(TEXT("base64String"), FString(Decode.Text)).Run();
		EXPECT_EQ(Call.Get<bool>(TEXT("success")), Decode.bSuccess);
		// Skips the byte check for failures listed without bytes, such as "Q", so the test doesn't
		// fix what the node returns for them.
		if (Decode.bSuccess || !Decode.Bytes.empty())
		{
			EXPECT_EQ(BytesOf(Call.Get<TArray<uint8>>(TEXT("ReturnValue"))), Decode.Bytes);
		}
	}
}

TEST_F(FileFunctionsTest, Md5OfFilesIsLowerCaseHexAndLeavesTheOutputOnFailure)
{
	// Besides the empty file, the lengths 1024 and 1025 lie on and just past a power-of-two
	// boundary, where block-wise reading that lost or repeated its last part would change the
	// digest.
	const std::pair<std::string, const char*> Files[] = {
		{"", "d41d8cd98f00b204e9800998ecf8427e"},
		{"abc", "900150983cd24fb0d6963f7d28e17f72"},
		{std::string(1024, 'a'), "c9a34cfc85d982698c6ac89f76071abd"},
		{std::string(1025, 'a'), "ae187e1febee2a150b64849c32d566ca"},
	};
	for (const auto& [Bytes, Digest] : Files)
	{
		SCOPED_TRACE(Bytes.size());
		WriteNative(TEXT("m.bin"), Bytes);
		FNodeCall Hash = FileNode(TEXT("getMD5FromFile"), TEXT("m.bin"));
		// Twice into the same output variable: the same 32 characters.
		Hash.Run();
		// Compared as plain text, so upper-case hex digits would fail.
		EXPECT_EQ(Hash.Get<FString>(TEXT("MD5")).ToUtf8(), Digest);
		Hash.Run();
		// A second run with the output already filled must replace it. Appending would give 64
		// characters.
		EXPECT_EQ(Hash.Get<FString>(TEXT("MD5")).ToUtf8(), Digest);
		EXPECT_TRUE(Hash.Get<bool>(TEXT("success")));
	}

	// One path doesn't exist and the other is the project directory itself, which exists but can't
	// be hashed as a file.
	for (const FString& Unreadable : {FString(TEXT("missing")), FString(TEXT(""))})
	{
		FNodeCall Hash = FileNode(TEXT("getMD5FromFile"), Unreadable);
		Hash.Set(TEXT("success"), true).Set(TEXT("MD5"), FString(TEXT("kept"))).Run();
		EXPECT_FALSE(Hash.Get<bool>(TEXT("success")));
		EXPECT_EQ(Hash.Get<FString>(TEXT("MD5")), TEXT("kept"));
	}
}

TEST_F(FileFunctionsTest, BadPathsFailWithTheirValues)
{
	// Far beyond the 4096 bytes Linux allows for a path, so the system calls themselves refuse it.
	const FString Huge = FString::ChrN(70000, TEXT('x'));
	// The other two are well-formed but lead nowhere: one climbs with backslashes, the other
	// passes through a missing non-ASCII directory and back out. Each node must return its
	// ordinary failure value, as for a plain missing file.
	for (const FString& Bad : {Huge, FString(TEXT("..\\..\\nowhere\\f")), FString(TEXT("a/\u00e9/../../missing"))})
	{
		EXPECT_FALSE(Result<bool>(TEXT("fileExists"), Bad));
		EXPECT_EQ(Result<int64>(TEXT("fileSize"), Bad), -1);
		EXPECT_FALSE(Result<bool>(TEXT("deleteFile"), Bad));
		EXPECT_EQ(Result<FDateTime>(TEXT("getTimeStamp"), Bad).GetTicks(), 0);
		FNodeCall Read = FileNode(TEXT("readStringFromFile"), Bad);
		Read.Set(TEXT("data"), FString(TEXT("kept"))).Run();
		EXPECT_FALSE(Read.Get<bool>(TEXT("success")));
		EXPECT_EQ(Read.Get<FString>(TEXT("data")), TEXT("kept"));
	}
	// Only the overlong path is tried for writing. This node creates missing directories, so the
	// other two paths could succeed and leave files behind.
	EXPECT_FALSE(FileNode(TEXT("writeBytesToFile"), Huge).Set(TEXT("bytes"), ArrayOf("x")).Run().Get<bool>(TEXT("success")));
}
