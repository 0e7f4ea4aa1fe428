// Reflection of the Engine module's types.
#include "GameFramework/Actor.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Math/Vector.h"
#include "UObject/Registration.h"

// Vectors compare and hash by value, so sets and maps of them work through
// reflection; their text is the member-wise "(X=1.000000,Y=2.000000,Z=3.000000)".
template <>
struct TStructOpsTypeTraits<FVector> : TStructOpsTypeTraitsBase2<FVector>
{
	static constexpr bool WithIdenticalViaEquality = true;
	static constexpr bool WithGetTypeHash = true;
};

// The engine declares its math structs with the object system's own types, so
// their path is "/Script/CoreUObject.Vector".
static FPackageRegistrant MathStructsRegistrant(TEXT("/Script/CoreUObject"), [](FPackageBuilder& Package)
{
	Package.Struct<FVector>(TEXT("Vector"))
		.Property(TEXT("X"), &FVector::X)
		.Property(TEXT("Y"), &FVector::Y)
		.Property(TEXT("Z"), &FVector::Z);
});

static FPackageRegistrant EngineRegistrant(TEXT("/Script/Engine"), [](FPackageBuilder& Package)
{
	Package.Class<UBlueprintFunctionLibrary>(TEXT("BlueprintFunctionLibrary"), CLASS_Abstract);
	Package.Class<USceneComponent>(TEXT("SceneComponent"))
		.Property(TEXT("RelativeLocation"), &USceneComponent::RelativeLocation);
	Package.Class<AActor>(TEXT("Actor"))
		.Property(TEXT("RootComponent"), &AActor::RootComponent)
		.Function<&AActor::GetDistanceTo>(TEXT("GetDistanceTo"), {TEXT("OtherActor")}, FUNC_BlueprintCallable | FUNC_BlueprintPure)
		.Function<&AActor::GetActorLocation>(TEXT("K2_GetActorLocation"), {}, FUNC_BlueprintCallable | FUNC_BlueprintPure);
});
