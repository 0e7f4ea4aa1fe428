/*
 * Takes paths apart, joins them and resolves them, working on text alone except for the two
 * existence checks. Resolving a path joins it to a base if it is relative, turns backslashes into
 * slashes and then collapses the "." and ".." segments; the collapsing code knows only "/", so
 * normalising must come first. The functions that extract a part of a path accept both kinds of
 * separator. The project directory is the only shared state, guarded by a lock.
 */
#include "Misc/Paths.h"

#include "HAL/PlatformFilemanager.h"
#include "HAL/PlatformProcess.h"

#include <algorithm>
#include <mutex>

namespace
{
	struct FProjectDirectory
	{
		std::mutex Lock;
		FString Directory = TEXT("../../");
	};

	// Workers resolve project paths on their own threads while the host or a test may set it.
	FProjectDirectory& ProjectDirectory()
	{
		// Allocated once and never freed, so a thread still running during static destruction can
		// take the lock.
		static FProjectDirectory* Instance = new FProjectDirectory();
		return *Instance;
	}

	int32 FindLastSeparator(const FString& Path)
	{
		int32 Slash = INDEX_NONE;
		int32 Backslash = INDEX_NONE;
		Path.FindLastChar(TEXT('/'), Slash);
		Path.FindLastChar(TEXT('\\'), Backslash);
		// INDEX_NONE is -1, below every real index, so the maximum is the later separator, or
		// INDEX_NONE when the path has neither.
		return std::max(Slash, Backslash);
	}

	// The part of a "/"-separated path that ".." never climbs above: "//" (a network
	// share), "/", a drive ("C:/" or "C:"), or nothing for a relative path.
	int32 RootLength(const FString& Path)
	{
		// Must be tested before the single slash, which would match these paths too and give a
		// root of 1.
		if (Path.StartsWith(TEXT("//")))
		{
			return 2;
		}
		if (Path.StartsWith(TEXT("/")))
		{
			return 1;
		}
		if (Path.Len() >= 2 && FChar::IsAlpha(Path[0]) && Path[1] == TEXT(':'))
		{
			// "C:/x" has a root of 3 characters, "C:x" one of 2.
			return Path.Len() >= 3 && Path[2] == TEXT('/') ? 3 : 2;
		}
		return 0;
	}

	// Collapses "." and ".." segments and folds repeated slashes. A ".." that would
	// climb above the start is dropped at a root (bStayAtRoot) or makes the call fail.
	bool CollapseSegments(FString& Path, bool bStayAtRoot)
	{
		const int32 Root = RootLength(Path);
		TArray<FString> Segments;
		// The last argument drops empty segments, which is what folds repeated slashes.
		Path.RightChop(Root).ParseIntoArray(Segments, TEXT("/"), true);

		TArray<FString> Kept;
		for (const FString& Segment : Segments)
		{
			if (Segment.Equals(TEXT(".")))
			{
				continue;
			}
			if (!Segment.Equals(TEXT("..")))
			{
				Kept.Add(Segment);
			}
			else if (Kept.Num() > 0)
			{
				// A ".." removes the segment kept before it: "a/b/../c" keeps a and b, drops b,
				// then adds c, giving "a/c".
				Kept.Pop();
			}
			else if (!(bStayAtRoot && Root > 0))
			{
				// Path is assigned only at the end, so a failed call leaves it unchanged.
				return false;
			}
		}

		const bool bTrailingSlash = Path.Len() > Root && Path.EndsWith(TEXT("/"));
		FString Result = Path.Left(Root) + FString::Join(Kept, TEXT("/"));
		// When nothing is kept, no slash is added: "a/../" becomes empty, whereas "/" would turn a
		// relative path into the root.
		if (bTrailingSlash && Kept.Num() > 0)
		{
			Result += TEXT("/");
		}
		Path = std::move(Result);
		return true;
	}
}

FString FPaths::ProjectDir()
{
	FProjectDirectory& Project = ProjectDirectory();
	std::lock_guard<std::mutex> Guard(Project.Lock);
	return Project.Directory;
}

void FPaths::SetProjectDir(const FString& Directory)
{
	FString Normalized = Directory;
	NormalizeFilename(Normalized);
	// An empty directory stays empty, since a slash added to it would mean the file system root.
	if (!Normalized.IsEmpty() && !Normalized.EndsWith(TEXT("/")))
	{
		Normalized += TEXT("/");
	}
	FProjectDirectory& Project = ProjectDirectory();
	std::lock_guard<std::mutex> Guard(Project.Lock);
	Project.Directory = std::move(Normalized);
}

bool FPaths::FileExists(const FString& Filename)
{
	return FPlatformFileManager::Get().GetPlatformFile().FileExists(*Filename);
}

bool FPaths::DirectoryExists(const FString& Directory)
{
	return FPlatformFileManager::Get().GetPlatformFile().DirectoryExists(*Directory);
}

bool FPaths::IsRelative(const FString& Path)
{
	const bool bDrive = Path.Len() >= 2 && FChar::IsAlpha(Path[0]) && Path[1] == TEXT(':');
	// This also sees paths that are not normalised yet, so a network share is recognised with
	// backslashes as well. A drive without a slash, as in "C:x", counts as not relative.
	return !(Path.StartsWith(TEXT("/")) || Path.StartsWith(TEXT("\\\\")) || bDrive);
}

FString FPaths::ConvertRelativePathToFull(const FString& Path)
{
	return ConvertRelativePathToFull(FString(FPlatformProcess::BaseDir()), Path);
}

FString FPaths::ConvertRelativePathToFull(const FString& BasePath, const FString& Path)
{
	FString Full = IsRelative(Path) ? Combine(BasePath, Path) : Path;
	NormalizeFilename(Full);
	// "/game/bin/../data" becomes "/game/data", and "/../a" becomes "/a". The call can fail only
	// for a path without a root, which then keeps its ".." segments.
	CollapseSegments(Full, true);
	return Full.IsEmpty() ? FString(TEXT("/")) : Full;
}

bool FPaths::CollapseRelativeDirectories(FString& Path)
{
	// Here a ".." too many is an error even at a root: "/../a" returns false and stays as it is.
	return CollapseSegments(Path, false);
}

void FPaths::NormalizeFilename(FString& Path)
{
	Path.ReplaceInline(TEXT("\\"), TEXT("/"), ESearchCase::CaseSensitive);
}

FString FPaths::GetPath(const FString& Path)
{
	const int32 Separator = FindLastSeparator(Path);
	return Separator == INDEX_NONE ? FString() : Path.Left(Separator);
}

FString FPaths::GetCleanFilename(const FString& Path)
{
	// Without a separator the index is -1, so the chop starts at 0 and keeps the whole path. A
	// path that ends in a separator gives an empty name.
	return Path.RightChop(FindLastSeparator(Path) + 1);
}

FString FPaths::GetBaseFilename(const FString& Path, bool bRemovePath)
{
	FString Base = bRemovePath ? GetCleanFilename(Path) : Path;
	// Only the last dot counts: "a.tar.gz" gives "a.tar", and ".cfg" gives an empty name.
	const int32 Dot = Base.Find(TEXT("."), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	// A dot in front of the last separator belongs to a directory, not to the file.
	return Dot != INDEX_NONE && Dot > FindLastSeparator(Base) ? Base.Left(Dot) : Base;
}

FString FPaths::GetExtension(const FString& Path, bool bIncludeDot)
{
	const FString Filename = GetCleanFilename(Path);
	// Searching the file name alone keeps a dot in a directory name from being taken for the start
	// of an extension.
	const int32 Dot = Filename.Find(TEXT("."), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	return Dot == INDEX_NONE ? FString() : Filename.Mid(bIncludeDot ? Dot : Dot + 1);
}

void FPaths::AppendPathPart(FString& Result, const FString& Part)
{
	if (Part.IsEmpty())
	{
		return;
	}
	// A slash is added only when neither side brings one. If both do, the double slash stays until
	// the path is collapsed.
	if (!Result.IsEmpty() && !Result.EndsWith(TEXT("/")) && !Part.StartsWith(TEXT("/")))
	{
		Result += TEXT("/");
	}
	Result += Part;
}
