#include "StringSplitting.h"

namespace SortPlugin
{
	TArray<FString> SplitBySeparator(const FString& String, const FString& Separator,
		ESearchCase::Type SearchCase, bool bRemoveEmpty)
	{
		TArray<FString> Pieces;
		const auto AddPiece = [&Pieces, bRemoveEmpty](FString&& Piece)
		{
			if (!bRemoveEmpty || !Piece.IsEmpty())
			{
				Pieces.Add(std::move(Piece));
			}
		};

		// The search sees the separator only up to its first zero character; a
		// separator that is empty by that measure would match everywhere without
		// moving on, so it matches nowhere.
		const int32 SeparatorLength = FCString::Strlen(*Separator);
		int32 PieceStart = 0;
		while (SeparatorLength > 0)
		{
			const int32 Found = String.Find(*Separator, SearchCase, ESearchDir::FromStart, PieceStart);
			if (Found == INDEX_NONE)
			{
				break;
			}
			AddPiece(String.Mid(PieceStart, Found - PieceStart));
			PieceStart = Found + SeparatorLength;
		}
		AddPiece(String.Mid(PieceStart));
		return Pieces;
	}
}
