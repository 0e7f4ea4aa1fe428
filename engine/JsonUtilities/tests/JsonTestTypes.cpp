/*
 * Describes the test structs, enums, classes and the delegate to the reflection system, so that
 * code walking properties can find members by name, type and flags. RegisterJsonTestTypes makes
 * one builder call for each type, and most chained calls pair a reflected name with a member
 * pointer. The Registrant object at the end ties that function to the package name. The list is
 * kept by hand, so a member added to the header also needs a line here.
 */
#include "JsonTestTypes.h"

#include "UObject/Registration.h"

// Makes the engine compare and hash this struct with its own operator== and GetTypeHash, as its
// use as a map key requires. A specialisation has to be declared before anything instantiates the
// template for the same type, so it stands ahead of the registration.
template <>
struct TStructOpsTypeTraits<FJsonTestInner> : TStructOpsTypeTraitsBase2<FJsonTestInner>
{
	static constexpr bool WithIdenticalViaEquality = true;
	static constexpr bool WithGetTypeHash = true;
};

namespace
{
	constexpr EPropertyFlags Visible = CPF_Edit | CPF_BlueprintVisible;
	// For pointers that own their object: it belongs to the holder and is exported with it,
	// instead of being named as a reference.
	constexpr EPropertyFlags Instanced = Visible | CPF_PersistentInstance | CPF_ExportObject | CPF_InstancedReference;

	void RegisterJsonTestTypes(FPackageBuilder& Package)
	{
		// The values are repeated by hand and have to match the header's order, where Alpha is 0
		// and Beta is 1.
		Package.Enum<EJsonTestKind>(TEXT("EJsonTestKind"), {{TEXT("Alpha"), 0}, {TEXT("Beta"), 1}});
		// The enumerators belong to a plain enum inside a namespace, so the form is given
		// explicitly.
		Package.EnumWithForm<EJsonTestLegacy::Type>(TEXT("EJsonTestLegacy"), UEnum::ECppForm::Namespaced, {{TEXT("First"), 0}, {TEXT("Second"), 1}});

		Package.Struct<FJsonTestNames>(TEXT("JsonTestNames"))
			.Property(TEXT("Name"), &FJsonTestNames::Name)
			.Property(TEXT("PlayerID"), &FJsonTestNames::PlayerID)
			.Property(TEXT("ID"), &FJsonTestNames::ID)
			.Property(TEXT("IDNumber"), &FJsonTestNames::IDNumber)
			.Property(TEXT("GUIDValue"), &FJsonTestNames::GUIDValue)
			.Property(TEXT("_Value"), &FJsonTestNames::_Value);
		Package.Struct<FJsonTestInner>(TEXT("JsonTestInner"))
			.Property(TEXT("Value"), &FJsonTestInner::Value)
			.Property(TEXT("Label"), &FJsonTestInner::Label);
		Package.Struct<FJsonTestBase>(TEXT("JsonTestBase"))
			.Property(TEXT("BaseValue"), &FJsonTestBase::BaseValue);
		// The header's UPROPERTY specifiers carry neither the deprecated flag of Old nor the
		// SaveGame flag of Inner; both are set here alone.
		Package.Struct<FJsonTestFlags>(TEXT("JsonTestFlags"))
			.Super<FJsonTestBase>()
			.Property(TEXT("Plain"), &FJsonTestFlags::Plain)
			.Property(TEXT("Temporary"), &FJsonTestFlags::Temporary, Visible | CPF_Transient)
			.Property(TEXT("Old"), &FJsonTestFlags::Old, Visible | CPF_Deprecated)
			.Property(TEXT("Saved"), &FJsonTestFlags::Saved, Visible | CPF_SaveGame)
			.Property(TEXT("Inner"), &FJsonTestFlags::Inner, Visible | CPF_SaveGame);
		// C++ has no pointer to a bitfield member, so bBit and bOtherBit each pass a setter
		// instead. A setter must turn on its own bit and no other, since both may share one byte.
		Package.Struct<FJsonTestNumbers>(TEXT("JsonTestNumbers"))
			.Property(TEXT("I8"), &FJsonTestNumbers::I8)
			.Property(TEXT("I16"), &FJsonTestNumbers::I16)
			.Property(TEXT("I32"), &FJsonTestNumbers::I32)
			.Property(TEXT("I64"), &FJsonTestNumbers::I64)
			.Property(TEXT("U8"), &FJsonTestNumbers::U8)
			.Property(TEXT("U16"), &FJsonTestNumbers::U16)
			.Property(TEXT("U32"), &FJsonTestNumbers::U32)
			.Property(TEXT("U64"), &FJsonTestNumbers::U64)
			.Property(TEXT("F"), &FJsonTestNumbers::F)
			.Property(TEXT("D"), &FJsonTestNumbers::D)
			.Property(TEXT("bFlag"), &FJsonTestNumbers::bFlag)
			.BitfieldProperty(TEXT("bBit"), [](FJsonTestNumbers& V) { V.bBit = 1; })
			.BitfieldProperty(TEXT("bOtherBit"), [](FJsonTestNumbers& V) { V.bOtherBit = 1; })
			.Property(TEXT("Kind"), &FJsonTestNumbers::Kind)
			.Property(TEXT("Legacy"), &FJsonTestNumbers::Legacy);
		Package.Struct<FJsonTestContainers>(TEXT("JsonTestContainers"))
			.Property(TEXT("Numbers"), &FJsonTestContainers::Numbers)
			.Property(TEXT("Inners"), &FJsonTestContainers::Inners)
			.Property(TEXT("Tags"), &FJsonTestContainers::Tags)
			.Property(TEXT("Scores"), &FJsonTestContainers::Scores)
			.Property(TEXT("ByNumber"), &FJsonTestContainers::ByNumber)
			.Property(TEXT("ById"), &FJsonTestContainers::ById)
			.Property(TEXT("ByFloat"), &FJsonTestContainers::ByFloat)
			.Property(TEXT("ByKind"), &FJsonTestContainers::ByKind)
			.Property(TEXT("ByStruct"), &FJsonTestContainers::ByStruct)
			.Property(TEXT("Fixed"), &FJsonTestContainers::Fixed)
			.Property(TEXT("FixedDoubles"), &FJsonTestContainers::FixedDoubles);
		Package.Struct<FJsonTestValues>(TEXT("JsonTestValues"))
			.Property(TEXT("Str"), &FJsonTestValues::Str)
			.Property(TEXT("Name"), &FJsonTestValues::Name)
			.Property(TEXT("Text"), &FJsonTestValues::Text)
			.Property(TEXT("Linear"), &FJsonTestValues::Linear)
			.Property(TEXT("Color"), &FJsonTestValues::Color)
			.Property(TEXT("When"), &FJsonTestValues::When)
			.Property(TEXT("Guid"), &FJsonTestValues::Guid)
			.Property(TEXT("Inner"), &FJsonTestValues::Inner)
			.Property(TEXT("Extra"), &FJsonTestValues::Extra);

		Package.DelegateSignature<FJsonTestDelegate>();
		Package.Class<UJsonTestObject>(TEXT("JsonTestObject"))
			.Property(TEXT("Value"), &UJsonTestObject::Value)
			.Property(TEXT("Child"), &UJsonTestObject::Child, Instanced)
			.Function<&UJsonTestObject::Notify>(TEXT("Notify"), {TEXT("NewValue")});
		Package.Class<UJsonTestDerived>(TEXT("JsonTestDerived"))
			.Property(TEXT("Extra"), &UJsonTestDerived::Extra);
		Package.Class<UJsonTestAbstract>(TEXT("JsonTestAbstract"), CLASS_Abstract);
		Package.Class<UJsonTestConcrete>(TEXT("JsonTestConcrete"));
		Package.Class<UJsonTestUnrelated>(TEXT("JsonTestUnrelated"));
		Package.Struct<FJsonTestReferences>(TEXT("JsonTestReferences"))
			.Property(TEXT("Weak"), &FJsonTestReferences::Weak)
			.Property(TEXT("Soft"), &FJsonTestReferences::Soft)
			.Property(TEXT("Lazy"), &FJsonTestReferences::Lazy)
			.Property(TEXT("Delegate"), &FJsonTestReferences::Delegate);
		// Plain leaves out the instancing flags, so the same pointer type is covered both as a
		// reference and as an owned object.
		Package.Struct<FJsonTestObjects>(TEXT("JsonTestObjects"))
			.Property(TEXT("Instanced"), &FJsonTestObjects::Instanced, Instanced)
			.Property(TEXT("Plain"), &FJsonTestObjects::Plain)
			.Property(TEXT("InstancedArray"), &FJsonTestObjects::InstancedArray, Instanced)
			.Property(TEXT("OfAbstract"), &FJsonTestObjects::OfAbstract, Instanced)
			.Property(TEXT("Class"), &FJsonTestObjects::Class);
	}

	const FPackageRegistrant Registrant(TEXT("/Script/JsonUtilitiesTests"), &RegisterJsonTestTypes);
}
