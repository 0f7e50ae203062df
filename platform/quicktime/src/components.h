// The Component Manager: a registry of components, each an entry routine that
// receives every request of its instances as a parameter block.
#ifndef QTS_COMPONENTS_H
#define QTS_COMPONENTS_H

#include <stdint.h>

#include <string>

#include "qt_api.h"

// What a component answers to a request it cannot carry out for want of
// memory (when fault injection fails the request).
typedef ComponentResult (*FailedAnswerProc)(int16_t what);

struct ComponentRecord {
    ComponentDescription description;
    // The bytes GetComponentInfo hands out: QuickTime's own components give a
    // length-prefixed string; a registered component gives the bytes of the
    // handle it was registered with, as they were.
    std::string name;
    std::string info;
    ComponentRoutineProcPtr entry;
    bool builtIn;
    FailedAnswerProc failedAnswer = nullptr;  // null: memFullErr for every request
};

struct ComponentInstanceRecord {
    ComponentRecord* component;
    Handle storage;
    OSErr error;
};

namespace qts {

// The manufacturer code of the components QuickTime itself provides.
constexpr OSType kQuickTimeManufacturer = QT_FOUR_CHAR('a', 'p', 'p', 'l');

// A component of QuickTime's own, with its name and information as text.
Component RegisterComponentEntry(const ComponentDescription& description, ComponentRoutineProcPtr entry,
                                 const std::string& name, const std::string& info, bool builtIn,
                                 FailedAnswerProc failedAnswer = nullptr);
ComponentRecord* FindComponentRecord(Component component);
// The live instance, or null after counting a misuse.
ComponentInstanceRecord* FindInstance(ComponentInstance instance);
// The instance's record if it is still open, as this QuickTime asks after
// calling out to a client; null, and no misuse, when it is not.
ComponentInstanceRecord* OpenInstanceRecord(ComponentInstance instance);
Component FindNext(Component after, const ComponentDescription* looking);

// Opening asks the component's entry to open the instance; an instance whose
// open request fails is not kept.
// Components with open instances stay registered (validInstancesExist).
OSErr UnregisterComponentEntry(Component component);
OSErr OpenInstance(Component component, ComponentInstance* instance);
OSErr CloseInstance(ComponentInstance instance);

// A request to an instance, without counting an operation.
ComponentResult CallInstance(ComponentInstance instance, ComponentParameters* params);
ComponentResult CallWithStorage(Handle storage, ComponentParameters* params, ProcPtr function);

int32_t LiveInstanceCount(OSType componentTypeOrZero);
void CloseAllInstances();
void ForgetRegisteredComponents();  // leaves the built-in ones

// Builds the parameter block of a request from the documented call's
// parameters after the instance, the first of them in params[0], and makes it.
template <class... Words>
ComponentResult Request(ComponentInstance instance, int16_t selector, Words... words) {
    struct Block {
        uint8_t flags;
        uint8_t paramSize;
        int16_t what;
        int32_t params[sizeof...(Words) + 1];
    } block{0, static_cast<uint8_t>(4 * sizeof...(Words)), selector, {(int32_t)(intptr_t)words..., 0}};
    return CallInstance(instance, reinterpret_cast<ComponentParameters*>(&block));
}

// The first parameter of a request after the instance, params[0].
int32_t FirstParameter(const ComponentParameters* params);

// Answers the Component Manager's own requests that every built-in
// component answers alike; false when the selector is not one of them.
bool AnswerStandardRequest(const ComponentParameters* params, int32_t version, ComponentResult* result);

}  // namespace qts

#endif
