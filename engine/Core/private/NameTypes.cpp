#include "UObject/NameTypes.h"

#include <mutex>
#include <string>
#include <unordered_map>
#include <deque>

namespace
{
	// Names are created from any thread (workers build request names too), so the
	// table is guarded; entries are never removed, as in the engine.
	struct FNameTable
	{
		std::mutex Mutex;
		// A deque keeps entries in place as it grows, so their addresses stay valid.
		std::deque<FString> Entries{FString(TEXT("None"))};
		std::unordered_map<std::u16string, int32> IndexByFoldedText{{u"none", 0}};

		static FNameTable& Get()
		{
			// Never destroyed: names are used by static objects until the very end.
			static FNameTable* Table = new FNameTable();
			return *Table;
		}

		static std::u16string Fold(const TCHAR* Text, int32 Length)
		{
			std::u16string Folded(Text, size_t(Length));
			for (char16_t& C : Folded)
			{
				C = FChar::ToLower(C);
			}
			return Folded;
		}

		int32 FindOrAdd(const TCHAR* Text, int32 Length, EFindName FindType)
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			const std::u16string Folded = Fold(Text, Length);
			const auto Found = IndexByFoldedText.find(Folded);
			if (Found != IndexByFoldedText.end())
			{
				return Found->second;
			}
			if (FindType == FNAME_Find)
			{
				return INDEX_NONE;
			}
			const int32 Index = int32(Entries.size());
			Entries.emplace_back(Length, Text);
			IndexByFoldedText.emplace(Folded, Index);
			return Index;
		}

		const FString& Text(int32 Index)
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			return Entries[size_t(Index)];
		}
	};

	// Splits "Base_N" into Base and N + 1 when N is a plain decimal number (no
	// leading zero) that fits in an int32; otherwise the whole text is the base.
	int32 SplitNumber(const TCHAR* Text, int32& InOutLength)
	{
		const int32 Length = InOutLength;
		int32 Digits = 0;
		while (Digits < Length && FChar::IsDigit(Text[Length - 1 - Digits]))
		{
			++Digits;
		}
		const int32 Underscore = Length - 1 - Digits;
		if (Digits == 0 || Digits > 10 || Underscore < 1 || Text[Underscore] != u'_')
		{
			return NAME_NO_NUMBER_INTERNAL;
		}
		const TCHAR* DigitText = Text + Underscore + 1;
		if (Digits > 1 && DigitText[0] == u'0')
		{
			return NAME_NO_NUMBER_INTERNAL;
		}
		int64 Value = 0;
		for (int32 I = 0; I < Digits; ++I)
		{
			Value = Value * 10 + (DigitText[I] - u'0');
		}
		if (Value >= MAX_int32)
		{
			return NAME_NO_NUMBER_INTERNAL;
		}
		InOutLength = Underscore;
		return int32(Value) + 1;
	}
}

FName::FName(const TCHAR* Text, EFindName FindType)
{
	if (!Text || !*Text)
	{
		return;
	}
	int32 Length = FCString::Strlen(Text);
	const int32 SplitNumberValue = SplitNumber(Text, Length);
	const int32 Index = FNameTable::Get().FindOrAdd(Text, Length, FindType);
	if (Index != INDEX_NONE)
	{
		EntryIndex = Index;
		Number = SplitNumberValue;
	}
}

FString FName::GetPlainNameString() const
{
	return FNameTable::Get().Text(EntryIndex);
}

FString FName::ToString() const
{
	FString Result = GetPlainNameString();
	if (Number != NAME_NO_NUMBER_INTERNAL)
	{
		Result += FString::Printf(TEXT("_%d"), Number - 1);
	}
	return Result;
}

int32 FName::Compare(const FName& Other) const
{
	if (EntryIndex == Other.EntryIndex)
	{
		return Number - Other.Number;
	}
	const FString& A = FNameTable::Get().Text(EntryIndex);
	const FString& B = FNameTable::Get().Text(Other.EntryIndex);
	const int32 Shorter = A.Len() < B.Len() ? A.Len() : B.Len();
	const int32 Prefix = FCString::Strnicmp(*A, *B, SIZE_T(Shorter));
	return Prefix != 0 ? Prefix : A.Len() - B.Len();
}
