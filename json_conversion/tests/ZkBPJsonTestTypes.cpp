/*
 * Registers the reflected types that the tests convert: two small structs, an enum, two object
 * classes and a profile that gathers many kinds of member. The order of the Property calls is part
 * of what the tests check, since members are written and read in that order.
 */
#include "ZkBPJsonTestTypes.h"

#include "UObject/Registration.h"

namespace
{
	constexpr EPropertyFlags Visible = CPF_Edit | CPF_BlueprintVisible;
	// Members with these flags are written as nested objects with a _ClassName, as the tests show
	// for Held and Spare.
	constexpr EPropertyFlags Instanced = Visible | CPF_PersistentInstance | CPF_ExportObject | CPF_InstancedReference;

	void RegisterZkBPJsonTestTypes(FPackageBuilder& Package)
	{
		// A test relies on "Sleepy" not being an entry here.
		Package.Enum<EZkTestMood>(TEXT("EZkTestMood"), {{TEXT("Calm"), 0}, {TEXT("Angry"), 1}});
		Package.Struct<FZkTestSimple>(TEXT("ZkTestSimple"))
			.Property(TEXT("Count"), &FZkTestSimple::Count)
			.Property(TEXT("Label"), &FZkTestSimple::Label)
			.Property(TEXT("bEnabled"), &FZkTestSimple::bEnabled);
		Package.Struct<FZkTestPoint>(TEXT("ZkTestPoint"))
			.Property(TEXT("X"), &FZkTestPoint::X)
			.Property(TEXT("Y"), &FZkTestPoint::Y);
		// Next is instanced, so items can nest, and two of them can form the cycle that a test
		// needs.
		Package.Class<UZkTestItem>(TEXT("ZkTestItem"))
			.Property(TEXT("Level"), &UZkTestItem::Level)
			.Property(TEXT("Next"), &UZkTestItem::Next, Instanced);
		Package.Class<UZkTestRareItem>(TEXT("ZkTestRareItem"))
			.Property(TEXT("Rarity"), &UZkTestRareItem::Rarity);
		// Count must stay before Mood and Mood before Title, or the test of a read that fails
		// part-way loses its meaning. Cache and Legacy carry the transient and deprecated flags,
		// which writing leaves out when SkipFlags is 0.
		Package.Struct<FZkTestProfile>(TEXT("ZkTestProfile"))
			.Property(TEXT("Count"), &FZkTestProfile::Count)
			.Property(TEXT("BigId"), &FZkTestProfile::BigId)
			.Property(TEXT("PlatformId"), &FZkTestProfile::PlatformId)
			.Property(TEXT("Ratio"), &FZkTestProfile::Ratio)
			.Property(TEXT("Precise"), &FZkTestProfile::Precise)
			.Property(TEXT("bActive"), &FZkTestProfile::bActive)
			.Property(TEXT("Mood"), &FZkTestProfile::Mood)
			.Property(TEXT("Title"), &FZkTestProfile::Title)
			.Property(TEXT("Tag"), &FZkTestProfile::Tag)
			.Property(TEXT("Caption"), &FZkTestProfile::Caption)
			.Property(TEXT("Created"), &FZkTestProfile::Created)
			.Property(TEXT("Tint"), &FZkTestProfile::Tint)
			.Property(TEXT("Paint"), &FZkTestProfile::Paint)
			.Property(TEXT("Home"), &FZkTestProfile::Home)
			.Property(TEXT("Path"), &FZkTestProfile::Path)
			.Property(TEXT("Extremes"), &FZkTestProfile::Extremes)
			.Property(TEXT("Labels"), &FZkTestProfile::Labels)
			.Property(TEXT("ByRank"), &FZkTestProfile::ByRank)
			.Property(TEXT("ByWeight"), &FZkTestProfile::ByWeight)
			.Property(TEXT("ByName"), &FZkTestProfile::ByName)
			.Property(TEXT("ByMood"), &FZkTestProfile::ByMood)
			.Property(TEXT("Slots"), &FZkTestProfile::Slots)
			.Property(TEXT("Held"), &FZkTestProfile::Held, Instanced)
			.Property(TEXT("Spare"), &FZkTestProfile::Spare, Instanced)
			.Property(TEXT("Linked"), &FZkTestProfile::Linked)
			.Property(TEXT("Cache"), &FZkTestProfile::Cache, Visible | CPF_Transient)
			.Property(TEXT("Legacy"), &FZkTestProfile::Legacy, Visible | CPF_Deprecated);
	}

	// Only hands over the callback; the test program's main completes reflection before the tests
	// run.
	const FPackageRegistrant Registrant(TEXT("/Script/ZkBPJsonTests"), &RegisterZkBPJsonTestTypes);
}
