#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonExactInteger.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonOutputStream.h"
#include "Serialization/JsonTypes.h"

#include <concepts>
#include <cstddef>
#include <type_traits>

template <class CharType, class PrintPolicy>
class TJsonWriterFactory;

// Writes one JSON value (usually an object) as text, token by token. Fields of an
// object are written with an identifier, elements of an array and the root value
// without. The text goes to the target string on Close(), which replaces the
// string's content; a writer that is misused (a field outside an object, an end
// that matches no start, a second root value) writes nothing there and closes false.
//
// The pretty layout, with PrintPolicy deciding which of the white space appears:
// - each field on its own line, indented one tab per level, as "key": value;
// - an object that is a field's value opens on the line after its key, at the
//   key's indentation; every closing brace stands on its own line;
// - in an array, a number, boolean or null follows the opening bracket or another
//   such value after one space; strings, objects, arrays, and scalars after them,
//   go on a new indented line; the closing bracket follows an opening bracket
//   directly, a scalar after one space, anything else on a new line, so an array
//   of numbers reads [ 1, 2, 3 ].
template <class CharType = TCHAR, class PrintPolicy = TPrettyJsonPrintPolicy<CharType>>
class TJsonWriter
{
public:
	static TSharedRef<TJsonWriter> Create(FString* const InTarget, int32 InitialIndentLevel = 0)
	{
		return TSharedRef<TJsonWriter>(new TJsonWriter(InTarget, InitialIndentLevel));
	}

	void WriteObjectStart() { OpenScope(nullptr, EJson::Object); }
	void WriteObjectStart(const FString& Identifier) { OpenScope(&Identifier, EJson::Object); }
	void WriteObjectEnd() { CloseScope(EJson::Object); }
	void WriteArrayStart() { OpenScope(nullptr, EJson::Array); }
	void WriteArrayStart(const FString& Identifier) { OpenScope(&Identifier, EJson::Array); }
	void WriteArrayEnd() { CloseScope(EJson::Array); }

	// Strings (FString or TCHAR text), booleans, integers (their decimal digits),
	// floating-point numbers ("%.17g"), an FJsonExactInteger, or nullptr for null.
	template <class ValueType>
	void WriteValue(const ValueType& Value) { WriteScalar(nullptr, Value); }
	template <class ValueType>
	void WriteValue(const FString& Identifier, const ValueType& Value) { WriteScalar(&Identifier, Value); }
	void WriteNull() { WriteScalar(nullptr, nullptr); }
	void WriteNull(const FString& Identifier) { WriteScalar(&Identifier, nullptr); }

	// Hands the text to the target string when it is one complete value.
	bool Close()
	{
		if (bMisused || !Scopes.IsEmpty() || PreviousToken == EJsonToken::None || !Target)
		{
			return false;
		}
		Stream.MoveTo(*Target);
		return true;
	}

protected:
	TJsonWriter(FString* const InTarget, int32 InitialIndentLevel) : Target(InTarget), IndentLevel(InitialIndentLevel) {}

private:
	static bool IsScalar(EJsonToken Token)
	{
		return Token == EJsonToken::Number || Token == EJsonToken::Boolean || Token == EJsonToken::Null;
	}

	void WriteLineBreak()
	{
		PrintPolicy::WriteLineBreak(Stream, IndentLevel);
	}

	// Puts down what comes before an entry: its separator, its place on the line
	// and, in an object, its identifier. False (and the writer misused) when the
	// entry does not fit where the writer stands.
	bool BeginEntry(const FString* Identifier, EJsonToken Token)
	{
		const bool bAtRoot = Scopes.IsEmpty();
		const bool bInObject = !bAtRoot && Scopes.Last() == EJson::Object;
		const bool bFits = bAtRoot ? (!Identifier && PreviousToken == EJsonToken::None) : (bInObject == (Identifier != nullptr));
		if (bMisused || !bFits)
		{
			bMisused = true;
			return false;
		}
		if (bAtRoot)
		{
			return true;
		}
		if (PreviousToken != EJsonToken::CurlyOpen && PreviousToken != EJsonToken::SquareOpen)
		{
			PrintPolicy::WriteChar(Stream, CharType(','));
		}
		if (Identifier)
		{
			WriteLineBreak();
			Stream.AppendQuoted(**Identifier, Identifier->Len());
			PrintPolicy::WriteChar(Stream, CharType(':'));
			if (Token == EJsonToken::CurlyOpen)
			{
				WriteLineBreak();
			}
			else
			{
				PrintPolicy::WriteSpace(Stream);
			}
		}
		else if (IsScalar(Token) && (PreviousToken == EJsonToken::SquareOpen || IsScalar(PreviousToken)))
		{
			PrintPolicy::WriteSpace(Stream);
		}
		else
		{
			WriteLineBreak();
		}
		return true;
	}

	void OpenScope(const FString* Identifier, EJson Kind)
	{
		const bool bObject = Kind == EJson::Object;
		if (BeginEntry(Identifier, bObject ? EJsonToken::CurlyOpen : EJsonToken::SquareOpen))
		{
			PrintPolicy::WriteChar(Stream, CharType(bObject ? '{' : '['));
			Scopes.Add(Kind);
			++IndentLevel;
			PreviousToken = bObject ? EJsonToken::CurlyOpen : EJsonToken::SquareOpen;
		}
	}

	void CloseScope(EJson Kind)
	{
		if (bMisused || Scopes.IsEmpty() || Scopes.Last() != Kind)
		{
			bMisused = true;
			return;
		}
		Scopes.Pop();
		--IndentLevel;
		if (Kind == EJson::Object)
		{
			WriteLineBreak();
			PrintPolicy::WriteChar(Stream, CharType('}'));
			PreviousToken = EJsonToken::CurlyClose;
			return;
		}
		if (IsScalar(PreviousToken))
		{
			PrintPolicy::WriteSpace(Stream);
		}
		else if (PreviousToken != EJsonToken::SquareOpen)
		{
			WriteLineBreak();
		}
		PrintPolicy::WriteChar(Stream, CharType(']'));
		PreviousToken = EJsonToken::SquareClose;
	}

	template <class ValueType>
	void WriteScalar(const FString* Identifier, const ValueType& Value)
	{
		constexpr EJsonToken Token = TokenOf<ValueType>();
		if (BeginEntry(Identifier, Token))
		{
			WriteText(Value);
			PreviousToken = Token;
		}
	}

	template <class ValueType>
	static constexpr EJsonToken TokenOf()
	{
		if constexpr (std::is_same_v<ValueType, bool>)
		{
			return EJsonToken::Boolean;
		}
		else if constexpr (std::is_same_v<ValueType, std::nullptr_t>)
		{
			return EJsonToken::Null;
		}
		else if constexpr (std::is_arithmetic_v<ValueType> || std::is_same_v<ValueType, FJsonExactInteger>)
		{
			return EJsonToken::Number;
		}
		else
		{
			return EJsonToken::String;
		}
	}

	void WriteText(const FString& Value) { Stream.AppendQuoted(*Value, Value.Len()); }
	void WriteText(const TCHAR* Value) { Stream.AppendQuoted(Value, FCString::Strlen(Value)); }
	void WriteText(bool Value) { Stream.AppendChars(Value ? TEXT("true") : TEXT("false"), Value ? 4 : 5); }
	void WriteText(std::nullptr_t) { Stream.AppendChars(TEXT("null"), 4); }
	void WriteText(const FJsonExactInteger& Value) { Stream.AppendInteger(Value); }
	template <std::integral IntegerType>
		requires(!std::same_as<IntegerType, bool>)
	void WriteText(IntegerType Value) { Stream.AppendInteger(FJsonExactInteger(Value)); }
	void WriteText(double Value) { PrintPolicy::WriteDouble(Stream, Value); }

	FJsonOutputStream Stream;
	FString* Target;
	TArray<EJson> Scopes;
	EJsonToken PreviousToken = EJsonToken::None;
	int32 IndentLevel;
	bool bMisused = false;

	friend class TJsonWriterFactory<CharType, PrintPolicy>;
};

template <class CharType = TCHAR, class PrintPolicy = TPrettyJsonPrintPolicy<CharType>>
class TJsonWriterFactory
{
public:
	static TSharedRef<TJsonWriter<CharType, PrintPolicy>> Create(FString* const Stream, int32 InitialIndentLevel = 0)
	{
		return TJsonWriter<CharType, PrintPolicy>::Create(Stream, InitialIndentLevel);
	}
};
