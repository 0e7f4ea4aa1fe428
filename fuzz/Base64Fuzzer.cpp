// The two Base64 decoders: the engine's FBase64 (standard alphabet, "=" padding)
// on any UTF-16 text, and the token layer's unpadded base64url on any bytes. Each
// decodes what its encoder writes back to the bytes it was given, and the two
// agree on every text that is written the same way in both alphabets.
#include "FuzzTarget.h"

#include "Jwt/Base64Url.h"
#include "Misc/Base64.h"

namespace
{
	enum class EForm : uint8
	{
		EngineDecode,
		EngineEncode,
		EngineEncodeText,
		UrlDecode,
		UrlEncode,
		Count
	};

	std::string AsString(const TArray<uint8>& Bytes)
	{
		return std::string(reinterpret_cast<const char*>(Bytes.GetData()), size_t(Bytes.Num()));
	}

	TArray<uint8> AsBytes(std::string_view Bytes)
	{
		return TArray<uint8>(reinterpret_cast<const uint8*>(Bytes.data()), int32(Bytes.size()));
	}

	// Bytes through FBase64 and back.
	void CheckEngineRoundTrip(const TArray<uint8>& Bytes)
	{
		const FString Encoded = FBase64::Encode(Bytes);
		FUZZ_CHECK(uint32(Encoded.Len()) == FBase64::GetEncodedDataSize(uint32(Bytes.Num())));
		TArray<uint8> Decoded;
		FUZZ_CHECK(FBase64::Decode(Encoded, Decoded));
		FUZZ_CHECK(AsString(Decoded) == AsString(Bytes));
	}

	void DecodeWithEngine(const FString& Text)
	{
		TArray<uint8> Bytes;
		const bool bDecoded = FBase64::Decode(Text, Bytes);
		// Sized before decoding starts, whether or not decoding succeeds.
		FUZZ_CHECK(Bytes.Num() == FBase64::GetDecodedDataSize(Text));

		const FString Untouched(TEXT("untouched"));
		FString AsText = Untouched;
		FUZZ_CHECK(FBase64::Decode(Text, AsText) == bDecoded);
		if (!bDecoded)
		{
			FUZZ_CHECK(AsText.Equals(Untouched, ESearchCase::CaseSensitive));
			return;
		}
		CheckEngineRoundTrip(Bytes);
		const std::string Decoded = AsString(Bytes);
		FUZZ_CHECK(AsText.Len() == int32(Decoded.find('\0') == std::string::npos ? Decoded.size() : Decoded.find('\0')));
	}

	// FBase64's 8-bit form of a text: up to its first zero character, each character
	// above 0xFF written as "?". Decoded to text, it gives that form back.
	void EncodeTextWithEngine(const FString& Text)
	{
		FString Expected;
		for (const TCHAR Char : Text.View())
		{
			if (Char == 0)
			{
				break;
			}
			Expected.AppendChar(Char > 0xFF ? TCHAR(u'?') : Char);
		}
		FString Decoded;
		FUZZ_CHECK(FBase64::Decode(FBase64::Encode(Text), Decoded));
		FUZZ_CHECK(Decoded.Equals(Expected, ESearchCase::CaseSensitive));
	}

	// base64url text written in the standard alphabet, or nothing when it holds
	// characters that differ in meaning between the two ("+", "/", "=").
	std::optional<FString> InStandardAlphabet(std::string_view UrlText)
	{
		FString Standard;
		for (const char Char : UrlText)
		{
			if (Char == '+' || Char == '/' || Char == '=')
			{
				return std::nullopt;
			}
			Standard.AppendChar(Char == '-' ? TCHAR(u'+') : Char == '_' ? TCHAR(u'/') : TCHAR(uint8(Char)));
		}
		return Standard;
	}

	void DecodeUrl(std::string_view Text)
	{
		const std::optional<std::string> Decoded = Base64Url::Decode(Text);
		if (Decoded)
		{
			FUZZ_CHECK(Base64Url::Decode(Base64Url::Encode(*Decoded)) == Decoded);
		}
		if (const std::optional<FString> Standard = InStandardAlphabet(Text))
		{
			TArray<uint8> EngineDecoded;
			const bool bEngineDecoded = FBase64::Decode(*Standard, EngineDecoded);
			FUZZ_CHECK(bEngineDecoded == Decoded.has_value());
			FUZZ_CHECK(!Decoded || *Decoded == AsString(EngineDecoded));
		}
	}

	void EncodeUrl(std::string_view Bytes)
	{
		const std::string Encoded = Base64Url::Encode(Bytes);
		FUZZ_CHECK(Encoded.find_first_of("+/=") == std::string::npos);
		FUZZ_CHECK(Base64Url::Decode(Encoded) == std::string(Bytes));
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FFuzzInput Input(std::string_view(reinterpret_cast<const char*>(Data), Size));
	const EForm Form = EForm(Input.Byte() % uint8(EForm::Count));
	const std::string_view Rest = Input.Rest();
	switch (Form)
	{
	case EForm::EngineDecode: DecodeWithEngine(FuzzText::FromCodeUnits(Rest)); break;
	case EForm::EngineEncode: CheckEngineRoundTrip(AsBytes(Rest)); break;
	case EForm::EngineEncodeText: EncodeTextWithEngine(FuzzText::FromCodeUnits(Rest)); break;
	case EForm::UrlDecode: DecodeUrl(Rest); break;
	default: EncodeUrl(Rest); break;
	}
	return 0;
}

std::vector<std::string> FuzzSeeds()
{
	std::vector<std::string> Seeds;
	for (const std::string_view Bytes : {std::string_view(""), std::string_view("f"), std::string_view("fo"),
			 std::string_view("foo\0\xff\xfe", 6), std::string_view("\xfb\xff\xbf")})
	{
		const FString Standard = FBase64::Encode(AsBytes(Bytes));
		Seeds.push_back(FFuzzInputWriter().Byte(uint8(EForm::EngineDecode)).Rest(FuzzText::ToCodeUnits(Standard)).Get());
		Seeds.push_back(FFuzzInputWriter().Byte(uint8(EForm::UrlDecode)).Rest(Base64Url::Encode(Bytes)).Get());
		Seeds.push_back(FFuzzInputWriter().Byte(uint8(EForm::EngineEncode)).Rest(Bytes).Get());
	}
	// Padding, a character left over, characters outside the alphabet.
	for (const TCHAR* Text : {TEXT("Zm9v===="), TEXT("Zm9vY"), TEXT("Zm9v\u00e9mFy"), TEXT("Zm 9v")})
	{
		Seeds.push_back(FFuzzInputWriter().Byte(uint8(EForm::EngineDecode)).Rest(FuzzText::ToCodeUnits(Text)).Get());
	}
	Seeds.push_back(FFuzzInputWriter().Byte(uint8(EForm::EngineEncodeText)).Rest(FuzzText::ToCodeUnits(FString(TEXT("caf\u00e9 \u20ac")))).Get());
	Seeds.push_back(FFuzzInputWriter().Byte(uint8(EForm::UrlEncode)).Rest("any bytes \x01\x80").Get());
	return Seeds;
}
