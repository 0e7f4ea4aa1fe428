/*
 * Checks the USortPluginBPLibrary nodes that change, cut, fill or convert arrays, and the one that
 * splits strings. Some cases call the static function directly. Others go through FNodeCall, which
 * finds the node by name, takes its parameters by name and reads the result back after Run, so
 * they also pin the parameter names and types that reflection sees. The cases share no fixture;
 * only the C random generator carries over between them, and the one test that needs known draws
 * seeds it itself.
 */
#include "SortPluginTestTypes.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>

using SortPluginTest::FNodeCall;
using SortPluginTest::SpawnActorAt;

TEST(EditingNodesTest, ClampCopyAndRefForms)
{
	// The three values sit below, inside and above the range 3 to 7, so each branch of the clamp
	// is taken once.
	const TArray<int32> Input{1, 5, 9};
	EXPECT_EQ(FNodeCall(TEXT("ClampInteger")).With(TEXT("Array"), Input).With(TEXT("Min"), 3).With(TEXT("Max"), 7).Run().Result<TArray<int32>>(),
		(TArray<int32>{3, 5, 7}));
	// Equal bounds switch the clamp off: the array comes back as it was, not as three fives.
	EXPECT_EQ(USortPluginBPLibrary::ClampInteger(Input, 5, 5), Input);

	// NaN compares false with everything, so the outcome depends on how the clamp orders its
	// tests; the expected answer is the lower bound.
	TArray<float> Floats{NAN, 0.25f, 3.0f};
	USortPluginBPLibrary::ClampFloatRef(Floats, 0.0f, 1.0f);
	EXPECT_EQ(Floats, (TArray<float>{0.0f, 0.25f, 1.0f}));
}

TEST(EditingNodesTest, ClampVectorSizeScalesToTheNearerBound)
{
	// Chosen for whole lengths: 5 in the XY plane (3, 4) and 13 in full (3, 4, 12).
	const TArray<FVector> Input{FVector(3.0f, 4.0f, 12.0f)};
	// The flat length 5 exceeds 2, so X and Y are scaled by 2/5 to 1.2 and 1.6, while Z takes no
	// part and stays exactly 12.
	const TArray<FVector> Flat = USortPluginBPLibrary::ClampVectorSize(Input, 1.0f, 2.0f, true);
	ASSERT_EQ(Flat.Num(), 1);
	EXPECT_FLOAT_EQ(Flat[0].X, 1.2f);
	EXPECT_FLOAT_EQ(Flat[0].Y, 1.6f);
	EXPECT_EQ(Flat[0].Z, 12.0f);

	// Now Z counts too: length 13 is brought to 2 by a factor of 2/13 on every component.
	const TArray<FVector> Full = USortPluginBPLibrary::ClampVectorSize(Input, 1.0f, 2.0f, false);
	ASSERT_EQ(Full.Num(), 1);
	EXPECT_FLOAT_EQ(Full[0].Size(), 2.0f);
	EXPECT_FLOAT_EQ(Full[0].X, 6.0f / 13.0f);
	EXPECT_FLOAT_EQ(Full[0].Z, 24.0f / 13.0f);

	// One vector for each outcome: zero has no direction and stays, 0.5 is stretched to the
	// minimum 1, 1.5 is already in range, and 7 is shortened to 2.
	TArray<FVector> InPlace{FVector::ZeroVector, FVector(0.5f, 0.0f, 0.0f), FVector(0.0f, 0.0f, 1.5f), FVector(0.0f, 0.0f, 7.0f)};
	USortPluginBPLibrary::ClampVectorSizeRef(InPlace, 1.0f, 2.0f, false);
	EXPECT_EQ(InPlace, (TArray<FVector>{FVector::ZeroVector, FVector(1.0f, 0.0f, 0.0f), FVector(0.0f, 0.0f, 1.5f), FVector(0.0f, 0.0f, 2.0f)}));

	// A 2-D clamp of a vector standing straight up has no direction to scale along.
	EXPECT_EQ(USortPluginBPLibrary::ClampVectorSize({FVector(0.0f, 0.0f, 5.0f)}, 1.0f, 2.0f, true), (TArray<FVector>{FVector(0.0f, 0.0f, 5.0f)}));
	// Equal or reversed bounds are no usable range, and the input is returned unchanged.
	EXPECT_EQ(USortPluginBPLibrary::ClampVectorSize(Input, 2.0f, 2.0f, false), Input);
	EXPECT_EQ(USortPluginBPLibrary::ClampVectorSize(Input, 3.0f, 1.0f, false), Input);
}

TEST(EditingNodesTest, ExtractAndReverseEveryType)
{
	// Both indices are inclusive, so 1 to 2 takes two elements.
	EXPECT_EQ(USortPluginBPLibrary::ExtractInteger({10, 11, 12, 13}, 1, 2), (TArray<int32>{11, 12}));
	// The end must lie past the start: 2 to 2 gives nothing, not the single element 12.
	EXPECT_TRUE(USortPluginBPLibrary::ExtractInteger({10, 11, 12, 13}, 2, 2).IsEmpty());
	// Four elements end at index 3. An index outside the array empties the result; the range is
	// not trimmed to fit.
	EXPECT_TRUE(USortPluginBPLibrary::ExtractInteger({10, 11, 12, 13}, 1, 4).IsEmpty());
	EXPECT_TRUE(USortPluginBPLibrary::ExtractInteger({10, 11, 12, 13}, -1, 2).IsEmpty());

	AActor* Actor = SpawnActorAt(FVector::ZeroVector);
	// Null entries are ordinary elements here and keep their places.
	EXPECT_EQ(USortPluginBPLibrary::ExtractActor({nullptr, Actor, nullptr}, 0, 1), (TArray<AActor*>{nullptr, Actor}));
	EXPECT_EQ(USortPluginBPLibrary::ReverseObject({Actor, nullptr}), (TArray<UObject*>{nullptr, Actor}));
	EXPECT_EQ(USortPluginBPLibrary::ReverseVector({FVector(1.0f), FVector(2.0f)}), (TArray<FVector>{FVector(2.0f), FVector(1.0f)}));
	EXPECT_TRUE(FNodeCall(TEXT("ReverseString")).With(TEXT("Array"), TArray<FString>{}).Run().Result<TArray<FString>>().IsEmpty());
}

TEST(EditingNodesTest, RandomVectorDrawsZThenYThenX)
{
	// The three draws are taken first as a reference, then the same seed replays them inside the
	// node.
	srand(628);
	const float First = FMath::FRand();
	const float Second = FMath::FRand();
	const float Third = FMath::FRand();

	srand(628);
	// The components have different ranges, so a draw that lands in the wrong one changes the
	// expected values.
	const TArray<FVector> Vectors = FNodeCall(TEXT("RandomVector"))
		.With(TEXT("Size"), 1)
		.With(TEXT("MinValue"), FVector(0.0f, 10.0f, 5.0f))
		.With(TEXT("MaxValue"), FVector(1.0f, 20.0f, 6.0f))
		.Run()
		.Result<TArray<FVector>>();
	ASSERT_EQ(Vectors.Num(), 1);
	// Compared exactly, so the node has to compute draw * (max - min) + min in this form; for Y
	// that is Second * 10 + 10.
	EXPECT_EQ(Vectors[0].Z, First * 1.0f + 5.0f);
	EXPECT_EQ(Vectors[0].Y, Second * 10.0f + 10.0f);
	EXPECT_EQ(Vectors[0].X, Third * 1.0f + 0.0f);

	// Equal bounds give a constant component, and still take their draw.
	for (const FVector& Vector : USortPluginBPLibrary::RandomVector(20, FVector(0.0f, 0.0f, 4.0f), FVector(1.0f, 1.0f, 4.0f)))
	{
		ASSERT_EQ(Vector.Z, 4.0f);
	}

	// One reversed component, here Y with 0 above -1, empties the whole result.
	EXPECT_TRUE(USortPluginBPLibrary::RandomVector(3, FVector(0.0f), FVector(1.0f, -1.0f, 1.0f)).IsEmpty());
	EXPECT_TRUE(USortPluginBPLibrary::RandomVector(0, FVector(0.0f), FVector(1.0f)).IsEmpty());
	// The distance between these bounds is twice FLT_MAX, which overflows a float to infinity, so
	// a plain max - min would not give finite values.
	for (const FVector& Vector : USortPluginBPLibrary::RandomVector(200, FVector(-FLT_MAX), FVector(FLT_MAX)))
	{
		ASSERT_TRUE(std::isfinite(Vector.X) && std::isfinite(Vector.Y) && std::isfinite(Vector.Z));
	}
}

TEST(EditingNodesTest, RandomNumbersThroughReflection)
{
	// Unlike RandomVector, which accepts equal bounds in a component, RandomFloat returns an empty
	// array for them.
	EXPECT_TRUE(FNodeCall(TEXT("RandomFloat")).With(TEXT("Size"), 5).With(TEXT("MinValue"), 2.0f).With(TEXT("MaxValue"), 2.0f).Run().Result<TArray<float>>().IsEmpty());
	const TArray<int32> Bits = FNodeCall(TEXT("RandomInteger")).With(TEXT("Size"), 100).With(TEXT("MinValue"), 0).With(TEXT("MaxValue"), 1).Run().Result<TArray<int32>>();
	ASSERT_EQ(Bits.Num(), 100);
	for (const int32 Bit : Bits)
	{
		// Both bounds are allowed results, but the test does not insist that both turn up.
		ASSERT_TRUE(Bit == 0 || Bit == 1);
	}
}

TEST(EditingNodesTest, SplitStringThroughReflection)
{
	// SearchCase is wrapped in TEnumAsByte because FNodeCall matches a value to its parameter by
	// size.
	const auto Split = [](const TCHAR* String, const TCHAR* Separator, ESearchCase::Type SearchCase, bool bRemoveEmpty)
	{
		return FNodeCall(TEXT("SplitString"))
			.With(TEXT("String"), FString(String))
			.With(TEXT("Separator"), FString(Separator))
			.With(TEXT("SearchCase"), TEnumAsByte<ESearchCase::Type>(SearchCase))
			.With(TEXT("RemoveEmptyString"), bRemoveEmpty)
			.Run()
			.Result<TArray<FString>>();
	};
	EXPECT_EQ(Split(TEXT("a,,b,"), TEXT(","), ESearchCase::CaseSensitive, false), (TArray<FString>{TEXT("a"), TEXT(""), TEXT("b"), TEXT("")}));
	// With removal on, the gap between the two commas and the one after the last comma disappear,
	// which leaves two pieces.
	EXPECT_EQ(Split(TEXT("a,,b,"), TEXT(","), ESearchCase::CaseSensitive, true), (TArray<FString>{TEXT("a"), TEXT("b")}));
	// Ignoring case, the lower-case x separates as well; the case-sensitive call below cuts only
	// at the capital.
	EXPECT_EQ(Split(TEXT("aXbxc"), TEXT("X"), ESearchCase::IgnoreCase, false), (TArray<FString>{TEXT("a"), TEXT("b"), TEXT("c")}));
	EXPECT_EQ(Split(TEXT("aXbxc"), TEXT("X"), ESearchCase::CaseSensitive, false), (TArray<FString>{TEXT("a"), TEXT("bxc")}));
	EXPECT_EQ(Split(TEXT("abc"), TEXT(""), ESearchCase::IgnoreCase, false), (TArray<FString>{TEXT("abc")}));
	EXPECT_TRUE(Split(TEXT(""), TEXT(""), ESearchCase::IgnoreCase, true).IsEmpty());
}

TEST(EditingNodesTest, SetsHoldEachValueOnceInOrderOfFirstAppearance)
{
	// String elements match without regard to case, so "B" meets "b". It takes over the first slot
	// and replaces the spelling there, giving "B", "a".
	const TSet<FString> Strings = FNodeCall(TEXT("ToStringSet")).With(TEXT("Array"), TArray<FString>{TEXT("b"), TEXT("a"), TEXT("B")}).Run().Result<TSet<FString>>();
	TArray<FString> Spelled = Strings.Array();
	ASSERT_EQ(Spelled.Num(), 2);
	EXPECT_TRUE(Spelled[0].Equals(TEXT("B"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Spelled[1].Equals(TEXT("a"), ESearchCase::CaseSensitive));

	AActor* Actor = SpawnActorAt(FVector::ZeroVector);
	AActor* Other = SpawnActorAt(FVector::ZeroVector);
	// Null counts as a value like the others and is held once, at its first position.
	EXPECT_EQ(USortPluginBPLibrary::ToActorSet({Actor, nullptr, Other, Actor, nullptr}).Array(), (TArray<AActor*>{Actor, nullptr, Other}));
	EXPECT_EQ(USortPluginBPLibrary::ToObjectSet({Other, Other}).Num(), 1);
	EXPECT_EQ(USortPluginBPLibrary::ToIntegerSet({3, 1, 3, 2}).Array(), (TArray<int32>{3, 1, 2}));
	// Names ignore case, so Key and KEY are one entry; Key_1 differs by its number.
	EXPECT_EQ(USortPluginBPLibrary::ToNameSet({FName(TEXT("Key")), FName(TEXT("KEY")), FName(TEXT("Key_1"))}).Num(), 2);
	// Zero and negative zero compare equal and collapse into one entry.
	EXPECT_EQ(USortPluginBPLibrary::ToVectorSet({FVector(0.0f), FVector(-0.0f), FVector(1.0f)}).Num(), 2);
	EXPECT_EQ(USortPluginBPLibrary::ToFloatSet({1.5f, 1.5f, 2.5f}).Array(), (TArray<float>{1.5f, 2.5f}));
	EXPECT_EQ(USortPluginBPLibrary::ToFloatSet({}).Num(), 0);
}
