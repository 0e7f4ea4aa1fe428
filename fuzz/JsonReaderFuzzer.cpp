// The engine's JSON reader on any text, UTF-8 or raw UTF-16. It accepts exactly
// what RapidJSON (a strict RFC 8259 reader) accepts, apart from the cases where it
// promises otherwise; what it accepts, the writers write back, and what they write
// reads back to the same text; every accessor of every value read answers without harm.
#include "FuzzTarget.h"

#include "Json.h"
#include "Policies/CondensedJsonPrintPolicy.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cmath>

namespace
{
	template <class PrintPolicy>
	FString Write(const TSharedPtr<FJsonValue>& Value)
	{
		FString Text;
		FUZZ_CHECK(FJsonSerializer::Serialize(Value, FString(), TJsonWriterFactory<TCHAR, PrintPolicy>::Create(&Text)));
		return Text;
	}

	TSharedPtr<FJsonValue> Read(const FString& Text)
	{
		TSharedPtr<FJsonValue> Value;
		const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<TCHAR>::Create(Text);
		const bool bRead = FJsonSerializer::Deserialize(Reader, Value);
		FUZZ_CHECK(bRead == (Value != nullptr));
		FUZZ_CHECK(bRead == Reader->GetErrorMessage().IsEmpty());
		return Value;
	}

	template <typename NumberType>
	void ConvertNumber(const FJsonValue& Value)
	{
		NumberType Number{};
		Value.TryGetNumber(Number);
	}

	// Asks every value of the tree everything; true when a number in it is not finite,
	// which the writers print as text no reader accepts.
	bool VisitAll(const FJsonValue& Value)
	{
		(void)Value.AsString();
		(void)Value.AsBool();
		(void)Value.AsNumber();
		ConvertNumber<int8>(Value);
		ConvertNumber<uint8>(Value);
		ConvertNumber<int32>(Value);
		ConvertNumber<uint32>(Value);
		ConvertNumber<int64>(Value);
		ConvertNumber<uint64>(Value);
		ConvertNumber<float>(Value);
		bool bNotFinite = Value.Type == EJson::Number && !std::isfinite(Value.AsNumber());
		for (const TSharedPtr<FJsonValue>& Element : Value.AsArray())
		{
			FUZZ_CHECK(Element);
			bNotFinite |= VisitAll(*Element);
		}
		if (const TSharedPtr<FJsonObject>& Object = Value.AsObject())
		{
			for (const auto& Field : Object->Values)
			{
				FUZZ_CHECK(Field.Value);
				FUZZ_CHECK(Object->HasField(Field.Key));
				bNotFinite |= VisitAll(*Field.Value);
			}
		}
		return bNotFinite;
	}

	// Counts how deep arrays and objects nest while RapidJSON reads.
	struct FNestingWitness : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, FNestingWitness>
	{
		int32 Depth = 0;
		int32 MaxDepth = 0;

		bool Open()
		{
			MaxDepth = std::max(MaxDepth, ++Depth);
			return true;
		}
		bool Close()
		{
			--Depth;
			return true;
		}
		bool StartObject() { return Open(); }
		bool StartArray() { return Open(); }
		bool EndObject(rapidjson::SizeType) { return Close(); }
		bool EndArray(rapidjson::SizeType) { return Close(); }
	};

	// Whether the reader's verdict is RapidJSON's. The reader promises three
	// differences: numbers beyond a double read as infinity, escaped lone surrogates
	// are kept, and nesting deeper than JsonMaxNestingDepth is refused. RapidJSON
	// reads a zero byte as the end of the text, so texts holding one are left out.
	void CheckVerdictAgainstRapidJson(const FString& Text, bool bAccepted)
	{
		const std::string Utf8 = Text.ToUtf8();
		if (Utf8.find('\0') != std::string::npos)
		{
			return;
		}
		// A plain memory stream: an encoded one would skip a byte order mark, which is no JSON.
		rapidjson::MemoryStream Bytes(Utf8.data(), Utf8.size());
		rapidjson::Reader Reader;
		FNestingWitness Witness;
		const rapidjson::ParseResult Result = Reader.Parse<rapidjson::kParseNoFlags>(Bytes, Witness);
		if (Result.Code() == rapidjson::kParseErrorNumberTooBig || Result.Code() == rapidjson::kParseErrorStringUnicodeSurrogateInvalid)
		{
			return;
		}
		FUZZ_CHECK(bAccepted == (!Result.IsError() && Witness.MaxDepth <= JsonMaxNestingDepth));
	}

	// The typed overloads agree with the general one about the root's kind.
	void CheckTypedReads(const FString& Text, const TSharedPtr<FJsonValue>& Root)
	{
		TSharedPtr<FJsonObject> Object;
		const bool bObject = FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Object);
		FUZZ_CHECK(bObject == (Root && Root->Type == EJson::Object));
		TArray<TSharedPtr<FJsonValue>> Array;
		const bool bArray = FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Array);
		FUZZ_CHECK(bArray == (Root && Root->Type == EJson::Array));
		FUZZ_CHECK(!bArray || Array.Num() == Root->AsArray().Num());
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const FString Text = FuzzText::FromTaggedBytes(std::string_view(reinterpret_cast<const char*>(Data), Size));
	const TSharedPtr<FJsonValue> Root = Read(Text);
	CheckVerdictAgainstRapidJson(Text, Root != nullptr);
	CheckTypedReads(Text, Root);
	if (!Root)
	{
		return 0;
	}
	const bool bNotFinite = VisitAll(*Root);

	const FString Condensed = Write<TCondensedJsonPrintPolicy<TCHAR>>(Root);
	const FString Pretty = Write<TPrettyJsonPrintPolicy<TCHAR>>(Root);
	const TSharedPtr<FJsonValue> FromCondensed = Read(Condensed);
	const TSharedPtr<FJsonValue> FromPretty = Read(Pretty);
	if (bNotFinite)
	{
		return 0;
	}
	FUZZ_CHECK(FromCondensed && FromPretty);
	FUZZ_CHECK(Write<TCondensedJsonPrintPolicy<TCHAR>>(FromCondensed).Equals(Condensed, ESearchCase::CaseSensitive));
	FUZZ_CHECK(Write<TCondensedJsonPrintPolicy<TCHAR>>(FromPretty).Equals(Condensed, ESearchCase::CaseSensitive));
	return 0;
}

std::vector<std::string> FuzzSeeds()
{
	using namespace std::string_view_literals;
	// A document with every kind of value, written by the engine's own writers.
	TSharedRef<FJsonObject> Inner = MakeShared<FJsonObject>();
	Inner->SetStringField(TEXT("escapes"), FString(u"quote \" backslash \\ tab \t line\n\x1F\xD83D\xDE00 lone \xDC00"sv));
	Inner->SetNumberField(TEXT("fraction"), -0.125e-3);
	Inner->SetField(TEXT("big"), MakeShared<FJsonValueNumber>(FJsonExactInteger(uint64(18446744073709551615ull))));
	Inner->SetField(TEXT("negative"), MakeShared<FJsonValueNumber>(FJsonExactInteger(int64(-9223372036854775807ll - 1))));
	TArray<TSharedPtr<FJsonValue>> Elements;
	Elements.Add(MakeShared<FJsonValueNumber>(1.0));
	Elements.Add(MakeShared<FJsonValueBoolean>(true));
	Elements.Add(MakeShared<FJsonValueNull>());
	Elements.Add(MakeShared<FJsonValueString>(FString(TEXT("x"))));
	Elements.Add(MakeShared<FJsonValueObject>(Inner));
	Elements.Add(MakeShared<FJsonValueArray>(TArray<TSharedPtr<FJsonValue>>()));
	TSharedRef<FJsonObject> Root = MakeShared<FJsonObject>();
	Root->SetField(TEXT("elements"), MakeShared<FJsonValueArray>(Elements));
	Root->SetBoolField(TEXT("flag"), false);
	const TSharedPtr<FJsonValue> Document = MakeShared<FJsonValueObject>(Root);

	std::vector<std::string> Seeds;
	const FString Condensed = Write<TCondensedJsonPrintPolicy<TCHAR>>(Document);
	Seeds.push_back(FuzzText::TagAsUtf8(Condensed.ToUtf8()));
	Seeds.push_back(FuzzText::TagAsCodeUnits(Write<TPrettyJsonPrintPolicy<TCHAR>>(Document)));
	// Texts at the edges of the grammar, accepted and refused.
	for (const char* Text : {"[1e400, -1e-400, -0, 0.5E+2, 123456789012345678901234567890]",
			 "{\"a\":1,\"A\":2,\"a\":3}", "\"\\ud83d\\ude00 \\ud800 \\u0000\"", "[[[[[[[[[[]]]]]]]]]]",
			 " \t\r\n{ } ", "[01]", "[1.]", "{\"a\" 1}", "[1,]", "tru", "\"\\x\"", "\xEF\xBB\xBF{}"})
	{
		Seeds.push_back(FuzzText::TagAsUtf8(Text));
	}
	return Seeds;
}
