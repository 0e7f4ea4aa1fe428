/*
 * Covers vector arithmetic, lengths, normalising, equality and hashing, then the reflected vector
 * struct and its text form. Results that floats hold exactly are compared with EXPECT_EQ, while
 * normalised ones mostly go through Equals with a small tolerance. The property tests share a
 * fixture that creates a vector property for each test and deletes it afterwards; they export,
 * import and compare plain local vectors through it.
 */
#include "Math/Vector.h"
#include "UObject/PropertyFactory.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
	std::string Describe(const FVector& Vector)
	{
		// The returned string copies the characters before the temporary conversion buffer is
		// destroyed at the end of the statement.
		return FTCHARToUTF8(*Vector.ToString()).Get();
	}
}

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of FVector
// and not in the unnamed one above. Failure messages then show components instead of raw bytes.
void PrintTo(const FVector& Vector, std::ostream* Stream)
{
	*Stream << Describe(Vector);
}

TEST(VectorTest, SizesAndDistancesInSinglePrecision)
{
	struct FCase
	{
		FVector V;
		float SizeSquared;
		float Size;
		float Size2D;
	};
	// For (3, 4, 12) the squares sum to 9 + 16 + 144 = 169, giving size 13, while Size2D ignores Z
	// and gives 5.
	const FCase Cases[] = {
		{FVector(3.0f, 4.0f, 12.0f), 169.0f, 13.0f, 5.0f},
		{FVector(-3.0f, -4.0f, 0.0f), 25.0f, 5.0f, 5.0f},
		{FVector::ZeroVector, 0.0f, 0.0f, 0.0f},
		{FVector(1.0f), 3.0f, std::sqrt(3.0f), std::sqrt(2.0f)},
		// 0.1f squared and summed in float, not in double.
		{FVector(0.1f, 0.1f, 0.1f), 0.1f * 0.1f + 0.1f * 0.1f + 0.1f * 0.1f, std::sqrt(0.1f * 0.1f + 0.1f * 0.1f + 0.1f * 0.1f), std::sqrt(0.1f * 0.1f + 0.1f * 0.1f)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Describe(Case.V));
		EXPECT_EQ(Case.V.SizeSquared(), Case.SizeSquared);
		EXPECT_EQ(Case.V.Size(), Case.Size);
		EXPECT_EQ(Case.V.Size2D(), Case.Size2D);
	}

	const FVector A(1.0f, 2.0f, 3.0f);
	const FVector B(4.0f, 6.0f, 3.0f);
	EXPECT_EQ(FVector::DistSquared(A, B), 25.0f);
	EXPECT_EQ(FVector::Dist(A, B), 5.0f);
	EXPECT_EQ(FVector::Dist(B, A), 5.0f);
	EXPECT_EQ(FVector::Distance(A, A), 0.0f);
}

TEST(VectorTest, SafeNormalOfShortVectorsIsZero)
{
	struct FCase
	{
		FVector V;
		float Tolerance;
		FVector Expected;
	};
	// The tolerance is compared with the squared length: 1e-3 squared is 1e-6, above 1e-8, so that
	// vector is normalised. The boundary rows use 0.5 because its square, 0.25, is exact in float.
	const FCase Cases[] = {
		{FVector::ZeroVector, SMALL_NUMBER, FVector::ZeroVector},
		// Squared length 1e-10 is below the default tolerance of 1e-8.
		{FVector(1.0e-5f, 0.0f, 0.0f), SMALL_NUMBER, FVector::ZeroVector},
		{FVector(0.0f, 1.0e-3f, 0.0f), SMALL_NUMBER, FVector(0.0f, 1.0f, 0.0f)},
		{FVector(3.0f, 0.0f, -4.0f), SMALL_NUMBER, FVector(0.6f, 0.0f, -0.8f)},
		// A squared length equal to the tolerance is still normalised.
		{FVector(0.5f, 0.0f, 0.0f), 0.25f, FVector(1.0f, 0.0f, 0.0f)},
		{FVector(0.5f, 0.0f, 0.0f), 1.0f, FVector::ZeroVector},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Describe(Case.V));
		EXPECT_TRUE(Case.V.GetSafeNormal(Case.Tolerance).Equals(Case.Expected, 1.0e-6f)) << Describe(Case.V.GetSafeNormal(Case.Tolerance));
	}
	// A vector of length exactly 1 comes back as it is.
	const FVector Unit(0.0f, 0.0f, -1.0f);
	EXPECT_EQ(Unit.GetSafeNormal(), Unit);
	EXPECT_TRUE(FVector(3.0f, 4.0f, 12.0f).GetSafeNormal2D().Equals(FVector(0.6f, 0.8f, 0.0f), 1.0e-6f));
	// Z is left out of the 2D length, so a purely vertical vector counts as having none and yields
	// zero.
	EXPECT_EQ(FVector(0.0f, 0.0f, 5.0f).GetSafeNormal2D(), FVector::ZeroVector);
}

TEST(VectorTest, NormalizeLeavesShortVectorsUnchanged)
{
	FVector Zero = FVector::ZeroVector;
	EXPECT_FALSE(Zero.Normalize());
	EXPECT_EQ(Zero, FVector::ZeroVector);

	FVector Tiny(1.0e-5f, -1.0e-5f, 0.0f);
	// The squared length is about 2e-10. On failure the vector must keep its value, where
	// GetSafeNormal would return zero.
	EXPECT_FALSE(Tiny.Normalize());
	EXPECT_EQ(Tiny, FVector(1.0e-5f, -1.0e-5f, 0.0f));

	// Unlike GetSafeNormal, a squared length equal to the tolerance is too short.
	FVector Boundary(0.5f, 0.0f, 0.0f);
	EXPECT_FALSE(Boundary.Normalize(0.25f));
	EXPECT_EQ(Boundary, FVector(0.5f, 0.0f, 0.0f));

	FVector Long(0.0f, 3.0f, 4.0f);
	EXPECT_TRUE(Long.Normalize());
	EXPECT_TRUE(Long.Equals(FVector(0.0f, 0.6f, 0.8f), 1.0e-6f));
}

TEST(VectorTest, OperatorsAndEquality)
{
	const FVector A(1.0f, 2.0f, 3.0f);
	const FVector B(0.5f, -1.0f, 2.0f);
	EXPECT_EQ(A + B, FVector(1.5f, 1.0f, 5.0f));
	EXPECT_EQ(A - B, FVector(0.5f, 3.0f, 1.0f));
	EXPECT_EQ(A * B, FVector(0.5f, -2.0f, 6.0f));
	EXPECT_EQ(A * 2.0f, FVector(2.0f, 4.0f, 6.0f));
	EXPECT_EQ(2.0f * A, A * 2.0f);
	EXPECT_EQ(-A, FVector(-1.0f, -2.0f, -3.0f));
	// Division multiplies by the reciprocal, whose rounding shows in the last bit.
	EXPECT_EQ(FVector(1.0f, 2.0f, 10.0f) / 3.0f, FVector(1.0f, 2.0f, 10.0f) * (1.0f / 3.0f));

	// The components of A and B, the factor 4 and its reciprocal are all exact in binary, so
	// undoing each step restores A without rounding error.
	FVector C = A;
	C += B;
	C -= B;
	C *= 4.0f;
	C /= 4.0f;
	EXPECT_EQ(C, A);

	// Negative zero equals zero under float comparison.
	EXPECT_EQ(FVector(0.0f, -0.0f, 0.0f), FVector::ZeroVector);
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	// NaN is unequal even to itself, so one such component makes two otherwise identical vectors
	// differ.
	EXPECT_NE(FVector(NaN, 0.0f, 0.0f), FVector(NaN, 0.0f, 0.0f));
	// The one-argument constructor fills all three components, so each differs by half the
	// tolerance. The 0.01 in the next check is beyond it on a single axis, which is enough to
	// fail.
	EXPECT_TRUE(A.Equals(A + FVector(KINDA_SMALL_NUMBER * 0.5f)));
	EXPECT_FALSE(A.Equals(A + FVector(0.0f, 0.0f, 0.01f)));
	EXPECT_EQ(FVector(), FVector::ZeroVector);
	EXPECT_TRUE(FVector(1.0e-5f, 0.0f, 0.0f).IsNearlyZero());
	EXPECT_FALSE(FVector(1.0e-5f, 0.0f, 0.0f).IsZero());
}

TEST(VectorTest, SetsHoldEachValueOnce)
{
	TSet<FVector> Set;
	Set.Add(FVector(0.0f, 1.0f, 2.0f));
	// This equals the first entry because -0 == 0. The hashes must agree as well, or the set could
	// hold both and count three.
	Set.Add(FVector(-0.0f, 1.0f, 2.0f));
	Set.Add(FVector(0.0f, 1.0f, 3.0f));
	EXPECT_EQ(Set.Num(), 2);
	EXPECT_TRUE(Set.Contains(FVector(0.0f, 1.0f, 3.0f)));
}

class VectorPropertyTest : public testing::Test
{
protected:
	void SetUp() override
	{
		Property = CreatePropertyFor<FVector>({nullptr, nullptr, FName(TEXT("Location")), 0, CPF_None});
	}
	void TearDown() override { delete Property; }

	FString Export(const FVector& Value) const
	{
		FString Text;
		Property->ExportTextItem(Text, &Value, nullptr, nullptr, PPF_None);
		return Text;
	}

	// Owned by the fixture: created in SetUp and deleted in TearDown.
	FProperty* Property = nullptr;
};

TEST_F(VectorPropertyTest, IsTheRegisteredVectorStruct)
{
	UScriptStruct* Struct = TBaseStructure<FVector>::Get();
	ASSERT_NE(Struct, nullptr);
	EXPECT_EQ(Struct->GetPathName(), TEXT("/Script/CoreUObject.Vector"));
	EXPECT_EQ(FindStructByName(TEXT("Vector")), Struct);
	// Three 4-byte floats without padding make 12 bytes, and the loop below expects X, Y and Z at
	// offsets 0, 4 and 8.
	EXPECT_EQ(Struct->GetPropertiesSize(), 12);
	ASSERT_NE(CastField<FStructProperty>(Property), nullptr);
	EXPECT_EQ(CastField<FStructProperty>(Property)->Struct, Struct);
	EXPECT_EQ(Property->GetCPPType(), TEXT("FVector"));
	int32 Offset = 0;
	for (const TCHAR* Member : {TEXT("X"), TEXT("Y"), TEXT("Z")})
	{
		FProperty* Component = Struct->FindPropertyByName(FName(Member));
		ASSERT_NE(CastField<FFloatProperty>(Component), nullptr) << FTCHARToUTF8(Member).Get();
		EXPECT_EQ(Component->GetOffset_ForInternal(), Offset);
		Offset += 4;
	}
}

TEST_F(VectorPropertyTest, TextExportAndImportRoundTrip)
{
	// Export writes six decimals. The values used here need no more than that, so importing the
	// text restores them exactly; a value such as 1/3 would lose digits.
	EXPECT_EQ(Export(FVector(1.0f, 2.0f, 3.0f)), TEXT("(X=1.000000,Y=2.000000,Z=3.000000)"));
	EXPECT_EQ(Export(FVector(-0.5f, 0.0f, 1024.25f)), TEXT("(X=-0.500000,Y=0.000000,Z=1024.250000)"));

	for (const FVector& Original : {FVector(1.0f, 2.0f, 3.0f), FVector(-0.5f, 0.0f, 1024.25f), FVector::ZeroVector})
	{
		// Starting from 7 in every component exposes any that the import fails to write.
		FVector Imported(7.0f);
		const FString Text = Export(Original);
		ASSERT_NE(Property->ImportText(*Text, &Imported, PPF_None, nullptr), nullptr) << FTCHARToUTF8(*Text).Get();
		EXPECT_EQ(Imported, Original);
		EXPECT_TRUE(Property->Identical(&Imported, &Original, 0));
	}
	EXPECT_FALSE(Property->Identical(&FVector::ZeroVector, &FVector::OneVector, 0));
}

TEST_F(VectorPropertyTest, ImportKeepsUnnamedComponentsAndRejectsBadText)
{
	FVector Value(1.0f, 2.0f, 3.0f);
	// Members may come in any order, and Y, which the text does not name, keeps its 2.
	ASSERT_NE(Property->ImportText(TEXT("(Z=9.5,X=-1)"), &Value, PPF_None, nullptr), nullptr);
	EXPECT_EQ(Value, FVector(-1.0f, 2.0f, 9.5f));

	// The bad texts include an unknown member, missing parentheses, a word in place of a number
	// and an unclosed list. Some begin with a valid X=1, so the check below also demands that a
	// failed import leaves no partial write.
	for (const TCHAR* Bad : {TEXT("(X=1,W=2)"), TEXT("X=1"), TEXT("(X=one)"), TEXT("(X=1,Y=2"), TEXT("")})
	{
		FVector Unchanged(4.0f, 5.0f, 6.0f);
		EXPECT_EQ(Property->ImportText(Bad, &Unchanged, PPF_None, nullptr), nullptr) << FTCHARToUTF8(Bad).Get();
		EXPECT_EQ(Unchanged, FVector(4.0f, 5.0f, 6.0f)) << FTCHARToUTF8(Bad).Get();
	}
}
