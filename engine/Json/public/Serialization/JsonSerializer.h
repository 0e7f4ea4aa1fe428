#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonWriter.h"

// Turns JSON text into values and values into text.
//
// Deserialize reads the reader's whole text; each overload succeeds only for a
// root of its kind and leaves its output untouched on failure.
// Serialize writes a tree through a writer and, unless told otherwise, closes it,
// which puts the text into the writer's string. It fails, leaving the string as
// it was, when the tree nests deeper than JsonMaxNestingDepth (a tree that contains
// itself does). A null pointer where a value belongs is written as null.
class FJsonSerializer
{
public:
	static bool Deserialize(const TSharedRef<TJsonReader<>>& Reader, TSharedPtr<FJsonObject>& OutObject);
	static bool Deserialize(const TSharedRef<TJsonReader<>>& Reader, TArray<TSharedPtr<FJsonValue>>& OutArray);
	static bool Deserialize(const TSharedRef<TJsonReader<>>& Reader, TSharedPtr<FJsonValue>& OutValue);

	template <class CharType, class PrintPolicy>
	static bool Serialize(const TSharedRef<FJsonObject>& Object, const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bCloseWriter = true)
	{
		return Object.get() && WriteObject(*Writer, nullptr, *Object, 1) && (!bCloseWriter || Writer->Close());
	}

	template <class CharType, class PrintPolicy>
	static bool Serialize(const TArray<TSharedPtr<FJsonValue>>& Array, const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bCloseWriter = true)
	{
		return WriteArray(*Writer, nullptr, Array, 1) && (!bCloseWriter || Writer->Close());
	}

	// An empty identifier writes the value as an array element or the root; any other
	// writes it as a field of the object the writer is in.
	template <class CharType, class PrintPolicy>
	static bool Serialize(const TSharedPtr<FJsonValue>& Value, const FString& Identifier, const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bCloseWriter = true)
	{
		return WriteValue(*Writer, Identifier.IsEmpty() ? nullptr : &Identifier, Value.get(), 0) && (!bCloseWriter || Writer->Close());
	}

private:
	// Depth counts the arrays and objects open around the one being written.
	template <class WriterType>
	static bool WriteObject(WriterType& Writer, const FString* Identifier, const FJsonObject& Object, int32 Depth)
	{
		if (Depth > JsonMaxNestingDepth)
		{
			return false;
		}
		Identifier ? Writer.WriteObjectStart(*Identifier) : Writer.WriteObjectStart();
		for (auto It = Object.Values.begin(), End = Object.Values.end(); It != End;)
		{
			const auto& Field = *It;
			++It;
			if (It != End)
			{
				// The tree's values lie scattered on the heap: asking for the next
				// field's name and value now hides most of the wait for them.
				__builtin_prefetch(It->Value.get());
				__builtin_prefetch(*It->Key);
			}
			if (!WriteValue(Writer, &Field.Key, Field.Value.get(), Depth))
			{
				return false;
			}
		}
		Writer.WriteObjectEnd();
		return true;
	}

	template <class WriterType>
	static bool WriteArray(WriterType& Writer, const FString* Identifier, const TArray<TSharedPtr<FJsonValue>>& Array, int32 Depth)
	{
		if (Depth > JsonMaxNestingDepth)
		{
			return false;
		}
		Identifier ? Writer.WriteArrayStart(*Identifier) : Writer.WriteArrayStart();
		for (int32 Index = 0; Index < Array.Num(); ++Index)
		{
			if (Index + 2 < Array.Num())
			{
				__builtin_prefetch(Array[Index + 2].get()); // as for the fields of objects
			}
			if (!WriteValue(Writer, nullptr, Array[Index].get(), Depth))
			{
				return false;
			}
		}
		Writer.WriteArrayEnd();
		return true;
	}

	template <class WriterType, class ScalarType>
	static void WriteScalar(WriterType& Writer, const FString* Identifier, const ScalarType& Scalar)
	{
		Identifier ? Writer.WriteValue(*Identifier, Scalar) : Writer.WriteValue(Scalar);
	}

	template <class WriterType>
	static bool WriteValue(WriterType& Writer, const FString* Identifier, const FJsonValue* Value, int32 Depth)
	{
		switch (Value ? Value->Type : EJson::Null)
		{
		case EJson::None:
		case EJson::Null:
			WriteScalar(Writer, Identifier, nullptr);
			return true;
		case EJson::String:
			if (const FString* String = Value->FindString())
			{
				WriteScalar(Writer, Identifier, *String);
			}
			else
			{
				WriteScalar(Writer, Identifier, Value->AsString());
			}
			return true;
		case EJson::Number:
			if (FJsonExactInteger Exact; Value->TryGetExactInteger(Exact))
			{
				WriteScalar(Writer, Identifier, Exact);
			}
			else
			{
				WriteScalar(Writer, Identifier, Value->AsNumber());
			}
			return true;
		case EJson::Boolean:
			WriteScalar(Writer, Identifier, Value->AsBool());
			return true;
		case EJson::Array:
			return WriteArray(Writer, Identifier, Value->AsArray(), Depth + 1);
		case EJson::Object:
			if (const TSharedPtr<FJsonObject>& Object = Value->AsObject())
			{
				return WriteObject(Writer, Identifier, *Object, Depth + 1);
			}
			WriteScalar(Writer, Identifier, nullptr);
			return true;
		}
		return false;
	}
};
