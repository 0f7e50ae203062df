// Movora's way to QuickTime: every operation by its documented name and
// signature, reached through QuickTime's dispatcher by its selector. Until
// QuickTime is loaded and bound, every operation does nothing and answers
// -2095 (qtmlUninitialized) or null.
#ifndef MOVORA_QUICKTIME_H
#define MOVORA_QUICKTIME_H

#include "host/kivo_records.h"
#include "quicktime_operations.def"
#include "quicktime_types.h"

namespace qt {

// theQuickTimeDispatcher once QuickTime is loaded and its three entries are
// bound; null until then.
extern void* g_dispatcher KIVO_LIBRARY_LOCAL;

// Loads and binds QuickTime if that has not been done; false while it cannot
// be. Nothing is kept from a failed attempt, so the next call tries again.
bool ReachQuickTime();

// How QuickTime's client library reaches an operation: the selector in EAX,
// then a jump to the dispatcher with the caller's cdecl frame untouched
// (return address, then the documented arguments). Declaring the selector
// as a register parameter compiles exactly that into the caller: EAX is
// loaded, the arguments stay where cdecl puts them, and the caller pops them.
#define QT_ROUTE __attribute__((regparm(1)))

template <typename Result, uint32_t Selector, typename... Parameters>
inline Result Dispatch(Parameters... arguments) {
    typedef Result(QT_ROUTE * Route)(uint32_t selector, Parameters...);
    return reinterpret_cast<Route>(g_dispatcher)(Selector, arguments...);
}

// An operation is inline so that a bound dispatcher costs the caller one
// test; the first use, and every use while QuickTime is missing, goes
// through the out-of-line FirstUse function.
#define MOVORA_DECLARE_OPERATION(result, name, selector, parameters, arguments, missing) \
    result name##FirstUse parameters;                                                    \
    inline result name parameters {                                                      \
        if (__builtin_expect(g_dispatcher != nullptr, 1)) {                              \
            return Dispatch<result, selector> arguments;                                 \
        }                                                                                \
        return name##FirstUse arguments;                                                 \
    }
MOVORA_QUICKTIME_OPERATIONS(MOVORA_DECLARE_OPERATION)
#undef MOVORA_DECLARE_OPERATION

#define MOVORA_PARAMETERS_AFTER_INSTANCE(...) __VA_OPT__(, ) __VA_ARGS__
#define MOVORA_DECLARE_COMPONENT_CALL(result, name, selector, parameters, arguments, missing) \
    result name(ComponentInstance instance MOVORA_PARAMETERS_AFTER_INSTANCE parameters);
MOVORA_COMPONENT_CALLS(MOVORA_DECLARE_COMPONENT_CALL)
#undef MOVORA_DECLARE_COMPONENT_CALL

}  // namespace qt

#endif
