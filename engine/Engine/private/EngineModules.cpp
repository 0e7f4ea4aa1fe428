#include "Modules/ModuleManager.h"

// The engine's own modules. Core and CoreUObject sit below the module manager and
// cannot register themselves, so the engine registers them; the engine loop loads
// all three by name before any phase.
IMPLEMENT_MODULE(FDefaultModuleImpl, Core)
IMPLEMENT_MODULE(FDefaultModuleImpl, CoreUObject)
IMPLEMENT_MODULE(FDefaultModuleImpl, Engine)
