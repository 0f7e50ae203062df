// Binders for the host entries of this deliverable: each has the entry's own
// name, arguments and result, so plug-in code calls the host as if it were
// linked to it. A binder fills its slot on first use and, when the host has
// no such entry, gives the table's value when missing.
#ifndef KIVO_HOST_BINDERS_H
#define KIVO_HOST_BINDERS_H

#include "host_entries.def"
#include "kivo_records.h"

#if defined(KIVO_FOR_MOVORA) == defined(KIVO_FOR_TABRIN)
#error "compile host/ for exactly one deliverable: KIVO_FOR_MOVORA or KIVO_FOR_TABRIN"
#endif

#define KIVO_BOUND_BY_both(...) __VA_ARGS__
#ifdef KIVO_FOR_MOVORA
#define KIVO_BOUND_BY_Movora(...) __VA_ARGS__
#define KIVO_BOUND_BY_Tabrin(...)
#else
#define KIVO_BOUND_BY_Movora(...)
#define KIVO_BOUND_BY_Tabrin(...) __VA_ARGS__
#endif

namespace kivo {

// The resolver the host passed to KIVOPluginMain; set before anything else.
extern HostEntryResolver g_resolver;

// Asks the stored resolver for an entry; null when there is none (or no resolver).
void* ResolveHostEntry(const char* name);

// One HostEntrySlot per entry. It starts out holding the entry's FirstUse
// function, which looks the entry up; the first lookup that finds the entry
// puts the entry's own address there, and it never changes afterwards.
struct HostEntrySlot {
    void* address;
};

// A binder is inline so that it costs the caller one indirect call through
// its slot, filled or not; the first use (and every use while the host lacks
// the entry) reaches the out-of-line FirstUse function that way.
#define KIVO_DECLARE_BINDER(by, result, name, parameters, arguments, missing)                           \
    KIVO_BOUND_BY_##by(                                                                                 \
        extern HostEntrySlot name##Slot KIVO_LIBRARY_LOCAL; result KIVO_CALL name##FirstUse parameters; \
        inline result name parameters {                                                                 \
            typedef result(KIVO_CALL* Entry) parameters;                                                \
            return reinterpret_cast<Entry>(name##Slot.address) arguments;                               \
        } /* Whether the host has the entry, as far as a call has asked. */                             \
        inline bool name##Bound() { return name##Slot.address != KIVO_FUNCTION(name##FirstUse); })
KIVO_HOST_ENTRIES(KIVO_DECLARE_BINDER)
#undef KIVO_DECLARE_BINDER

#ifdef KIVO_FOR_MOVORA
// Raising an event: the host wants the word it wrote into the event's record.
inline void* GetEventInstance(HostObject instance, const EventDefinition* event) {
    return GetEventInstance(instance, event->hostWord);
}
#endif

// The deliverable's own start-up, run as the last step of KIVOPluginMain.
void PluginStartUp();

}  // namespace kivo

#endif
