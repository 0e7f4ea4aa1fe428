// SplitString (and the engine's FString::ParseIntoArray beside it) on any text and
// any separator, zero characters and lone surrogates included, against a plain
// reference split written here.
#include "FuzzTarget.h"

#include "SortPluginBPLibrary.h"

#include <string>

namespace
{
	// Folds A to Z only: 'A' (65) becomes 'a' (97), while U+00C9 and U+00E9 stay different.
	// SplitString is therefore held to ASCII-only case folding.
	char16_t FoldAsciiCase(char16_t Char)
	{
		return Char >= u'A' && Char <= u'Z' ? char16_t(Char + 32) : Char;
	}

	// Has no bounds check of its own: the caller must make sure that Position + Separator.size()
	// does not exceed Text.size().
	bool SameAt(std::u16string_view Text, size_t Position, std::u16string_view Separator, bool bIgnoreCase)
	{
		for (size_t I = 0; I < Separator.size(); ++I)
		{
			const char16_t A = Text[Position + I];
			const char16_t B = Separator[I];
			if (bIgnoreCase ? FoldAsciiCase(A) != FoldAsciiCase(B) : A != B)
			{
				return false;
			}
		}
		return true;
	}

	// The pieces between non-overlapping occurrences found left to right. The
	// separator counts up to its first zero character; an empty one matches nowhere.
	std::vector<std::u16string> ReferenceSplit(std::u16string_view Text, std::u16string_view Separator, bool bIgnoreCase, bool bRemoveEmpty)
	{
		// Without a zero character find gives npos, and substr then keeps the whole separator.
		Separator = Separator.substr(0, Separator.find(u'\0'));
		std::vector<std::u16string> Pieces;
		const auto Add = [&](std::u16string_view Piece) {
			if (!bRemoveEmpty || !Piece.empty())
			{
				Pieces.emplace_back(Piece);
			}
		};
		size_t PieceStart = 0;
		// The emptiness test also ends the loop: an empty separator would match everywhere and
		// advance by 0 forever. The bound is a sum because Text.size() - Separator.size() would
		// wrap around for a text shorter than the separator.
		for (size_t Position = 0; !Separator.empty() && Position + Separator.size() <= Text.size();)
		{
			if (SameAt(Text, Position, Separator, bIgnoreCase))
			{
				Add(Text.substr(PieceStart, Position - PieceStart));
				// Skipping the whole match keeps matches from overlapping. "---a----b--" split at
				// "--" matches at 0, 4, 6 and 9, which leaves "-a" and "b" once empty pieces are
				// dropped.
				Position += Separator.size();
				PieceStart = Position;
			}
			else
			{
				++Position;
			}
		}
		// The tail counts as a piece even when empty: "a,b,,c," gives "a", "b", "", "c" and "",
		// and an empty text gives one empty piece unless those are removed.
		Add(Text.substr(PieceStart));
		return Pieces;
	}

	void CheckPieces(const TArray<FString>& Pieces, const std::vector<std::u16string>& Expected)
	{
		// Has to come first, since the loop indexes Expected by the positions of Pieces.
		FUZZ_CHECK(size_t(Pieces.Num()) == Expected.size());
		for (int32 Index = 0; Index < Pieces.Num(); ++Index)
		{
			FUZZ_CHECK(Pieces[Index].View() == Expected[size_t(Index)]);
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FFuzzInput Input(std::string_view(reinterpret_cast<const char*>(Data), Size));
	const uint8 Flags = Input.Byte();
	const bool bIgnoreCase = (Flags & 1) != 0;
	const bool bRemoveEmpty = (Flags & 2) != 0;
	// The separator is length-prefixed so that the text can take all the remaining bytes. Its
	// length byte allows at most 255 bytes, which is 127 code units.
	const FString Separator = FuzzText::FromCodeUnits(Input.Chunk());
	const FString Text = FuzzText::FromCodeUnits(Input.Rest());

	const TArray<FString> Pieces = USortPluginBPLibrary::SplitString(Text, Separator,
		bIgnoreCase ? ESearchCase::IgnoreCase : ESearchCase::CaseSensitive, bRemoveEmpty);
	CheckPieces(Pieces, ReferenceSplit(Text.View(), Separator.View(), bIgnoreCase, bRemoveEmpty));

	// The engine's split always matches case.
	TArray<FString> Parsed;
	// The separator goes in as a zero-terminated pointer, so it ends at its first zero character
	// here too, as in the reference.
	FUZZ_CHECK(Text.ParseIntoArray(Parsed, *Separator, bRemoveEmpty) == Parsed.Num());
	CheckPieces(Parsed, ReferenceSplit(Text.View(), Separator.View(), false, bRemoveEmpty));
	return 0;
}

std::vector<std::string> FuzzSeeds()
{
	using namespace std::string_view_literals;
	struct FCase
	{
		uint8 Flags;
		const TCHAR* Separator;
		FString Text;
	};
	// Flags use the bits read above: 1 ignores case, 2 drops empty pieces, 3 does both. The last
	// text is a sized literal because a plain one would end at its embedded zero.
	const FCase Cases[] = {
		{0, TEXT(","), TEXT("a,b,,c,")},
		{1, TEXT("Ab"), TEXT("xaBxABabx")},
		{2, TEXT("--"), TEXT("---a----b--")},
		{3, TEXT(""), TEXT("whole")},
		{0, TEXT("\u00e9"), TEXT("caf\u00e9 \u00c9t\u00e9")},
		{0, TEXT("x"), FString(u"a\0xb\xD800x"sv)},
	};
	std::vector<std::string> Seeds;
	for (const FCase& Case : Cases)
	{
		Seeds.push_back(FFuzzInputWriter().Byte(Case.Flags).Chunk(FuzzText::ToCodeUnits(Case.Separator)).Rest(FuzzText::ToCodeUnits(Case.Text)).Get());
	}
	return Seeds;
}
