// The operations' first use, and the component calls: each builds its
// parameter block in QuickTime's order and hands it to CallComponent.
#include "quicktime.h"

#include <type_traits>

namespace qt {

void* g_dispatcher = nullptr;

namespace {

// A parameter as the block holds it: one 32-bit word, shorter values
// widened with their sign, pointers by address.
template <typename T>
int32_t Word(T value) {
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<int32_t>(value);
    } else {
        return static_cast<int32_t>(value);
    }
}

template <int N>
struct ParameterBlock {
    uint8_t flags;
    uint8_t paramSize;
    int16_t what;
    int32_t params[N > 0 ? N : 1];
};
static_assert(offsetof(ParameterBlock<2>, params) == offsetof(ComponentParameters, params), "block header");

template <typename... Parameters>
ComponentResult CallBySelector(ComponentInstance instance, int16_t what, Parameters... parameters) {
    ParameterBlock<sizeof...(Parameters)> block = {
        0, static_cast<uint8_t>(4 * sizeof...(Parameters)), what, {Word(parameters)...}};
    return CallComponent(instance, reinterpret_cast<ComponentParameters*>(&block));
}

// A component call answers one word; for calls documented to answer a
// reference (MCGetIndMovie) the word is that reference.
template <typename Result>
Result ComponentResultAs(ComponentResult word) {
    if constexpr (std::is_pointer_v<Result>) {
        return reinterpret_cast<Result>(word);
    } else {
        return static_cast<Result>(word);
    }
}

}  // namespace

#define MOVORA_DEFINE_FIRST_USE(result, name, selector, parameters, arguments, missing) \
    __attribute__((noinline, cold)) result name##FirstUse parameters {                  \
        if (!ReachQuickTime()) return missing;                                          \
        return Dispatch<result, selector> arguments;                                    \
    }
MOVORA_QUICKTIME_OPERATIONS(MOVORA_DEFINE_FIRST_USE)
#undef MOVORA_DEFINE_FIRST_USE

#define MOVORA_DEFINE_COMPONENT_CALL(result, name, selector, parameters, arguments, missing) \
    result name(ComponentInstance instance MOVORA_PARAMETERS_AFTER_INSTANCE parameters) {    \
        if (g_dispatcher == nullptr && !ReachQuickTime()) return missing;                    \
        return ComponentResultAs<result>(                                                    \
            CallBySelector(instance, selector MOVORA_PARAMETERS_AFTER_INSTANCE arguments));  \
    }
MOVORA_COMPONENT_CALLS(MOVORA_DEFINE_COMPONENT_CALL)
#undef MOVORA_DEFINE_COMPONENT_CALL

}  // namespace qt
