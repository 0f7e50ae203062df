// Registration: the host keeps each record's address and writes its own
// fields back into it, a data offset per class or control (each one
// different, so that a function using another record's offset is caught)
// and a word per event record.
#include <algorithm>

#include "declaration.h"
#include "host_entries.h"
#include "host_state.h"

namespace simhost {

namespace {

// Offsets grow with the number of records registered so far.
uint32_t NextDataOffset() { return 12 + 8 * static_cast<uint32_t>(State().registrations.size()); }

// A word is kEventWordBase plus the index of the slot about to be appended: with two slots taken,
// the next event gets base + 2. GetEventInstance subtracts the base to find the slot again, so
// slots must keep their positions. An event without a declaration still takes a slot, under the
// name parsed from empty text.
void AssignEventWords(const void* owner, EventDefinition* events, uint32_t count) {
    for (uint32_t i = 0; events != nullptr && i < count; ++i) {
        Declaration d = ParseDeclaration(events[i].declaration ? events[i].declaration : "");
        events[i].hostWord = kEventWordBase + static_cast<uint32_t>(State().eventSlots.size());
        State().eventSlots.push_back({&events[i], LowerCase(d.name), owner});
    }
}

// A refusal is recorded as a violation, which Audit reports; the callers then return before
// writing anything into the record.
bool Accepts(uint32_t version, const char* name, const char* what) {
    if (version == kKIVOInterfaceVersion && name != nullptr) return true;
    State().violations.push_back(std::string(what) + " record refused: version or name");
    return false;
}

}  // namespace

const std::vector<Registration>& Registrations() { return State().registrations; }

// Has to run before the library's entry point, because each registration is stamped with the
// library current at that moment.
void BeginLoading(const void* library) { State().loadingLibrary = library; }

// The records of an unloaded library are gone with it: the host forgets them
// and their events, whose words stay taken but lead nowhere.
void ForgetRegistrationsOf(const void* library) {
    auto& registrations = State().registrations;
    for (const Registration& r : registrations) {
        if (r.library != library) continue;
        for (EventSlot& slot : State().eventSlots) {
            // The slot is blanked, not erased: erasing would shift the later slots, and words
            // already written into other records would lead to the wrong events.
            if (slot.owner == r.record) slot = EventSlot{nullptr, "", nullptr};
        }
    }
    // The registrations go last, since the loop above needs them to tell which records, and so
    // which event slots, belonged to the library.
    registrations.erase(std::remove_if(registrations.begin(), registrations.end(),
                                       [&](const Registration& r) { return r.library == library; }),
                        registrations.end());
}
int ReportedInterfaceVersion() { return State().reportedVersion; }

const ClassDefinition* FindClass(const std::string& name) {
    for (const Registration& r : State().registrations) {
        // The kind is tested before the cast because record is an untyped pointer. Names match
        // without regard to case, and the earliest registration wins.
        if (r.kind == RecordKind::Class && LowerCase(r.name) == LowerCase(name)) {
            return static_cast<const ClassDefinition*>(r.record);
        }
    }
    return nullptr;
}

const ControlDefinition* FindControl(const std::string& name) {
    for (const Registration& r : State().registrations) {
        if (r.kind == RecordKind::Control && LowerCase(r.name) == LowerCase(name)) {
            return static_cast<const ControlDefinition*>(r.record);
        }
    }
    return nullptr;
}

void SetEventHandler(HostObject instance, const std::string& eventName, void* handler) {
    if (ObjectInfo* info = LiveObject(instance, "SetEventHandler")) {
        // The key is lower-cased like the slot's eventName, so GetEventInstance finds it whatever
        // case the caller used. Setting the same event again replaces the handler.
        info->handlers[LowerCase(eventName)] = handler;
    }
}

namespace entry {

void KIVO_CALL RegisterPluginVersion(int32_t version) { State().reportedVersion = version; }

double KIVO_CALL KIVOGetKXVersion() { return State().settings.version; }

uint8_t KIVO_CALL KIVOinRuntime() { return State().settings.inRuntime ? 1 : 0; }

int32_t KIVO_CALL KIVOenterMovies() { return State().settings.moviesReady; }

void KIVO_CALL PluginRegisterClass(ClassDefinition* record) {
    if (record == nullptr || !Accepts(record->version, record->name, "class")) return;
    // Taken before the push_back below, so the first record registered gets 12 and the second 20.
    // Extensions and module methods count towards the size too.
    record->dataOffset = NextDataOffset();
    AssignEventWords(record, record->events, record->eventCount);
    State().registrations.push_back({RecordKind::Class, record, record->name, State().loadingLibrary});
}

// An extension gets neither a data offset nor event words; only its registration is kept.
void KIVO_CALL PluginRegisterClassExtension(ClassExtensionDefinition* record) {
    if (record == nullptr || !Accepts(record->version, record->name, "class extension")) return;
    State().registrations.push_back({RecordKind::ClassExtension, record, record->name, State().loadingLibrary});
}

void KIVO_CALL PluginRegisterMethod(MethodDefinition* record) {
    if (record == nullptr || record->declaration == nullptr) return;
    // The whole declaration is stored as the registration's name.
    State().registrations.push_back({RecordKind::ModuleMethod, record, record->declaration, State().loadingLibrary});
}

void KIVO_CALL PluginRegisterControl(ControlDefinition* record) {
    if (record == nullptr || !Accepts(record->version, record->name, "control")) return;
    record->dataOffset = NextDataOffset();
    AssignEventWords(record, record->events, record->eventCount);
    State().registrations.push_back({RecordKind::Control, record, record->name, State().loadingLibrary});
}

void* KIVO_CALL GetEventInstance(HostObject instance, uint32_t hostWord) {
    // The subtraction is unsigned, so a word below the base wraps to a huge index (base - 1 gives
    // 0xFFFFFFFF) and fails the same range check as one that is too large.
    uint32_t index = hostWord - kEventWordBase;
    if (index >= State().eventSlots.size()) {
        State().violations.push_back("GetEventInstance with a word the host never wrote");
        return nullptr;
    }
    ObjectInfo* info = LiveObject(instance, "GetEventInstance");
    if (info == nullptr) return nullptr;
    // An event of another class, even one of the same name, is not this instance's.
    const EventSlot& slot = State().eventSlots[index];
    // Tested before the owner: a blanked slot's owner is null and would match an instance whose
    // class or control record is null.
    if (slot.record == nullptr) {
        State().violations.push_back("GetEventInstance with the word of an unloaded library's event");
        return nullptr;
    }
    if (slot.owner != info->classRecord && slot.owner != info->controlRecord) {
        State().violations.push_back("GetEventInstance on a " + info->className + " with another class's event");
        return nullptr;
    }
    // An event without a handler is an ordinary case: the answer is null and no violation is
    // recorded.
    auto found = info->handlers.find(slot.eventName);
    return found == info->handlers.end() ? nullptr : found->second;
}

}  // namespace entry
}  // namespace simhost
