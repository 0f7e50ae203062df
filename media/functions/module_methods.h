// The module methods' functions, declared from their table.
#ifndef MOVORA_MODULE_METHODS_H
#define MOVORA_MODULE_METHODS_H

#include "host/host_binders.h"
#include "module_methods.def"

namespace movora {

#define MOVORA_DECLARE_MODULE_METHOD(function, result, parameters, declaration) result KIVO_CALL function parameters;
MOVORA_MODULE_METHODS(MOVORA_DECLARE_MODULE_METHOD)
#undef MOVORA_DECLARE_MODULE_METHOD

#define MOVORA_COUNT_MODULE_METHOD(...) +1
enum : uint32_t { kModuleMethodCount = 0 MOVORA_MODULE_METHODS(MOVORA_COUNT_MODULE_METHOD) };
#undef MOVORA_COUNT_MODULE_METHOD

}  // namespace movora

#endif
