#pragma once

#include "ContentDiagnostics.h"
#include "ContentSyntax.h"
#include "CoreUObject.h"

#include <vector>

// A delegate variable that must be bound to the new instance's own function, as a
// Blueprint does when it passes one of its functions to a node's delegate pin.
struct FContentDelegateBinding
{
	FDelegateProperty* Member = nullptr;
	FName Function;
};

// A content file compiled to a Blueprint class (derived from UContentObject): its
// variables are members, its functions and its graph (the ubergraph, entered at
// linkage 0 and after each wait at that wait's linkage) are script functions.
struct FCompiledContent
{
	FString File;
	UClass* Class = nullptr;
	UFunction* Ubergraph = nullptr;
	std::vector<FContentDelegateBinding> DelegateBindings;
};

// Compiles a parsed content file. False, with every fault added to OutErrors in
// line order: unknown types, classes, functions, parameters or events, values of
// the wrong type, names declared twice, a wait outside the graph, and the like.
bool CompileContentScript(const FContentScript& Script, FCompiledContent& OutContent, TArray<FContentError>& OutErrors);
