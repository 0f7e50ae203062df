// Movora's way to QuickTime: every operation by its documented name, each
// reached through a slot filled on first use. Until QuickTime is loaded and
// bound, or where the loaded QuickTime lacks an operation, the operation
// does nothing and answers -2095 or null.
#ifndef MOVORA_QUICKTIME_H
#define MOVORA_QUICKTIME_H

#include "host/kivo_records.h"
#include "quicktime_operations.def"
#include "quicktime_types.h"

namespace qt {

// An operation is inline so that a filled slot costs the caller one test and
// one indirect call; the first use, and every use while QuickTime or the
// operation is missing, goes through the out-of-line FirstUse function.
#define MOVORA_DECLARE_OPERATION(result, name, parameters, arguments, missing)   \
    extern void* name##Slot KIVO_LIBRARY_LOCAL;             \
    result name##FirstUse parameters;                                          \
    inline result name parameters {                                            \
        typedef result(QT_CALL * Operation) parameters;                        \
        void* address = name##Slot;                                            \
        if (__builtin_expect(address != nullptr, 1)) {                         \
            return reinterpret_cast<Operation>(address) arguments;             \
        }                                                                      \
        return name##FirstUse arguments;                                       \
    }
MOVORA_QUICKTIME_OPERATIONS(MOVORA_DECLARE_OPERATION)
#undef MOVORA_DECLARE_OPERATION

#define MOVORA_DECLARE_COMPONENT_CALL(result, name, selector, parameters, words, missing) \
    result name(ComponentInstance instance MOVORA_PARAMETERS_AFTER_INSTANCE parameters);
#define MOVORA_PARAMETERS_AFTER_INSTANCE(...) __VA_OPT__(, ) __VA_ARGS__
MOVORA_COMPONENT_CALLS(MOVORA_DECLARE_COMPONENT_CALL)
#undef MOVORA_DECLARE_COMPONENT_CALL

// The three entries of a loaded QuickTime, or null while it cannot be
// loaded; each call that finds no QuickTime tries to load it again.
struct QuickTimeEntries {
    void* (QT_CALL* dispatcher)(const char* operation);
    ComponentResult (QT_CALL* callComponent)(ComponentInstance instance, void* parameters);
    void* callComponentFunctionWithStorage;
};
const QuickTimeEntries* LoadedQuickTime();

}  // namespace qt

#endif
