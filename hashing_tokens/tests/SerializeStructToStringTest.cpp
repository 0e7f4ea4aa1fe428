#include "BlueprintJwtLibrary.h"
#include "JsonObjectConverter.h"

#include "UObject/DynamicDelegates.h"
#include "UObject/Registration.h"
#include "UObject/ScriptBuilder.h"
#include "UObject/UserDefinedStruct.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

/** Members named to show every change the engine's key case makes. */
struct FJwtTestPlayer
{
	DECLARE_USTRUCT(FJwtTestPlayer)

	FString Name;
	// The key becomes "playerId": the first letter is lowered and "ID" turns into "Id".
	int32 PlayerID = 0;
	// Becomes "iD". The first letter is lowered before "ID" is looked for, so the pair is no
	// longer there to replace; IDNumber gives "iDNumber" for the same reason.
	int32 ID = 0;
	int32 IDNumber = 0;
	// Becomes "gUIdValue": here "ID" sits inside the name and survives the lowering of the first
	// letter.
	int32 GUIDValue = 0;
	// Stays "_Value", since an underscore has no lower case.
	int32 _Value = 0;
	// Shows that map keys are data and keep their case, unlike property names.
	TMap<FString, int32> Scores;
};

struct FJwtTestEmpty
{
	DECLARE_USTRUCT(FJwtTestEmpty)
};

namespace
{
	// Describes the two structs to the reflection system, which the typed parameters below depend
	// on. The order of the Property calls is the order of the keys in the expected JSON.
	const FPackageRegistrant TestTypesRegistrant(TEXT("/Script/BlueprintEncryptionTests"), [](FPackageBuilder& Package)
	{
		Package.Struct<FJwtTestPlayer>(TEXT("JwtTestPlayer"))
			.Property(TEXT("Name"), &FJwtTestPlayer::Name)
			.Property(TEXT("PlayerID"), &FJwtTestPlayer::PlayerID)
			.Property(TEXT("ID"), &FJwtTestPlayer::ID)
			.Property(TEXT("IDNumber"), &FJwtTestPlayer::IDNumber)
			.Property(TEXT("GUIDValue"), &FJwtTestPlayer::GUIDValue)
			.Property(TEXT("_Value"), &FJwtTestPlayer::_Value)
			.Property(TEXT("Scores"), &FJwtTestPlayer::Scores);
		Package.Struct<FJwtTestEmpty>(TEXT("JwtTestEmpty"));
	});

	using FScript = FScriptFunctionBuilder;

	// Compared in full with the exception text, so rewording the message in the node means
	// changing it here too.
	const FString MissingInputMessage(TEXT("Failed to resolve the input parameter for SerializeStructToString."));

	std::string Utf8(const FString& Text) { return Text.ToUtf8(); }

	class SerializeStructToStringTest : public testing::Test
	{
	protected:
		// Runs before the first test of the suite, so that the classes and structs are registered
		// when Node() and AddParam look them up.
		static void SetUpTestSuite() { ProcessNewlyLoadedUObjects(); }

		static UFunction* Node()
		{
			return UBlueprintJwtLibrary::StaticClass()->FindFunctionByName(FName(TEXT("SerializeStructToString")));
		}

		/** The outputs of a Blueprint function that calls the node once. */
		struct FOutcome
		{
			bool bResult = true;
			FString Json;
			bool bException = false;
			FString Message;
		};

		/**
		 * Runs a Blueprint function that passes its parameter "Argument" (made by MakeArgument and given Value) to the node,
		 * or the constant 3 when MakeArgument is empty; its string variable holds "old" before the call.
		 */
		static FOutcome CallFromBlueprint(const TCHAR* ClassName, const std::function<FProperty*(FScript&)>& MakeArgument = nullptr, const void* Value = nullptr)
		{
			// The generated classes share one package, so each call passes a class name of its
			// own.
			FScriptClassBuilder ClassBuilder(CreatePackage(TEXT("/Game/SerializeStructToStringTest")), ClassName, UObject::StaticClass());
			FScript Builder(ClassBuilder.Finish(), TEXT("Run"));
			// Json and Result are added first so that they keep indexes 0 and 1, which SetParam
			// and GetParam use below, whether or not an Argument follows.
			FProperty* Json = Builder.AddParam<FString>(TEXT("Json"), CPF_OutParm);
			FProperty* Result = Builder.AddParam<bool>(TEXT("Result"), CPF_OutParm);
			FProperty* Argument = MakeArgument ? MakeArgument(Builder) : nullptr;
			// Builds the equivalent of "Result = SerializeStructToString(Argument, Json)". A
			// literal 3 in place of the variable gives the node an input with no property behind
			// it.
			Builder.Let(Result, FScript::Call(Node(), {Argument ? Builder.Var(Argument) : FScript::Int(3), Builder.Var(Json)}));
			UFunction* Run = Builder.Finish();

			FParmsBlock Parms(Run);
			const FString Old(TEXT("old"));
			const bool bTrue = true;
			Parms.SetParam(0, &Old);
			// Preset to true, so a false result must have been written by the call.
			Parms.SetParam(1, &bTrue);
			if (Argument)
			{
				// Copies through the property, so one helper serves any argument type; Value must
				// point to a value of exactly that type.
				Argument->CopyCompleteValue(Argument->ContainerPtrToValuePtr<void>(Parms.GetData()), Value);
			}
			// Clears an exception left from earlier, so that the one taken after the call belongs
			// to this call.
			FFrame::TakeScriptException();
			NewObject<UObject>(nullptr, Run->GetOuterUClass())->ProcessEvent(Run, Parms.GetData());

			FOutcome Outcome;
			Parms.GetParam(0, &Outcome.Json);
			Parms.GetParam(1, &Outcome.bResult);
			Outcome.bException = FFrame::TakeScriptException(&Outcome.Message);
			return Outcome;
		}

		/** CallFromBlueprint with a value of Struct (a struct made at run time), zeroed, then filled by Fill. */
		static FOutcome CallWithStructValue(const TCHAR* ClassName, UScriptStruct* Struct, const std::function<void(void*)>& Fill = nullptr)
		{
			TArray<uint8> Value;
			Value.SetNumZeroed(Struct->GetPropertiesSize());
			Struct->InitializeStruct(Value.GetData());
			if (Fill)
			{
				Fill(Value.GetData());
			}
			const auto MakeArgument = [Struct](FScript& Builder)
			{
				return Builder.Add(new FStructProperty(nullptr, Builder.GetFunction(), FName(TEXT("Argument")), -1, CPF_Parm, Struct));
			};
			FOutcome Outcome = CallFromBlueprint(ClassName, MakeArgument, Value.GetData());
			Struct->DestroyStruct(Value.GetData());
			return Outcome;
		}

		template <typename T>
		static std::function<FProperty*(FScript&)> ArgumentOfType()
		{
			// The parameter must be called "Argument" to match the description above, and T must
			// be a type the builder knows, such as a registered struct.
			return [](FScript& Builder) { return Builder.AddParam<T>(TEXT("Argument")); };
		}
	};
}

TEST_F(SerializeStructToStringTest, NodeIsReflectedWithAWildcardInputAndAResult)
{
	UFunction* Function = Node();
	ASSERT_NE(Function, nullptr);
	EXPECT_EQ(Function->FunctionFlags, FUNC_Final | FUNC_Native | FUNC_Static | FUNC_Public | FUNC_HasOutParms | FUNC_BlueprintCallable);
	const FProperty* Struct = Function->FindPropertyByName(FName(TEXT("Struct")));
	ASSERT_NE(CastField<FIntProperty>(Struct), nullptr);
	EXPECT_EQ(Struct->PropertyFlags & ~CPF_ComputedFlags, CPF_Parm | CPF_OutParm | CPF_ConstParm | CPF_ReferenceParm);
	EXPECT_EQ(Function->FindPropertyByName(FName(TEXT("OutJsonString")))->PropertyFlags & ~CPF_ComputedFlags, CPF_Parm | CPF_OutParm);
	ASSERT_NE(CastField<FBoolProperty>(Function->GetReturnProperty()), nullptr);
	EXPECT_EQ(Function->GetReturnProperty()->PropertyFlags & ~CPF_ComputedFlags, CPF_Parm | CPF_OutParm | CPF_ReturnParm);
	EXPECT_EQ(Utf8(Function->GetMetaData(FName(FunctionMetaData::CustomStructureParam))), "Struct");
}

TEST_F(SerializeStructToStringTest, StructVariablesBecomePrettyJsonWithTheEnginesKeys)
{
	FJwtTestPlayer Player;
	Player.Name = TEXT("Ann");
	Player.PlayerID = 42;
	Player.Scores = {{TEXT("LevelOne"), 3}};
	const FOutcome Outcome = CallFromBlueprint(TEXT("BP_SerializePlayer"), ArgumentOfType<FJwtTestPlayer>(), &Player);
	EXPECT_TRUE(Outcome.bResult);
	EXPECT_FALSE(Outcome.bException);
	// Pins the format as well as the keys: CRLF line ends, tab indentation, and a nested object
	// that opens on a line of its own.
	EXPECT_EQ(Utf8(Outcome.Json), Utf8(TEXT("{\r\n\t\"name\": \"Ann\",\r\n\t\"playerId\": 42,\r\n\t\"iD\": 0,\r\n\t\"iDNumber\": 0,\r\n")
		TEXT("\t\"gUIdValue\": 0,\r\n\t\"_Value\": 0,\r\n\t\"scores\":\r\n\t{\r\n\t\t\"LevelOne\": 3\r\n\t}\r\n}")));

	const FJwtTestEmpty Empty;
	const FOutcome EmptyOutcome = CallFromBlueprint(TEXT("BP_SerializeEmpty"), ArgumentOfType<FJwtTestEmpty>(), &Empty);
	EXPECT_TRUE(EmptyOutcome.bResult);
	// A struct without members still counts as a success and gives braces on two lines.
	EXPECT_EQ(Utf8(EmptyOutcome.Json), "{\r\n}");
}

TEST_F(SerializeStructToStringTest, BlueprintStructKeysKeepTheirGeneratedSuffix)
{
	UUserDefinedStruct* Struct = UUserDefinedStruct::Create(CreatePackage(TEXT("/Game/SerializeStructToStringTest")), TEXT("BP_Score"));
	FProperty* Health = Struct->AddMember<int32>(TEXT("Health_12_0123456789ABCDEF0123456789ABCDEF"));
	Struct->Link();
	const FOutcome Outcome = CallWithStructValue(TEXT("BP_SerializeScore"), Struct, [Health](void* Value) { *Health->ContainerPtrToValuePtr<int32>(Value) = 9; });
	EXPECT_TRUE(Outcome.bResult);
	EXPECT_EQ(Utf8(Outcome.Json), "{\r\n\t\"health_12_0123456789ABCDEF0123456789ABCDEF\": 9\r\n}");
}

// Members named by MakeMemberName, as content structs are: their stored names keep
// the authored spelling although the name table holds other spellings first.
TEST_F(SerializeStructToStringTest, MadeMemberNamesKeepTheirSpellingUnderTheEnginesCase)
{
	const FName SeenBefore[] = {FName(TEXT("DATA")), FName(TEXT("Value")), FName(TEXT("playerid"))};
	(void)SeenBefore;
	UUserDefinedStruct* Struct = UUserDefinedStruct::Create(CreatePackage(TEXT("/Game/SerializeStructToStringTest")), TEXT("BP_Made"));
	for (const TCHAR* Authored : {TEXT("Data"), TEXT("value"), TEXT("PlayerID")})
	{
		Struct->AddMember<int32>(*Struct->MakeMemberName(Authored).ToString());
	}
	Struct->Link();
	const FOutcome Outcome = CallWithStructValue(TEXT("BP_SerializeMade"), Struct);
	EXPECT_TRUE(Outcome.bResult);
	EXPECT_TRUE(std::regex_match(Utf8(Outcome.Json),
		std::regex("\\{\r\n\t\"data_0_[0-9A-F]{32}\": 0,\r\n\t\"value_1_[0-9A-F]{32}\": 0,\r\n\t\"playerId_2_[0-9A-F]{32}\": 0\r\n\\}")))
		<< Utf8(Outcome.Json);
}

TEST_F(SerializeStructToStringTest, AVariableThatIsNoStructGivesFalseWithoutAnException)
{
	const int32 Number = 5;
	// The variable resolves to a property, just not a struct property, so the node reports false
	// and leaves "old" in place without an exception.
	const FOutcome Outcome = CallFromBlueprint(TEXT("BP_SerializeNumber"), ArgumentOfType<int32>(), &Number);
	EXPECT_FALSE(Outcome.bResult);
	EXPECT_FALSE(Outcome.bException);
	EXPECT_EQ(Utf8(Outcome.Json), "old");
}

TEST_F(SerializeStructToStringTest, AnArgumentThatIsNoVariableRaisesTheScriptException)
{
	// Passing no MakeArgument selects the constant 3, which resolves to no variable.
	const FOutcome Outcome = CallFromBlueprint(TEXT("BP_SerializeConstant"));
	EXPECT_FALSE(Outcome.bResult);
	EXPECT_TRUE(Outcome.bException);
	EXPECT_EQ(Utf8(Outcome.Message), Utf8(MissingInputMessage));
	EXPECT_EQ(Utf8(Outcome.Json), "old");
}

// From native code: a frame with no parameters to read resolves nothing, and a
// parameter block gives only an address, also for a real struct.
TEST_F(SerializeStructToStringTest, NativeFramesWithoutTheStructRaiseTheScriptException)
{
	UObject* Library = UBlueprintJwtLibrary::StaticClass()->GetDefaultObject();
	bool bResult = true;
	FString Message;
	{
		FFrame Stack(Library, Node(), nullptr, nullptr, nullptr);
		FFrame::TakeScriptException();
		Node()->Invoke(Library, Stack, &bResult);
		EXPECT_TRUE(FFrame::TakeScriptException(&Message));
		EXPECT_EQ(Utf8(Message), Utf8(MissingInputMessage));
		EXPECT_FALSE(bResult);
	}

	// A block laid out like the node's parameters, with a real struct in the pin.
	FScriptClassBuilder ClassBuilder(CreatePackage(TEXT("/Game/SerializeStructToStringTest")), TEXT("BP_NativeCaller"), UObject::StaticClass());
	FScript Signature(ClassBuilder.Finish(), TEXT("Signature"));
	Signature.AddParam<FJwtTestPlayer>(TEXT("Struct"), CPF_OutParm | CPF_ConstParm | CPF_ReferenceParm);
	FProperty* JsonParam = Signature.AddParam<FString>(TEXT("OutJsonString"), CPF_OutParm);
	UFunction* Parameters = Signature.Finish();
	FParmsBlock Block(Parameters);
	FJwtTestPlayer Player;
	Player.Name = TEXT("Ann");
	Block.SetParam(0, &Player);
	FString Json(TEXT("untouched"));
	FOutParmRec JsonOut{JsonParam, reinterpret_cast<uint8*>(&Json), nullptr};
	FOutParmRec StructOut{Block.GetParam(0), Block.GetParam(0)->ContainerPtrToValuePtr<uint8>(Block.GetData()), &JsonOut};
	FFrame Stack(Library, Node(), Block.GetData(), nullptr, Parameters->ChildProperties);
	Stack.OutParms = &StructOut;
	bResult = true;
	FFrame::TakeScriptException();
	Node()->Invoke(Library, Stack, &bResult);
	EXPECT_TRUE(FFrame::TakeScriptException(&Message));
	EXPECT_EQ(Utf8(Message), Utf8(MissingInputMessage));
	EXPECT_FALSE(bResult);
	EXPECT_EQ(Utf8(Json), "untouched");
}

// Called through ProcessEvent, the struct pin resolves to no property.
TEST_F(SerializeStructToStringTest, ProcessEventRaisesTheScriptException)
{
	FParmsBlock Parms(Node());
	const FString Old(TEXT("old"));
	const bool bTrue = true;
	Parms.SetParam(1, &Old);
	Parms.SetParam(2, &bTrue);
	FFrame::TakeScriptException();
	UBlueprintJwtLibrary::StaticClass()->GetDefaultObject()->ProcessEvent(Node(), Parms.GetData());
	FString Message;
	EXPECT_TRUE(FFrame::TakeScriptException(&Message));
	EXPECT_EQ(Utf8(Message), Utf8(MissingInputMessage));
	bool bResult = true;
	FString Json;
	Parms.GetParam(2, &bResult);
	Parms.GetParam(1, &Json);
	EXPECT_FALSE(bResult);
	EXPECT_EQ(Utf8(Json), "old");
}
