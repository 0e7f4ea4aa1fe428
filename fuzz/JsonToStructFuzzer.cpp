// JsonToStruct on any text, into a struct with a member of every property kind
// (numbers of each width, bools and bitfields, both enum forms, texts, structs,
// containers, object references of every flavour, instanced objects that nest,
// delegates, fixed arrays). Reading back what StructToJson writes of the result
// changes nothing: the text written after that read is the text written before.
#include "FuzzTarget.h"

#include "Math/Color.h"
#include "Misc/DateTime.h"
#include "UObject/DynamicDelegates.h"
#include "UObject/Registration.h"
#include "ZkBPJsonBPLib.h"

// Mood is a scoped enum used directly as a member, while Legacy wraps a plain enum in TEnumAsByte,
// so both ways of holding an enum value are read and written.
UENUM()
enum class EFuzzMood : uint8
{
	Calm,
	Angry,
	Sleepy,
};

namespace EFuzzLegacy
{
	enum Type
	{
		First,
		Second,
	};
}

USTRUCT()
struct FFuzzPoint
{
	DECLARE_USTRUCT(FFuzzPoint)

	UPROPERTY() int32 X = 0;
	UPROPERTY() float Y = 0.0f;
	UPROPERTY() FString Label;
};

// Instanced members of this class nest through Next, as deep as the text says.
UCLASS()
class UFuzzItem : public UObject
{
	DECLARE_UCLASS(UFuzzItem, UObject)
public:
	UPROPERTY() int32 Level = 0;
	UPROPERTY(Instanced) UFuzzItem* Next = nullptr;
};

// A pointer declared as UFuzzItem can hold this subclass, so Rarity and Route are reachable only
// if the object's own class is used rather than the member's declared one.
UCLASS()
class UFuzzRareItem : public UFuzzItem
{
	DECLARE_UCLASS(UFuzzRareItem, UFuzzItem)
public:
	UPROPERTY() FName Rarity;
	UPROPERTY() TArray<FFuzzPoint> Route;
};

DECLARE_DYNAMIC_DELEGATE_TwoParams(FFuzzDelegate, int32, Value, bool&, Result);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FFuzzEvent, const FString&, Message);

// The members carry no UPROPERTY marks; reflection knows them only through the registrant below. A
// new member needs a Property line there too, or its kind goes untested.
USTRUCT()
struct FFuzzEveryKind
{
	DECLARE_USTRUCT(FFuzzEveryKind)

	int8 I8 = 0;
	int16 I16 = 0;
	int32 I32 = 0;
	int64 I64 = 0;
	uint8 U8 = 0;
	uint16 U16 = 0;
	uint32 U32 = 0;
	uint64 U64 = 0;
	float F = 0.0f;
	double D = 0.0;
	bool bFlag = false;
	// Two neighbouring bits share a byte, so a write that touched more than its own bit would show
	// up in the other one.
	uint8 bBitA : 1;
	uint8 bBitB : 1;
	EFuzzMood Mood = EFuzzMood::Calm;
	TEnumAsByte<EFuzzLegacy::Type> Legacy;
	FString Str;
	FName Name;
	FText Text;
	FFuzzPoint Point;
	FDateTime When;
	FLinearColor Tint;
	FColor Paint;
	TArray<int32> Numbers;
	TArray<FFuzzPoint> Points;
	TArray<FName> Names;
	TSet<FString> Tags;
	TSet<int64> Ids;
	// JSON object keys are strings, so the integer, float and enum keys of the maps below have to
	// pass through text in both directions.
	TMap<FString, int32> Scores;
	TMap<int32, FFuzzPoint> ByRank;
	TMap<float, bool> ByWeight;
	TMap<EFuzzMood, FString> ByMood;
	UObject* Object = nullptr;
	TSubclassOf<UObject> Class;
	TWeakObjectPtr<UObject> Weak;
	TSoftObjectPtr<UObject> Soft;
	TLazyObjectPtr<UObject> Lazy;
	TScriptInterface<UObject> Interface;
	// Held and Linked have the same C++ type and differ only in the flags they are registered
	// with: Held is instanced, Linked is a plain reference.
	UFuzzItem* Held = nullptr;
	UFuzzItem* Linked = nullptr;
	FFuzzDelegate Delegate;
	FFuzzEvent Event;
	int32 Fixed[3] = {0, 0, 0};
	int32 Cache = 0;
	int32 Retired = 0;

	FFuzzEveryKind() : bBitA(0), bBitB(0) {}
};

// The enums, delegate signatures, point struct and item classes are registered ahead of
// FuzzEveryKind, whose members use them, and FuzzItem ahead of its subclass.
static FPackageRegistrant FuzzEveryKindRegistrant(TEXT("/Script/FuzzTargets"), [](FPackageBuilder& Package)
{
	constexpr EPropertyFlags Visible = CPF_Edit | CPF_BlueprintVisible;
	constexpr EPropertyFlags Instanced = Visible | CPF_PersistentInstance | CPF_ExportObject | CPF_InstancedReference;
	using S = FFuzzEveryKind;
	Package.Enum<EFuzzMood>(TEXT("EFuzzMood"), {{TEXT("Calm"), 0}, {TEXT("Angry"), 1}, {TEXT("Sleepy"), 2}});
	Package.EnumWithForm<EFuzzLegacy::Type>(TEXT("EFuzzLegacy"), UEnum::ECppForm::Namespaced, {{TEXT("First"), 0}, {TEXT("Second"), 1}});
	Package.DelegateSignature<FFuzzDelegate>();
	Package.DelegateSignature<FFuzzEvent>();
	Package.Struct<FFuzzPoint>(TEXT("FuzzPoint"))
		.Property(TEXT("X"), &FFuzzPoint::X)
		.Property(TEXT("Y"), &FFuzzPoint::Y)
		.Property(TEXT("Label"), &FFuzzPoint::Label);
	Package.Class<UFuzzItem>(TEXT("FuzzItem"))
		.Property(TEXT("Level"), &UFuzzItem::Level)
		.Property(TEXT("Next"), &UFuzzItem::Next, Instanced);
	Package.Class<UFuzzRareItem>(TEXT("FuzzRareItem"))
		.Property(TEXT("Rarity"), &UFuzzRareItem::Rarity)
		.Property(TEXT("Route"), &UFuzzRareItem::Route);
	// A bitfield has no address, so no member pointer can describe it; each BitfieldProperty
	// instead gets a lambda that sets just its own bit.
	Package.Struct<S>(TEXT("FuzzEveryKind"))
		.Property(TEXT("I8"), &S::I8)
		.Property(TEXT("I16"), &S::I16)
		.Property(TEXT("I32"), &S::I32)
		.Property(TEXT("I64"), &S::I64)
		.Property(TEXT("U8"), &S::U8)
		.Property(TEXT("U16"), &S::U16)
		.Property(TEXT("U32"), &S::U32)
		.Property(TEXT("U64"), &S::U64)
		.Property(TEXT("F"), &S::F)
		.Property(TEXT("D"), &S::D)
		.Property(TEXT("bFlag"), &S::bFlag)
		.BitfieldProperty(TEXT("bBitA"), [](S& V) { V.bBitA = 1; })
		.BitfieldProperty(TEXT("bBitB"), [](S& V) { V.bBitB = 1; })
		.Property(TEXT("Mood"), &S::Mood)
		.Property(TEXT("Legacy"), &S::Legacy)
		.Property(TEXT("Str"), &S::Str)
		.Property(TEXT("Name"), &S::Name)
		.Property(TEXT("Text"), &S::Text)
		.Property(TEXT("Point"), &S::Point)
		.Property(TEXT("When"), &S::When)
		.Property(TEXT("Tint"), &S::Tint)
		.Property(TEXT("Paint"), &S::Paint)
		.Property(TEXT("Numbers"), &S::Numbers)
		.Property(TEXT("Points"), &S::Points)
		.Property(TEXT("Names"), &S::Names)
		.Property(TEXT("Tags"), &S::Tags)
		.Property(TEXT("Ids"), &S::Ids)
		.Property(TEXT("Scores"), &S::Scores)
		.Property(TEXT("ByRank"), &S::ByRank)
		.Property(TEXT("ByWeight"), &S::ByWeight)
		.Property(TEXT("ByMood"), &S::ByMood)
		.Property(TEXT("Object"), &S::Object)
		.Property(TEXT("Class"), &S::Class)
		.Property(TEXT("Weak"), &S::Weak)
		.Property(TEXT("Soft"), &S::Soft)
		.Property(TEXT("Lazy"), &S::Lazy)
		.Property(TEXT("Interface"), &S::Interface)
		.Property(TEXT("Held"), &S::Held, Instanced)
		.Property(TEXT("Linked"), &S::Linked)
		.Property(TEXT("Delegate"), &S::Delegate)
		.Property(TEXT("Event"), &S::Event)
		.Property(TEXT("Fixed"), &S::Fixed)
		.Property(TEXT("Cache"), &S::Cache, Visible | CPF_Transient)
		.Property(TEXT("Retired"), &S::Retired, Visible | CPF_Deprecated);
});

namespace
{
	FString StructToJson(const FFuzzEveryKind& Value, bool bPrettyPrint)
	{
		FString Json;
		UZkBPJsonBPLib::Generic_StructToJson(&Value, FFuzzEveryKind::StaticStruct(), Json, bPrettyPrint);
		return Json;
	}
}

// One run reads the input into a fresh struct, writes it, reads that text over a copy and writes
// again. The two compact texts must match exactly; malformed input is no failure in itself.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	{
		// The enclosing block ends before garbage is collected, so both structs and their raw
		// object pointers are gone by then.
		const FString Json = FuzzText::FromTaggedBytes(std::string_view(reinterpret_cast<const char*>(Data), Size));
		FFuzzEveryKind Read;
		UZkBPJsonBPLib::Generic_JsonToStruct(&Read, FFuzzEveryKind::StaticStruct(), Json);
		// This text is the baseline and is taken before the second read, because the copy made
		// below shares its object pointers with Read. The pretty form is only run, not compared.
		const FString Written = StructToJson(Read, false);
		(void)StructToJson(Read, true);

		// The struct as it was, its own text read over it.
		FFuzzEveryKind Again = Read;
		// Starting from a copy of Read rather than a default struct means that a member absent
		// from the text still holds the value it had when the text was written.
		UZkBPJsonBPLib::Generic_JsonToStruct(&Again, FFuzzEveryKind::StaticStruct(), Written);
		// FString's == ignores case, so it would miss a change such as "one" becoming "ONE"; the
		// comparison has to be case-sensitive.
		FUZZ_CHECK(StructToJson(Again, false).Equals(Written, ESearchCase::CaseSensitive));
	}
	// The instanced objects a read made go with the run that made them.
	CollectGarbage();
	return 0;
}

std::vector<std::string> FuzzSeeds()
{
	// A struct with every member set, as the node writes it.
	FFuzzEveryKind Full;
	// The integers sit mostly at the ends of their ranges, where a wrong width or sign shows: -128
	// is the lowest int8 and 32767 the highest int16.
	Full.I8 = -128;
	Full.I16 = 32767;
	Full.I32 = -7;
	Full.I64 = MIN_int64;
	Full.U8 = 255;
	Full.U16 = 65535;
	Full.U32 = 4294967295u;
	// 18446744073709551615 has no exact double; passing through one would round it up to 2^64,
	// which no longer fits.
	Full.U64 = MAX_uint64;
	// A fixed number of decimals, say six, would write this as zero. The double below it is the
	// smallest normal magnitude, negated.
	Full.F = 1.5e-30f;
	Full.D = -2.2250738585072014e-308;
	Full.bFlag = true;
	// bBitA stays 0, so the two bits differ.
	Full.bBitB = 1;
	Full.Mood = EFuzzMood::Sleepy;
	Full.Legacy = EFuzzLegacy::Second;
	// The quote and tab need escaping in JSON, and the last character lies outside the 16-bit
	// range, so UTF-16 needs a surrogate pair for it.
	Full.Str = TEXT("quote \" tab \t \u00e9 \U0001F600");
	// FName splits this into the base name Tag and a number, which must be joined again when
	// written.
	Full.Name = FName(TEXT("Tag_3"));
	Full.Text = FText::FromString(TEXT("caption"));
	Full.Point = {4, 0.25f, TEXT("home")};
	// A leap day at the last millisecond before midnight, so one step too far changes every field
	// down from the month.
	Full.When = FDateTime(2024, 2, 29, 23, 59, 59, 999);
	Full.Tint = FLinearColor(0.5f, 1.0f, 0.0f, 1.0f);
	Full.Paint = FColor(1, 2, 3, 4);
	Full.Numbers = {1, -2, 3};
	Full.Points.Add({1, 2.0f, TEXT("a")});
	Full.Names = {FName(TEXT("x")), FName(TEXT("None"))};
	Full.Tags.Add(TEXT("one"));
	// FString keys compare ignoring case, so this equals the "one" already added and the set still
	// holds a single element.
	Full.Tags.Add(TEXT("ONE"));
	// Like MAX_uint64 above, this would round up in a double, here to 2^63, just past the int64
	// range.
	Full.Ids.Add(MAX_int64);
	Full.Scores.Add(TEXT("best"), 10);
	Full.ByRank.Add(1, {7, 7.5f, TEXT("first")});
	Full.ByWeight.Add(0.5f, true);
	Full.ByMood.Add(EFuzzMood::Angry, TEXT("grr"));
	Full.Fixed[2] = 9;
	UFuzzRareItem* Held = NewObject<UFuzzRareItem>();
	Held->Level = 2;
	Held->Rarity = FName(TEXT("epic"));
	Held->Route.Add({3, 4.0f, TEXT("r")});
	// The nested item is of the base class and its own Next stays null, which ends the chain at
	// two objects.
	Held->Next = NewObject<UFuzzItem>(Held);
	Full.Held = Held;
	// Held, Linked and Object now all point at one object, so the same target is written through
	// an instanced member and through two plain references.
	Full.Linked = Held;
	Full.Object = Held;
	Full.Class = UFuzzRareItem::StaticClass();

	std::vector<std::string> Seeds = {
		FuzzText::TagAsUtf8(StructToJson(Full, false).ToUtf8()),
		FuzzText::TagAsCodeUnits(StructToJson(Full, true)),
		FuzzText::TagAsUtf8(StructToJson(FFuzzEveryKind(), false).ToUtf8()),
	};
	// Values of the wrong kind, out of range, unknown names and classes, deep instances.
	for (const char* Json : {
			 R"j({"I8":1e300,"U64":-1,"F":"nan","D":null,"bFlag":"yes","Mood":"Furious","Legacy":7,"Name":5})j",
			 R"j({"Numbers":{"a":1},"Tags":"x","Scores":[1],"ByWeight":{"NaN":true,"1e40":false},"ByMood":{"3":"x"}})j",
			 R"j({"Held":{"_ClassName":"FuzzItem","Next":{"_ClassName":"Object","Next":{"Level":1}}}})j",
			 R"j({"Held":{"_ClassName":"/Script/FuzzTargets.FuzzRareItem","Rarity":"a","Route":[{"X":"1"}]},"Linked":"/Script/FuzzTargets"})j",
			 R"j({"Class":"/Script/CoreUObject.Object","Soft":"/Game/Missing.Missing","Interface":"None","Fixed":[1,2,3,4]})j",
			 R"j({"When":"2024.13.40-25.61.61","Tint":{"R":"x"},"Paint":[1,2],"Point":"(X=1,Y=2)","Delegate":"x","Event":[]})j"})
	{
		// Among these texts, Fixed gets four values for three slots, 1e300 goes to an int8, and a
		// date names month 13 and day 40.
		Seeds.push_back(FuzzText::TagAsUtf8(Json));
	}
	return Seeds;
}
