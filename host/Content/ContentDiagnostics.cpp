#include "ContentDiagnostics.h"

#include <algorithm>

void AppendInLineOrder(TArray<FContentError> FileErrors, TArray<FContentError>& Out)
{
	std::stable_sort(FileErrors.GetData(), FileErrors.GetData() + FileErrors.Num(),
		[](const FContentError& A, const FContentError& B) { return A.Line < B.Line; });
	const int32 Shown = std::min(FileErrors.Num(), MaxContentErrorsPerFile);
	for (int32 Index = 0; Index < Shown; ++Index)
	{
		Out.Add(FileErrors[Index]);
	}
	if (FileErrors.Num() > Shown)
	{
		Out.Add(FContentError{FileErrors[0].File, 0, FString::Printf(TEXT("%d more errors not shown"), FileErrors.Num() - Shown)});
	}
}
