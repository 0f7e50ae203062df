// The generated operations: one slot per QuickTime operation, filled from
// the dispatcher on first use, and the component calls by selector.
#include "quicktime.h"

#include <type_traits>

namespace qt {

namespace {

void* Resolve(const char* name) {
    const QuickTimeEntries* quickTime = LoadedQuickTime();
    return quickTime != nullptr ? quickTime->dispatcher(name) : nullptr;
}

template <typename T>
int32_t Word(T value) {
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<int32_t>(value);
    } else {
        return static_cast<int32_t>(value);
    }
}

template <typename... Words>
ComponentResult CallBySelector(ComponentInstance instance, int16_t selector, ComponentResult missing,
                               Words... lastParameterFirst) {
    const QuickTimeEntries* quickTime = LoadedQuickTime();
    if (quickTime == nullptr) return missing;
    ComponentParameters<sizeof...(Words)> block = {0, static_cast<uint8_t>(4 * sizeof...(Words)), selector,
                                                   {Word(lastParameterFirst)...}};
    return quickTime->callComponent(instance, &block);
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

#define MOVORA_DEFINE_OPERATION(result, name, parameters, arguments, missing)  \
    void* name##Slot;                                                          \
    __attribute__((noinline, cold)) result name##FirstUse parameters {         \
        typedef result(QT_CALL * Operation) parameters;                        \
        void* address = Resolve(#name);                                        \
        if (address == nullptr) return missing;                                \
        name##Slot = address;                                                  \
        return reinterpret_cast<Operation>(address) arguments;                 \
    }
MOVORA_QUICKTIME_OPERATIONS(MOVORA_DEFINE_OPERATION)
#undef MOVORA_DEFINE_OPERATION

#define MOVORA_DEFINE_COMPONENT_CALL(result, name, selector, parameters, words, missing)       \
    result name(ComponentInstance instance MOVORA_PARAMETERS_AFTER_INSTANCE parameters) {      \
        return ComponentResultAs<result>(                                                      \
            CallBySelector(instance, selector, missing MOVORA_PARAMETERS_AFTER_INSTANCE words)); \
    }
MOVORA_COMPONENT_CALLS(MOVORA_DEFINE_COMPONENT_CALL)
#undef MOVORA_DEFINE_COMPONENT_CALL

}  // namespace qt
