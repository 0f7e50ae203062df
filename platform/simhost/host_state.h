// The simulated host's inner state, shared by its files. Objects and strings
// are kept by address so that a reference the host never made, or one already
// released, is caught by the audit instead of crashing the host. Released
// memory stays reserved until the next reset, so an address is never reused
// within a session and a late release can always be told from a fresh object.
#ifndef SIMHOST_HOST_STATE_H
#define SIMHOST_HOST_STATE_H

#include <windows.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "simulated_host.h"

namespace simhost {

enum class HostClass {
    Plugin,  // a class or control a plug-in registered
    Movie,
    EditableMovie,
    MoviePlayer,
    MemoryBlock,
    FolderItem,
    Picture,
    Graphics,
};

struct TextStyle {
    std::string font = "System";
    int32_t size = 12;
    uint32_t colour = 0;
};

// A device context over a 32-bit top-down DIB section.
struct Surface {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    uint32_t* bits = nullptr;
    int width = 0, height = 0;
};

// A control's own graphics has a device context of its own over the control's
// bounds, in the control's coordinates. Its pixels start as the window's there
// and, where drawing changed them, go back onto the window when the graphics
// is released, as a system that composes child surfaces shows them.
struct ControlArea {
    std::shared_ptr<Surface> window;
    int left = 0, top = 0;
    std::vector<uint32_t> before;  // the pixels as they were taken from the window
};

struct ObjectInfo {
    HostClass hostClass = HostClass::Plugin;
    std::string className;
    int references = 1;
    bool alive = true;
    std::vector<uint8_t> memory;  // the instance: host words, then InstanceData
    const ClassDefinition* classRecord = nullptr;
    const ControlDefinition* controlRecord = nullptr;
    std::map<std::string, void*> handlers;  // lower-case event name -> handler

    void* quickTimeMovie = nullptr;
    void* controller = nullptr;
    void* blockAddress = nullptr;
    std::string path;
    uint32_t pathEncoding = kKIVOEncodingNone;
    Pixels pixels;
    uint8_t descriptionFlag = 0;
    int descriptionLocks = 0;

    std::shared_ptr<Surface> surface;          // Graphics: its own device context and pixels
    std::shared_ptr<ControlArea> controlArea;  // a control's own graphics: where it lies on its window
    bool isControlGraphics = false;
    TextStyle style;

    HostObject window = nullptr;  // Control
    HostRect bounds = {0, 0, 0, 0};
    int invalidations = 0;
};

struct StringInfo {
    int references = 1;
    bool alive = true;
    std::unique_ptr<KIVOStringRecord> record;
    std::vector<uint8_t> storage;
};

struct EventSlot {
    const EventDefinition* record;
    std::string eventName;  // lower case
    const void* owner;      // the class or control record that lists the event
};

// Calls of one kind counted, the n-th from when it was armed failing: 0
// switches it off, and it switches itself off once it has fired.
struct NthCallFailure {
    int failAt = 0;
    int calls = 0;  // since it was armed or the host was reset
    void Arm(int n) {
        failAt = n < 0 ? 0 : n;
        calls = 0;
    }
    bool ThisCallFails() {
        ++calls;
        if (failAt == 0 || calls < failAt) return false;
        failAt = 0;
        return true;
    }
};

// What the plug-ins made with their GDI calls (gdi_ledger.cpp).
struct MemoryDCSelection {
    HGDIOBJ own = nullptr;        // the bitmap the DC was made with, known at its first selection
    HGDIOBJ selected = nullptr;   // the bitmap selected now
    bool putBackRefused = false;  // selecting the own bitmap back was made to fail
};
struct GdiLedger {
    std::map<HGDIOBJ, std::string> live;  // made and not deleted: what made it
    std::map<HDC, MemoryDCSelection> memoryDCs;
    NthCallFailure failure;  // FailNthGdiCall, and the GDI calls the plug-ins made
    std::string failedCall;  // the name of the call it made fail since it was armed
};

struct HostState {
    Settings settings;
    std::set<std::string> missingEntries, lateEntries;
    std::map<std::string, int> lookups;
    std::vector<std::string> lookupOrder;
    NthCallFailure valueEntryFailure;  // FailNthValueEntry, and the value-making entries called
    int entryCalls = 0;                // entries of any kind a plug-in called since the reset

    std::map<const void*, StringInfo> strings;
    std::map<const void*, ObjectInfo> objects;
    std::map<std::string, std::string> constants;
    std::set<std::string> unconvertible;
    std::vector<std::string> violations;

    std::vector<Registration> registrations;
    const void* loadingLibrary = nullptr;  // the library whose entry point runs now
    int reportedVersion = -1;
    std::vector<EventSlot> eventSlots;  // host word = kEventWordBase + index

    DrawLog drawn;
    GdiLedger gdi;
    MovieDisposer movieDisposer = nullptr;
};

HostState& State();

// The entry a plug-in is handed for a name: the host's own, counted, and for
// an entry that makes a value, able to answer nil instead.
void* PluginFacingEntry(const char* name);

constexpr uint32_t kEventWordBase = 0x45560000;
// Host words before each InstanceData are filled with this byte; a plug-in
// that writes outside its own data damages them and the audit says so.
constexpr uint8_t kHostWordFill = 0xA5;
// The first word of a control's InstanceData is the host's (reserved to it).
constexpr uint32_t kControlHostWord = 0x43545257;

// Looking up what the host made; null (and a recorded violation) otherwise.
ObjectInfo* LiveObject(HostObject object, const char* use);
StringInfo* LiveString(HostString text, const char* use);
ObjectInfo* ObjectOf(HostObject object);  // live or not; null when unknown

HostObject MakeObject(HostClass hostClass, const std::string& className);
HostObject NewControlInstance(const ControlDefinition* record);  // constructed
void DestroyObject(HostObject object, ObjectInfo& info);
// A control's own graphics brings what was drawn into it onto its window.
void ComposeOntoWindow(const ObjectInfo& controlGraphics);

}  // namespace simhost

#endif
