#include "Modules/ModuleManager.h"

// Loading the module runs no code of its own: its classes are registered with the
// object system, and its workers start on first use.
IMPLEMENT_MODULE(FDefaultModuleImpl, WebCommunication)
