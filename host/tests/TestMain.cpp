#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

// Reflection is completed once, as the engine does at start-up.
int main(int argc, char** argv)
{
	testing::InitGoogleTest(&argc, argv);
	ProcessNewlyLoadedUObjects();
	return RUN_ALL_TESTS();
}
