/*
 * Copies the reflected record into standard C++ types and converts that copy to and from JSON
 * text. The overloads of ToPlain, Write and Read each handle one kind of value, and the
 * member-list macros expand to one call per member, so keys and their order follow the lists.
 * Writing streams straight into a buffer. Reading parses the whole text into a DOM first, then
 * looks up each member by its key.
 */
#include "PlainRecord.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstring>

namespace
{
	// Conversion from the reflected record's values.
	template <typename T>
	T ToPlain(const T& Value)
	{
		return Value;
	}
	// An FString matches this and the template above equally well, and C++ then prefers the
	// non-template; FBenchInner is picked the same way.
	std::string ToPlain(const FString& Value) { return Value.ToUtf8(); }
	FPlainInner ToPlain(const FBenchInner& Value)
	{
		FPlainInner Plain;
#define BENCH_COPY(Type, Name) Plain.Name = ToPlain(Value.Name);
		BENCH_INNER_MEMBERS(BENCH_COPY)
#undef BENCH_COPY
		return Plain;
	}
	template <typename T>
	auto ToPlain(const TArray<T>& Values)
	{
		// The element type is mapped too, so TArray<FString> becomes a vector of std::string.
		std::vector<typename TPlainOf<T>::Type> Plain;
		Plain.reserve(size_t(Values.Num()));
		for (const T& Value : Values)
		{
			Plain.push_back(ToPlain(Value));
		}
		return Plain;
	}

	// Writing, one overload per member kind.
	template <typename Writer> void Write(Writer& Out, int32 Value) { Out.Int(Value); }
	template <typename Writer> void Write(Writer& Out, int64 Value) { Out.Int64(Value); }
	// Widening is exact but shows the float's rounding: 0.1f is written as 0.10000000149011612.
	template <typename Writer> void Write(Writer& Out, float Value) { Out.Double(double(Value)); }
	template <typename Writer> void Write(Writer& Out, double Value) { Out.Double(Value); }
	template <typename Writer> void Write(Writer& Out, bool bValue) { Out.Bool(bValue); }
	template <typename Writer> void Write(Writer& Out, const std::string& Value) { Out.String(Value.data(), rapidjson::SizeType(Value.size())); }
	// The value is used as an index, so it must be a declared enumerator and BenchKindNames must
	// keep the enum's order.
	template <typename Writer> void Write(Writer& Out, EBenchKind Value) { Out.String(BenchKindNames[size_t(Value)]); }
	template <typename Writer>
	void Write(Writer& Out, const FPlainInner& Value)
	{
		Out.StartObject();
#define BENCH_WRITE(Type, Name) Out.Key(#Name); Write(Out, Value.Name);
		BENCH_INNER_MEMBERS(BENCH_WRITE)
		Out.EndObject();
	}
	template <typename Writer, typename T>
	void Write(Writer& Out, const std::vector<T>& Values)
	{
		Out.StartArray();
		for (const T& Value : Values)
		{
			Write(Out, Value);
		}
		Out.EndArray();
	}
	// The writer is a template parameter because PrettyWriter hides the methods of Writer and does
	// not override them; through a Writer reference the text would lose its indentation.
	template <typename Writer>
	void WriteRecord(Writer& Out, const FPlainRecord& Value)
	{
		Out.StartObject();
		BENCH_RECORD_MEMBERS(BENCH_WRITE)
#undef BENCH_WRITE
		Out.EndObject();
	}

	// Reading, one overload per member kind; false for a value of the wrong type.
	bool Read(const rapidjson::Value& In, int32& Out) { return In.IsInt() && (Out = In.GetInt(), true); }
	// The comma expression yields true after the assignment, so a value of 0 still counts as read.
	// On a type mismatch Out stays untouched.
	bool Read(const rapidjson::Value& In, int64& Out) { return In.IsInt64() && (Out = In.GetInt64(), true); }
	// IsNumber also accepts integers, so the text 5 reads as 5.0.
	bool Read(const rapidjson::Value& In, float& Out) { return In.IsNumber() && (Out = float(In.GetDouble()), true); }
	bool Read(const rapidjson::Value& In, double& Out) { return In.IsNumber() && (Out = In.GetDouble(), true); }
	bool Read(const rapidjson::Value& In, bool& bOut) { return In.IsBool() && (bOut = In.GetBool(), true); }
	bool Read(const rapidjson::Value& In, std::string& Out)
	{
		return In.IsString() && (Out.assign(In.GetString(), In.GetStringLength()), true);
	}
	bool Read(const rapidjson::Value& In, EBenchKind& Out)
	{
		if (!In.IsString())
		{
			return false;
		}
		for (size_t Index = 0; Index < std::size(BenchKindNames); ++Index)
		{
			// The match is exact and case-sensitive: "Potion" stops at index 2, while "potion"
			// matches nothing and fails the read.
			if (std::strcmp(In.GetString(), BenchKindNames[Index]) == 0)
			{
				Out = EBenchKind(Index);
				return true;
			}
		}
		return false;
	}
	bool Read(const rapidjson::Value& In, FPlainInner& Out); // arrays and fields hold nested structs
	template <typename T>
	bool Read(const rapidjson::Value& In, std::vector<T>& Out)
	{
		if (!In.IsArray())
		{
			return false;
		}
		// Elements already present are kept and overwritten in place, so a nested struct with a
		// missing key retains its old value. A failure part-way leaves the new size and the
		// elements read so far.
		Out.resize(In.Size());
		for (rapidjson::SizeType Index = 0; Index < In.Size(); ++Index)
		{
			if (!Read(In[Index], Out[Index]))
			{
				return false;
			}
		}
		return true;
	}
	// A member without a field keeps its value, as with the reflected converters.
	template <typename T>
	bool ReadField(const rapidjson::Value& Object, const char* Key, T& Out)
	{
		const auto Field = Object.FindMember(Key);
		// The end test must come first, since the end iterator has no value to read. A key that is
		// present with null is not treated as missing: Read rejects it.
		return Field == Object.MemberEnd() || Read(Field->value, Out);
	}
// The &= operator does not short-circuit, so members after a failed one are still read, and one
// failure keeps the result false.
#define BENCH_READ(Type, Name) bRead &= ReadField(In, #Name, Out.Name);
	bool Read(const rapidjson::Value& In, FPlainInner& Out)
	{
		bool bRead = In.IsObject();
		if (bRead)
		{
			BENCH_INNER_MEMBERS(BENCH_READ)
		}
		return bRead;
	}
	bool ReadRecord(const rapidjson::Value& In, FPlainRecord& Out)
	{
		// FindMember requires an object, so this check has to pass before any field is looked up.
		bool bRead = In.IsObject();
		if (bRead)
		{
			BENCH_RECORD_MEMBERS(BENCH_READ)
		}
		return bRead;
	}
#undef BENCH_READ
}

FPlainRecord ToPlainRecord(const FBenchRecord& Record)
{
	FPlainRecord Plain;
#define BENCH_COPY(Type, Name) Plain.Name = ToPlain(Record.Name);
	BENCH_RECORD_MEMBERS(BENCH_COPY)
#undef BENCH_COPY
	return Plain;
}

std::string PlainRecordToJson(const FPlainRecord& Record, bool bPrettyPrint)
{
	rapidjson::StringBuffer Buffer;
	if (bPrettyPrint)
	{
		rapidjson::PrettyWriter<rapidjson::StringBuffer> Writer(Buffer);
		// One tab per level replaces PrettyWriter's default of four spaces.
		Writer.SetIndent('\t', 1);
		WriteRecord(Writer, Record);
	}
	else
	{
		rapidjson::Writer<rapidjson::StringBuffer> Writer(Buffer);
		WriteRecord(Writer, Record);
	}
	return std::string(Buffer.GetString(), Buffer.GetSize());
}

bool JsonToPlainRecord(const std::string& Json, FPlainRecord& Record)
{
	// Full precision: the reflected converters read every double back exactly.
	rapidjson::Document Document;
	// The walk runs only after a successful parse. If a member then fails, Record keeps whatever
	// was already read into it.
	return !Document.Parse<rapidjson::kParseFullPrecisionFlag>(Json.data(), Json.size()).HasParseError() && ReadRecord(Document, Record);
}
