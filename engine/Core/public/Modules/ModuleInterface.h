#pragma once

// What the engine calls on a module it loads and unloads.
class IModuleInterface
{
public:
	virtual ~IModuleInterface() = default;

	// Right after the module is loaded.
	virtual void StartupModule() {}
	// Before the module is unloaded; at shutdown modules go in reverse load order.
	virtual void ShutdownModule() {}
};

// The implementation of a module that has nothing to start or stop: loading it
// runs no code of its own.
class FDefaultModuleImpl : public IModuleInterface
{
};
