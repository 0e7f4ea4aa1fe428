/*
 * Runs the two JSON nodes the way a Blueprint does: a test builds a class with one script function
 * at run time, executes it through ProcessEvent and reads the results back from the function's
 * parameter block. Parameters are reached by index, so the order of the AddParam calls fixes the
 * numbers given to SetParam and GetParam. The nodes report no failure, so the tests of bad input
 * plant known values first and check that they survive. Other tests look only at the reflected
 * signatures, or convert from native code without any script.
 */
#include "ZkBPJsonTestHelpers.h"
#include "ZkBPJsonTestTypes.h"

#include "UObject/DynamicDelegates.h"
#include "UObject/ScriptBuilder.h"
#include "UObject/UserDefinedStruct.h"

using FScript = FScriptFunctionBuilder;

namespace
{
	// Gives null for a name the library does not register. The reflection test asserts against
	// that; the other tests pass the result straight on.
	UFunction* Node(const TCHAR* Name)
	{
		return UZkBPJsonBPLib::StaticClass()->FindFunctionByName(FName(Name));
	}

	// The classes share one package, so each caller passes a name of its own. Deriving from
	// UObject is enough for RunBlueprint to create an instance.
	UClass* MakeBlueprintClass(const TCHAR* Name)
	{
		FScriptClassBuilder Builder(CreatePackage(TEXT("/Game/ZkBPJsonNodesTest")), Name, UObject::StaticClass());
		return Builder.Finish();
	}

	// Runs a Blueprint function on a new instance of its class; the block holds its
	// parameters before and after.
	void RunBlueprint(UFunction* Function, FParmsBlock& Parms)
	{
		UObject* Instance = NewObject<UObject>(nullptr, Function->GetOuterUClass());
		// The result is dropped on purpose: this clears an exception left by earlier work, so that
		// a caller's check afterwards speaks of this run alone.
		FFrame::TakeScriptException();
		Instance->ProcessEvent(Function, Parms.GetData());
	}

	// A Blueprint reads Json into a local variable of Struct's type, then writes
	// that variable back as condensed JSON, which this returns.
	FString RoundTripThroughBlueprint(const TCHAR* ClassName, UScriptStruct* Struct, const TCHAR* Json)
	{
		FScript Builder(MakeBlueprintClass(ClassName), TEXT("Run"));
		FProperty* Text = Builder.AddParam<FString>(TEXT("Json"), CPF_OutParm);
		// Built by hand because the struct type is known only at run time, whereas AddLocal takes
		// it as a template argument.
		FProperty* Local = Builder.Add(new FStructProperty(nullptr, Builder.GetFunction(), FName(TEXT("Local")), -1, CPF_None, Struct));
		// The pin gets the variable itself, not a value: evaluating it leaves its property in the
		// frame, from which the node learns the real struct type.
		Builder.Statement(FScript::Call(Node(TEXT("JsonToStruct")), {Builder.Var(Local), FScript::String(Json)}));
		Builder.Statement(FScript::Call(Node(TEXT("StructToJson")), {Builder.Var(Local), Builder.Var(Text), FScript::Bool(false)}));
		UFunction* Function = Builder.Finish();

		FParmsBlock Parms(Function);
		RunBlueprint(Function, Parms);
		// Must follow the run directly, since the next RunBlueprint would clear the exception
		// unseen.
		EXPECT_FALSE(FFrame::TakeScriptException());
		FString Result;
		Parms.GetParam(0, &Result);
		return Result;
	}

	// Condensed and in the struct's member order, so the same text serves as input and as the
	// expected output.
	const TCHAR* const SimpleJson = TEXT("{\"Count\":7,\"Label\":\"bp\",\"bEnabled\":true}");
}

TEST(ZkBPJsonNodesTest, NodesAreReflectedWithTheirParameters)
{
	UClass* Library = FindClassByName(TEXT("/Script/ZkBPJson.ZkBPJsonBPLib"));
	ASSERT_EQ(Library, UZkBPJsonBPLib::StaticClass());
	EXPECT_EQ(Library->GetSuperClass(), UBlueprintFunctionLibrary::StaticClass());
	UScriptStruct* Placeholder = FindStructByName(TEXT("/Script/ZkBPJson.ZkStruct"));
	ASSERT_EQ(Placeholder, FZkStruct::StaticStruct());
	// The placeholder has no members, so nothing of a caller's struct could be converted through
	// it by mistake.
	EXPECT_EQ(Placeholder->ChildProperties, nullptr);

	// More than the registration spells out: it names only static, callable and pure, and the
	// remaining flags have to be added while the functions are built.
	constexpr EFunctionFlags Flags = FUNC_Final | FUNC_Native | FUNC_Static | FUNC_Public | FUNC_HasOutParms | FUNC_BlueprintCallable | FUNC_BlueprintPure;
	struct FParam { const TCHAR* Name; EPropertyFlags Flags; };
	const std::pair<const TCHAR*, std::vector<FParam>> Nodes[] = {
		{TEXT("JsonToStruct"), {{TEXT("Struct"), CPF_Parm | CPF_OutParm}, {TEXT("Json"), CPF_Parm}}},
		{TEXT("StructToJson"), {{TEXT("Struct"), CPF_Parm | CPF_OutParm | CPF_ConstParm | CPF_ReferenceParm}, {TEXT("Json"), CPF_Parm | CPF_OutParm},
			{TEXT("PrettyPrint"), CPF_Parm | CPF_AdvancedDisplay}}},
	};
	for (const auto& [Name, Params] : Nodes)
	{
		UFunction* Function = Node(Name);
		ASSERT_NE(Function, nullptr) << FString(Name).ToUtf8();
		EXPECT_EQ(Function->FunctionFlags, Flags) << FString(Name).ToUtf8();
		EXPECT_EQ(Function->GetReturnProperty(), nullptr);
		FField* Field = Function->ChildProperties;
		for (const FParam& Param : Params)
		{
			ASSERT_NE(Field, nullptr);
			EXPECT_EQ(Field->GetName(), Param.Name);
			// Computed flags follow from the property's type rather than from the declaration, so
			// they are masked out before comparing.
			EXPECT_EQ(static_cast<FProperty*>(Field)->PropertyFlags & ~CPF_ComputedFlags, Param.Flags) << FString(Param.Name).ToUtf8();
			Field = Field->Next;
		}
		// The chain must end here: a further parameter would shift the layout that callers rely
		// on.
		EXPECT_EQ(Field, nullptr);
	}
	EXPECT_EQ(CastField<FStructProperty>(Node(TEXT("StructToJson"))->ChildProperties)->Struct, Placeholder);
	for (const TCHAR* Name : {TEXT("JsonToStruct"), TEXT("StructToJson")})
	{
		// The value has to equal the name of the struct parameter, or the metadata would point at
		// no pin.
		EXPECT_EQ(Node(Name)->GetMetaData(FName(FunctionMetaData::CustomStructureParam)), TEXT("Struct")) << FString(Name).ToUtf8();
	}
}

// A Blueprint fills a struct variable of its own type from text, writes it back into
// its string output, and hands the struct out.
TEST(ZkBPJsonNodesTest, BlueprintPassesItsStructVariablesToBothNodes)
{
	FScript Builder(MakeBlueprintClass(TEXT("BP_JsonRoundTrip")), TEXT("Run"));
	FProperty* Condensed = Builder.AddParam<FString>(TEXT("Condensed"), CPF_OutParm);
	FProperty* Pretty = Builder.AddParam<FString>(TEXT("Pretty"), CPF_OutParm);
	FProperty* Result = Builder.AddParam<FZkTestSimple>(TEXT("Result"), CPF_OutParm);
	FProperty* Local = Builder.AddLocal<FZkTestSimple>(TEXT("Local"));
	Builder.Statement(FScript::Call(Node(TEXT("JsonToStruct")), {Builder.Var(Local), FScript::String(SimpleJson)}));
	Builder.Statement(FScript::Call(Node(TEXT("StructToJson")), {Builder.Var(Local), Builder.Var(Condensed), FScript::Bool(false)}));
	Builder.Statement(FScript::Call(Node(TEXT("StructToJson")), {Builder.Var(Local), Builder.Var(Pretty), FScript::Bool(true)}));
	// A local cannot be read from outside after the run, so it is copied to an output, which lands
	// in the parameter block.
	Builder.Let(Result, Builder.Var(Local));
	UFunction* Function = Builder.Finish();

	FParmsBlock Parms(Function);
	const FString OldText(TEXT("old text that must go"));
	// Index 0 is Condensed. Starting with text in it shows that the node replaces the string
	// instead of appending to it.
	Parms.SetParam(0, &OldText);
	RunBlueprint(Function, Parms);
	EXPECT_FALSE(FFrame::TakeScriptException());

	FString Text;
	Parms.GetParam(0, &Text);
	EXPECT_JSON_TEXT(Text, SimpleJson);
	Parms.GetParam(1, &Text);
	EXPECT_JSON_TEXT(Text, TEXT("{\r\n\t\"Count\": 7,\r\n\t\"Label\": \"bp\",\r\n\t\"bEnabled\": true\r\n}"));
	FZkTestSimple Simple;
	Parms.GetParam(2, &Simple);
	EXPECT_EQ(Simple.Count, 7);
	EXPECT_EQ(Simple.Label, TEXT("bp"));
	EXPECT_TRUE(Simple.bEnabled);
}

TEST(ZkBPJsonNodesTest, BlueprintStructVariablesUseAuthoredNames)
{
	const FString Guid(TEXT("_8F3A51C2D2E44B0B9C0E1F2A3B4C5D6E"));
	UUserDefinedStruct* Player = UUserDefinedStruct::Create(CreatePackage(TEXT("/Game/ZkBPJsonNodesTest")), TEXT("BP_NodePlayer"));
	// The stored name is the authored one, a number and 32 hex digits. Only "Name" may appear as
	// the key.
	Player->AddMember<FString>(*(TEXT("Name_1") + Guid));
	Player->AddMember<int32>(*(TEXT("Health_12") + Guid));
	Player->Link();
	// "HEALTH" and "name" find their members although the case differs. "Name_1" is no authored
	// name, so its "no" must not overwrite "Ann" even though it comes later. The output follows
	// member order, not the order of the input.
	const FString Text = RoundTripThroughBlueprint(TEXT("BP_JsonPlayer"), Player, TEXT("{\"HEALTH\":50,\"name\":\"Ann\",\"Name_1\":\"no\"}"));
	EXPECT_JSON_TEXT(Text, TEXT("{\"Name\":\"Ann\",\"Health\":50}"));
}

// Anything but a struct variable on the wildcard pin, and text that is no JSON
// object, leave both the struct and the text as they were.
TEST(ZkBPJsonNodesTest, NodesDoNothingWithoutAStructVariableOrAnObject)
{
	FScript Builder(MakeBlueprintClass(TEXT("BP_JsonIgnored")), TEXT("Run"));
	FProperty* Json = Builder.AddParam<FString>(TEXT("Json"), CPF_OutParm);
	FProperty* Struct = Builder.AddParam<FZkTestSimple>(TEXT("Struct"), CPF_OutParm);
	FProperty* Number = Builder.AddLocal<int32>(TEXT("Number"));
	// A variable does leave a property in the frame here, but an int32 one, which the cast to a
	// struct property turns into null.
	Builder.Statement(FScript::Call(Node(TEXT("StructToJson")), {Builder.Var(Number), Builder.Var(Json), FScript::Bool(false)}));
	// A constant leaves no property behind at all, the other way for the pin to stay unresolved.
	Builder.Statement(FScript::Call(Node(TEXT("StructToJson")), {FScript::Int(3), Builder.Var(Json), FScript::Bool(true)}));
	Builder.Statement(FScript::Call(Node(TEXT("JsonToStruct")), {Builder.Var(Number), FScript::String(TEXT("{\"Number\":4}"))}));
	// In turn: no text, an array, an object that breaks off after the key of a real member, text
	// that is not JSON, and a bare number.
	for (const TCHAR* NotAnObject : {TEXT(""), TEXT("[1,2]"), TEXT("{\"Count\":"), TEXT("Count=3"), TEXT("7")})
	{
		Builder.Statement(FScript::Call(Node(TEXT("JsonToStruct")), {Builder.Var(Struct), FScript::String(NotAnObject)}));
	}
	UFunction* Function = Builder.Finish();

	FParmsBlock Parms(Function);
	const FString Kept(TEXT("kept"));
	FZkTestSimple Original;
	Original.Label = TEXT("original");
	Parms.SetParam(0, &Kept);
	Parms.SetParam(1, &Original);
	RunBlueprint(Function, Parms);
	EXPECT_FALSE(FFrame::TakeScriptException());

	FString Text;
	Parms.GetParam(0, &Text);
	EXPECT_JSON_TEXT(Text, TEXT("kept"));
	FZkTestSimple After;
	Parms.GetParam(1, &After);
	// Count was never set above, so 5 is the struct's own default.
	EXPECT_EQ(After.Count, 5);
	EXPECT_EQ(After.Label, TEXT("original"));
}

// Called from native code, the nodes read their arguments from a parameter block,
// which gives the wildcard an address but no property: they change nothing, even
// when the block holds a real struct.
TEST(ZkBPJsonNodesTest, NativeCallsChangeNothing)
{
	// The nodes are static, so the class default object will do as the target.
	UObject* Library = UZkBPJsonBPLib::StaticClass()->GetDefaultObject();
	FParmsBlock ToJson(Node(TEXT("StructToJson")));
	const FString Old(TEXT("old"));
	ToJson.SetParam(1, &Old);
	Library->ProcessEvent(Node(TEXT("StructToJson")), ToJson.GetData());
	FString Text;
	ToJson.GetParam(1, &Text);
	EXPECT_JSON_TEXT(Text, TEXT("old"));

	FParmsBlock ToStruct(Node(TEXT("JsonToStruct")));
	const FString Json(TEXT("{\"Anything\":1}"));
	ToStruct.SetParam(1, &Json);
	Library->ProcessEvent(Node(TEXT("JsonToStruct")), ToStruct.GetData());
	EXPECT_FALSE(FFrame::TakeScriptException());

	// A block laid out like the nodes' parameters, with a real struct in the pin.
	FScript Signature(MakeBlueprintClass(TEXT("BP_JsonNativeCaller")), TEXT("Signature"));
	// The node's own block has room only for the empty placeholder in the pin, hence this
	// look-alike function, whose parameters put a real struct in its place.
	Signature.AddParam<FZkTestSimple>(TEXT("Struct"), CPF_OutParm);
	Signature.AddParam<FString>(TEXT("Json"));
	UFunction* Parameters = Signature.Finish();
	FParmsBlock Block(Parameters);
	FZkTestSimple Original;
	Original.Label = TEXT("original");
	Block.SetParam(0, &Original);
	const FString Fill(TEXT("{\"Count\":9,\"Label\":\"filled\"}"));
	Block.SetParam(1, &Fill);
	FProperty* StructParam = Block.GetParam(0);
	// An out parameter is reached through such a record, which points at the struct inside the
	// block.
	FOutParmRec StructOut{StructParam, StructParam->ContainerPtrToValuePtr<uint8>(Block.GetData()), nullptr};
	// There is no bytecode to step through, so the frame walks the property chain instead. It has
	// to be the chain of the look-alike, whose offsets match the block.
	FFrame Stack(Library, Node(TEXT("JsonToStruct")), Block.GetData(), nullptr, Parameters->ChildProperties);
	Stack.OutParms = &StructOut;
	// Invoked directly to keep the hand-made frame; ProcessEvent would set up its own.
	Node(TEXT("JsonToStruct"))->Invoke(Library, Stack, nullptr);
	FZkTestSimple After;
	Block.GetParam(0, &After);
	// Had the node written through the bare address, these would be 9 and "filled".
	EXPECT_EQ(After.Count, Original.Count);
	EXPECT_EQ(After.Label, TEXT("original"));
	EXPECT_FALSE(FFrame::TakeScriptException());
}

// A struct made in the editor keeps its members' spelling in the keys, although
// the process named pins "url" and "Value" first; reading ignores case.
TEST(ZkBPJsonNodesTest, BlueprintStructKeysKeepTheAuthoredSpelling)
{
	// Names compare without case and can show the spelling registered first. Creating these before
	// the struct would make a key taken from the plain name come out as "url" instead of "Url".
	const FName SeenBefore[] = {FName(TEXT("url")), FName(TEXT("size")), FName(TEXT("data")), FName(TEXT("Value"))};
	(void)SeenBefore;
	UUserDefinedStruct* Request = UUserDefinedStruct::Create(CreatePackage(TEXT("/Game/ZkBPJsonNodesTest")), TEXT("BP_NodeRequest"));
	for (const TCHAR* Authored : {TEXT("Url"), TEXT("Size"), TEXT("Data"), TEXT("value")})
	{
		Request->AddMember<FString>(*Request->MakeMemberName(Authored).ToString());
	}
	Request->Link();
	const FString Text = RoundTripThroughBlueprint(TEXT("BP_JsonRequest"), Request, TEXT("{\"URL\":\"u\",\"size\":\"2\",\"data\":\"d\",\"VALUE\":\"v\"}"));
	EXPECT_JSON_TEXT(Text, TEXT("{\"Url\":\"u\",\"Size\":\"2\",\"Data\":\"d\",\"value\":\"v\"}"));
}

TEST(ZkBPJsonNodesTest, AFailedReadKeepsWhatItReadBefore)
{
	FZkTestProfile Profile;
	Profile.Title = TEXT("kept");
	// "Sleepy" is no valid mood, so reading stops there. Members are read in the struct's order,
	// not the text's: Count is already stored, while Title, first in the text, is never reached.
	ZkBPJsonTest::JsonToStruct(TEXT("{\"Title\":\"late\",\"Mood\":\"Sleepy\",\"Count\":3}"), Profile);
	EXPECT_EQ(Profile.Count, 3);
	EXPECT_EQ(Profile.Mood, EZkTestMood::Calm);
	EXPECT_EQ(Profile.Title, TEXT("kept"));
}

// A struct that cannot be converted, or no struct at all, leaves the text as it was.
TEST(ZkBPJsonNodesTest, AFailedConversionKeepsTheText)
{
	UZkTestItem* Shared = NewObject<UZkTestItem>();
	FZkTestProfile Profile;
	Profile.Held = Shared;
	Profile.Spare = Shared; // the same object twice is fine: it does not contain itself
	FString Json = ZkBPJsonTest::StructToJson(Profile, false);
	EXPECT_NE(Json.Find(TEXT("\"Held\":{\"_ClassName\":\"ZkTestItem\",\"Level\":0,\"Next\":\"None\"},\"Spare\":{\"_ClassName\":\"ZkTestItem\""), ESearchCase::CaseSensitive), INDEX_NONE)
		<< Json.ToUtf8();

	const FString Before = Json;
	Shared->Next = NewObject<UZkTestItem>();
	// Closes a loop of two objects, so writing Shared would come back to Shared.
	Shared->Next->Next = Shared;
	// Three refusals in a row: the loop, a missing type and a missing address. All ask for pretty
	// text while Json holds condensed text, so even a rewrite of the same content would show.
	UZkBPJsonBPLib::Generic_StructToJson(&Profile, FZkTestProfile::StaticStruct(), Json, true);
	UZkBPJsonBPLib::Generic_StructToJson(&Profile, nullptr, Json, true);
	UZkBPJsonBPLib::Generic_StructToJson(nullptr, FZkTestProfile::StaticStruct(), Json, true);
	EXPECT_JSON_TEXT(Json, Before);
}
