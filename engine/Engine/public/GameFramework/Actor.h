#pragma once

#include "Components/SceneComponent.h"
#include "CoreUObject.h"
#include "Math/Vector.h"

// An object placed in the world. Its location is that of its root component;
// an actor without one stands at the origin and cannot be moved.
UCLASS()
class AActor : public UObject
{
	DECLARE_UCLASS(AActor, UObject)
public:
	// Reflected, so the garbage collector keeps the component with its actor.
	UPROPERTY() USceneComponent* RootComponent = nullptr;

	USceneComponent* GetRootComponent() const { return RootComponent; }
	void SetRootComponent(USceneComponent* NewRootComponent) { RootComponent = NewRootComponent; }

	FVector GetActorLocation() const;
	// Moves the root component; false (and nothing moves) without one.
	bool SetActorLocation(const FVector& NewLocation);
	// The distance between the two actors' locations; 0 for a null actor.
	UFUNCTION(BlueprintPure) float GetDistanceTo(const AActor* OtherActor) const;
};
