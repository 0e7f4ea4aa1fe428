#include "ContentLexer.h"

namespace
{
	bool IsNameStart(TCHAR C) { return FChar::IsAlpha(C) || C == u'_'; }
	bool IsNameChar(TCHAR C) { return FChar::IsAlnum(C) || C == u'_'; }
	// The escapes the engine's text import reads in a quoted string.
	bool IsKnownEscape(TCHAR C) { return C == u'n' || C == u'r' || C == u't' || C == u'\\' || C == u'"' || C == u'\''; }

	// Scans a line once, left to right; Position always stays within the text.
	class FLineScanner
	{
	public:
		explicit FLineScanner(const FString& InText) : Text(InText) {}

		bool Run(FContentLine& OutLine, FString& OutError)
		{
			while (SkipBlanks() && At() != u'#')
			{
				const int32 Start = Position;
				if (!ScanToken(OutLine.Tokens, OutError))
				{
					return false;
				}
				OutLine.Tokens.Last().Column = Start;
				CodeEnd = Position;
			}
			OutLine.Code = Text.Left(CodeEnd);
			return true;
		}

	private:
		TCHAR At(int32 Offset = 0) const { return Position + Offset < Text.Len() ? Text[Position + Offset] : TCHAR(0); }

		// False at the end of the line.
		bool SkipBlanks()
		{
			while (At() == u' ' || At() == u'\t' || At() == u'\r')
			{
				++Position;
			}
			return Position < Text.Len();
		}

		void Add(TArray<FContentToken>& Tokens, EContentToken Kind, int32 Start)
		{
			FContentToken Token;
			Token.Kind = Kind;
			Token.Text = Text.Mid(Start, Position - Start);
			Tokens.Add(std::move(Token));
		}

		bool ScanToken(TArray<FContentToken>& Tokens, FString& OutError)
		{
			const int32 Start = Position;
			const TCHAR C = At();
			if (IsNameStart(C))
			{
				return ScanName(Tokens, Start);
			}
			if (FChar::IsDigit(C) || ((C == u'-' || C == u'+') && (FChar::IsDigit(At(1)) || (At(1) == u'.' && FChar::IsDigit(At(2))))))
			{
				ScanNumber(Tokens, Start);
				return true;
			}
			if (C == u'"')
			{
				if (!SkipQuoted(OutError))
				{
					return false;
				}
				Add(Tokens, EContentToken::String, Start);
				return true;
			}
			// A parenthesis right after a name opens an argument or parameter list;
			// anywhere else it opens a literal such as (X=1,Y=2) or ("a","b").
			if (C == u'(' && !(Tokens.Num() && Tokens.Last().Kind == EContentToken::Name))
			{
				if (!SkipGroup(OutError))
				{
					return false;
				}
				Add(Tokens, EContentToken::Literal, Start);
				return true;
			}
			for (const TCHAR* Symbol : {TEXT("=>"), TEXT("->"), TEXT("("), TEXT(")"), TEXT(","), TEXT(":"), TEXT("="), TEXT("."), TEXT("<"), TEXT(">"), TEXT("*")})
			{
				const int32 Length = FCString::Strlen(Symbol);
				if (Text.Mid(Position, Length).Equals(Symbol, ESearchCase::CaseSensitive))
				{
					Position += Length;
					Add(Tokens, EContentToken::Symbol, Start);
					return true;
				}
			}
			OutError = FString::Printf(TEXT("unexpected character '%s'"), *Text.Mid(Position, 1));
			return false;
		}

		// A name, or an enumerator written EEnum::Value (one literal token).
		bool ScanName(TArray<FContentToken>& Tokens, int32 Start)
		{
			while (IsNameChar(At()))
			{
				++Position;
			}
			if (At() == u':' && At(1) == u':' && IsNameStart(At(2)))
			{
				Position += 2;
				while (IsNameChar(At()))
				{
					++Position;
				}
				Add(Tokens, EContentToken::Literal, Start);
				return true;
			}
			Add(Tokens, EContentToken::Name, Start);
			return true;
		}

		// Digits with sign, point, exponent and a unit; whether the number is
		// well-formed is judged where its type is known.
		void ScanNumber(TArray<FContentToken>& Tokens, int32 Start)
		{
			++Position;
			while (IsNameChar(At()) || At() == u'.' || ((At() == u'-' || At() == u'+') && (At(-1) == u'e' || At(-1) == u'E')))
			{
				++Position;
			}
			Add(Tokens, EContentToken::Number, Start);
		}

		// Skips a double-quoted string with backslash escapes; false when it is not
		// closed or holds an escape that the engine would not read.
		bool SkipQuoted(FString& OutError)
		{
			for (++Position; Position < Text.Len(); ++Position)
			{
				// The engine's text import ends a string there.
				if (At() == 0)
				{
					OutError = TEXT("a string cannot hold a zero character");
					return false;
				}
				if (At() == u'\\')
				{
					if (Position + 1 < Text.Len() && !IsKnownEscape(At(1)))
					{
						OutError = FString::Printf(TEXT("unknown escape '\\%s' in a string (known: \\n \\r \\t \\\\ \\\" \\')"), *Text.Mid(Position + 1, 1));
						return false;
					}
					++Position;
				}
				else if (At() == u'"')
				{
					++Position;
					return true;
				}
			}
			OutError = TEXT("the string has no closing quote");
			return false;
		}

		bool SkipGroup(FString& OutError)
		{
			int32 Depth = 0;
			while (Position < Text.Len())
			{
				if (At() == u'"')
				{
					if (!SkipQuoted(OutError))
					{
						return false;
					}
					continue;
				}
				if (At() == 0)
				{
					OutError = TEXT("a literal cannot hold a zero character");
					return false;
				}
				Depth += At() == u'(' ? 1 : At() == u')' ? -1 : 0;
				++Position;
				if (Depth == 0)
				{
					return true;
				}
				// Reading a literal recurses once per level.
				if (Depth > MaxContentLiteralDepth)
				{
					OutError = FString::Printf(TEXT("the literal nests parentheses deeper than %d levels"), MaxContentLiteralDepth);
					return false;
				}
			}
			OutError = TEXT("the literal's parenthesis is not closed on this line");
			return false;
		}

		const FString& Text;
		int32 Position = 0;
		int32 CodeEnd = 0;
	};
}

bool TokenizeContentLine(const FString& Text, FContentLine& OutLine, FString& OutError)
{
	OutLine = FContentLine();
	return FLineScanner(Text).Run(OutLine, OutError);
}
