/*
 * Lets tests convert native structs without a script frame, taking the struct type from
 * TBaseStructure, so T must be a reflected struct.
 */
#pragma once

#include "Json.h"
#include "ZkBPJsonBPLib.h"

#include <gtest/gtest.h>

#include <string>

namespace ZkBPJsonTest
{
	// StructToJson as C++ calls it.
	template <typename T>
	FString StructToJson(const T& Value, bool bPrettyPrint)
	{
		// Starts empty, so a failed conversion comes back as an empty string.
		FString Json;
		UZkBPJsonBPLib::Generic_StructToJson(&Value, TBaseStructure<T>::Get(), Json, bPrettyPrint);
		return Json;
	}

	template <typename T>
	void JsonToStruct(const FString& Json, T& Value)
	{
		// Failure is not returned; callers check the members of Value.
		UZkBPJsonBPLib::Generic_JsonToStruct(&Value, TBaseStructure<T>::Get(), Json);
	}

	inline std::string Utf8(const FString& Text) { return Text.ToUtf8(); }
}

// FString compares ignoring case; JSON text must match exactly.
#define EXPECT_JSON_TEXT(Actual, Expected) \
	EXPECT_EQ(ZkBPJsonTest::Utf8(Actual), ZkBPJsonTest::Utf8(FString(Expected)))
