#pragma once

#include "CoreUObject.h"
#include "Math/Vector.h"

// A component with a place in the world. Components are not attached to one
// another here, so a component's location relative to its parent is its world
// location.
UCLASS()
class USceneComponent : public UObject
{
	DECLARE_UCLASS(USceneComponent, UObject)
public:
	UPROPERTY() FVector RelativeLocation;

	FVector GetComponentLocation() const { return RelativeLocation; }
	void SetWorldLocation(const FVector& NewLocation) { RelativeLocation = NewLocation; }
};
