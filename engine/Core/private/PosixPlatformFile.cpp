#include "HAL/PlatformFilemanager.h"

#include "Containers/StringConv.h"
#include "PosixFileHandle.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	// 1970-01-01 00:00:00 UTC in seconds since 0001-01-01.
	constexpr int64 UnixEpochSeconds = 62'135'596'800;

	// Paths reach the operating system as UTF-8 with "/" separators. Text that is
	// not valid UTF-16 is converted by the engine's rules (a lone surrogate is "?").
	std::string ToNativePath(const TCHAR* Path)
	{
		if (!Path)
		{
			return std::string();
		}
		std::string Native = StringConv::TCharToUtf8(Path, FCString::Strlen(Path));
		std::replace(Native.begin(), Native.end(), '\\', '/');
		return Native;
	}

	FString FromNativePath(const char* Native)
	{
		return StringConv::Utf8ToTChar(Native, int32(std::char_traits<char>::length(Native)));
	}

	bool Stat(const TCHAR* Path, struct stat& Info)
	{
		return ::stat(ToNativePath(Path).c_str(), &Info) == 0;
	}

	// The read-only attribute of the engine's file model is the owner's write
	// permission. It is checked explicitly, so that it protects files the same way
	// when the process could override permissions (running as root).
	bool IsWritable(const struct stat& Info)
	{
		return (Info.st_mode & S_IWUSR) != 0;
	}

	FDateTime FromUnixSeconds(int64 Seconds)
	{
		const bool bRepresentable = Seconds >= -UnixEpochSeconds && Seconds <= MAX_int64 / ETimespan::TicksPerSecond - UnixEpochSeconds;
		return FDateTime(bRepresentable ? (Seconds + UnixEpochSeconds) * ETimespan::TicksPerSecond : 0);
	}

	FDateTime GetStatTime(const TCHAR* Path, time_t (*Select)(const struct stat&))
	{
		struct stat Info;
		return Stat(Path, Info) ? FromUnixSeconds(int64(Select(Info))) : FDateTime(0);
	}

	bool IsDirectoryEntry(const std::string& Directory, const dirent& Entry)
	{
		if (Entry.d_type != DT_UNKNOWN && Entry.d_type != DT_LNK)
		{
			return Entry.d_type == DT_DIR;
		}
		struct stat Info;
		return ::stat((Directory + "/" + Entry.d_name).c_str(), &Info) == 0 && S_ISDIR(Info.st_mode);
	}

	// Anything of that name, a dangling link included.
	bool PathExists(const std::string& Native)
	{
		struct stat Info;
		return ::lstat(Native.c_str(), &Info) == 0;
	}

	bool IsDotOrDotDot(const char* Name)
	{
		return Name[0] == '.' && (Name[1] == 0 || (Name[1] == '.' && Name[2] == 0));
	}

	// Removes Path and, for a directory, everything below it, as far as it can.
	// Symbolic links are removed themselves, never followed.
	void RemoveTree(const std::string& Path)
	{
		struct stat Info;
		if (::lstat(Path.c_str(), &Info) != 0)
		{
			return;
		}
		if (!S_ISDIR(Info.st_mode))
		{
			::unlink(Path.c_str());
			return;
		}
		if (DIR* Directory = ::opendir(Path.c_str()))
		{
			while (const dirent* Entry = ::readdir(Directory))
			{
				if (!IsDotOrDotDot(Entry->d_name))
				{
					RemoveTree(Path + "/" + Entry->d_name);
				}
			}
			::closedir(Directory);
		}
		::rmdir(Path.c_str());
	}

	// The operating system's file system as the engine's platform-file layer.
	class FPosixPlatformFile final : public IPlatformFile
	{
	public:
		bool FileExists(const TCHAR* Filename) override
		{
			struct stat Info;
			return Stat(Filename, Info) && !S_ISDIR(Info.st_mode);
		}

		int64 FileSize(const TCHAR* Filename) override
		{
			struct stat Info;
			return Stat(Filename, Info) && !S_ISDIR(Info.st_mode) ? int64(Info.st_size) : -1;
		}

		bool DeleteFile(const TCHAR* Filename) override
		{
			// A link is deleted as itself, whatever it points to.
			const std::string Native = ToNativePath(Filename);
			struct stat Info;
			const bool bDeletable = ::lstat(Native.c_str(), &Info) == 0 && !S_ISDIR(Info.st_mode) && IsWritable(Info);
			return bDeletable && ::unlink(Native.c_str()) == 0;
		}

		bool IsReadOnly(const TCHAR* Filename) override
		{
			struct stat Info;
			return Stat(Filename, Info) && !IsWritable(Info);
		}

		bool MoveFile(const TCHAR* To, const TCHAR* From) override
		{
			const std::string Target = ToNativePath(To);
			const std::string Source = ToNativePath(From);
			if (::renameat2(AT_FDCWD, Source.c_str(), AT_FDCWD, Target.c_str(), RENAME_NOREPLACE) == 0)
			{
				return true;
			}
			const int RenameError = errno;
			if (RenameError == EXDEV)
			{
				return !PathExists(Target) && MoveAcrossDevices(To, From, Source);
			}
			// File systems without the no-replace rename fall back to a checked one.
			const bool bNoReplaceUnsupported = RenameError == EINVAL || RenameError == ENOSYS;
			return bNoReplaceUnsupported && !PathExists(Target) && ::rename(Source.c_str(), Target.c_str()) == 0;
		}

		bool SetReadOnly(const TCHAR* Filename, bool bNewReadOnlyValue) override
		{
			struct stat Info;
			if (!Stat(Filename, Info))
			{
				return false;
			}
			const mode_t AnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
			const mode_t Mode = bNewReadOnlyValue ? (Info.st_mode & ~AnyWrite) : (Info.st_mode | S_IWUSR);
			return ::chmod(ToNativePath(Filename).c_str(), Mode & 07777) == 0;
		}

		FDateTime GetTimeStamp(const TCHAR* Filename) override
		{
			return GetStatTime(Filename, [](const struct stat& Info) { return Info.st_mtime; });
		}

		void SetTimeStamp(const TCHAR* Filename, FDateTime DateTime) override
		{
			// Ticks are never negative, so dividing drops the part below one second.
			const int64 Seconds = DateTime.GetTicks() / ETimespan::TicksPerSecond - UnixEpochSeconds;
			const timespec Times[2] = {{0, UTIME_OMIT}, {time_t(Seconds), 0}};
			::utimensat(AT_FDCWD, ToNativePath(Filename).c_str(), Times, 0);
		}

		FDateTime GetAccessTimeStamp(const TCHAR* Filename) override
		{
			return GetStatTime(Filename, [](const struct stat& Info) { return Info.st_atime; });
		}

		FString GetFilenameOnDisk(const TCHAR* Filename) override
		{
			char Resolved[PATH_MAX];
			return ::realpath(ToNativePath(Filename).c_str(), Resolved) ? FromNativePath(Resolved) : FString(Filename);
		}

		IFileHandle* OpenRead(const TCHAR* Filename, bool bAllowWrite) override
		{
			// Others may always write meanwhile: POSIX has no sharing modes.
			(void)bAllowWrite;
			const int Descriptor = ::open(ToNativePath(Filename).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
			return Descriptor < 0 ? nullptr : AdoptUnlessDirectory(Descriptor);
		}

		IFileHandle* OpenWrite(const TCHAR* Filename, bool bAppend, bool bAllowRead) override
		{
			const std::string Native = ToNativePath(Filename);
			struct stat Info;
			if (::stat(Native.c_str(), &Info) == 0 && !IsWritable(Info))
			{
				return nullptr;
			}
			const int Flags = O_CREAT | O_CLOEXEC | O_NONBLOCK | (bAllowRead ? O_RDWR : O_WRONLY) | (bAppend ? 0 : O_TRUNC);
			const int Descriptor = ::open(Native.c_str(), Flags, 0666);
			if (Descriptor < 0 || !IsFileDescriptorUsable(Descriptor))
			{
				if (Descriptor >= 0)
				{
					::close(Descriptor);
				}
				return nullptr;
			}
			// Not O_APPEND: an appending handle may still seek and overwrite.
			if (bAppend)
			{
				::lseek(Descriptor, 0, SEEK_END);
			}
			return new FPosixFileHandle(Descriptor);
		}

		bool DirectoryExists(const TCHAR* Directory) override
		{
			struct stat Info;
			return Stat(Directory, Info) && S_ISDIR(Info.st_mode);
		}

		bool CreateDirectory(const TCHAR* Directory) override
		{
			return ::mkdir(ToNativePath(Directory).c_str(), 0777) == 0 || (errno == EEXIST && DirectoryExists(Directory));
		}

		bool DeleteDirectory(const TCHAR* Directory) override
		{
			return ::rmdir(ToNativePath(Directory).c_str()) == 0 || !DirectoryExists(Directory);
		}

		bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitor& Visitor) override
		{
			const std::string Native = ToNativePath(Directory);
			DIR* Handle = ::opendir(Native.c_str());
			if (!Handle)
			{
				return false;
			}
			FString Prefix(Directory);
			if (!Prefix.EndsWith(TEXT("/")) && !Prefix.EndsWith(TEXT("\\")))
			{
				Prefix += TEXT("/");
			}
			bool bContinue = true;
			while (bContinue)
			{
				const dirent* Entry = ::readdir(Handle);
				if (!Entry)
				{
					break;
				}
				if (!IsDotOrDotDot(Entry->d_name))
				{
					bContinue = Visitor.Visit(*(Prefix + FromNativePath(Entry->d_name)), IsDirectoryEntry(Native, *Entry));
				}
			}
			::closedir(Handle);
			return bContinue;
		}

		bool DeleteDirectoryRecursively(const TCHAR* Directory) override
		{
			if (DirectoryExists(Directory))
			{
				RemoveTree(ToNativePath(Directory));
			}
			return !DirectoryExists(Directory);
		}

	private:
		// Files are opened without blocking, so that a pipe or socket in place of a
		// file cannot stall the caller (the game thread); such things and directories
		// are refused, and what is kept goes back to blocking reads and writes.
		static bool IsFileDescriptorUsable(int Descriptor)
		{
			struct stat Info;
			if (::fstat(Descriptor, &Info) != 0 || S_ISDIR(Info.st_mode) || S_ISFIFO(Info.st_mode) || S_ISSOCK(Info.st_mode))
			{
				return false;
			}
			const int StatusFlags = ::fcntl(Descriptor, F_GETFL);
			return StatusFlags >= 0 && ::fcntl(Descriptor, F_SETFL, StatusFlags & ~O_NONBLOCK) == 0;
		}

		static IFileHandle* AdoptUnlessDirectory(int Descriptor)
		{
			if (!IsFileDescriptorUsable(Descriptor))
			{
				::close(Descriptor);
				return nullptr;
			}
			return new FPosixFileHandle(Descriptor);
		}

		// A rename cannot cross file systems: copy, then remove the source (which
		// the move may do even when the source is read-only).
		bool MoveAcrossDevices(const TCHAR* To, const TCHAR* From, const std::string& Source)
		{
			if (!CopyFile(To, From))
			{
				return false;
			}
			if (::unlink(Source.c_str()) == 0)
			{
				return true;
			}
			::unlink(ToNativePath(To).c_str());
			return false;
		}
	};
}

FPlatformFileManager& FPlatformFileManager::Get()
{
	// The file layer is never destroyed: background workers may still use it while
	// the process exits.
	static FPlatformFileManager* Manager = new FPlatformFileManager();
	return *Manager;
}

IPlatformFile& FPlatformFileManager::GetPlatformFile()
{
	static FPosixPlatformFile* PlatformFile = new FPosixPlatformFile();
	return *PlatformFile;
}
