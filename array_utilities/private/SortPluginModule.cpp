#include "Modules/ModuleManager.h"

// The module needs nothing at start-up or shut-down: its nodes keep no state.
IMPLEMENT_MODULE(FDefaultModuleImpl, SortPlugin)
