// Host objects: instances of the host's own classes and of the classes and
// controls the plug-ins registered, with their reference counts.
#include <cstring>

#include "declaration.h"
#include "host_entries.h"
#include "host_state.h"

namespace simhost {

namespace {

const char* const kHostClassNames[] = {
    "", "Movie", "EditableMovie", "MoviePlayer", "MemoryBlock", "FolderItem", "Picture", "Graphics",
};

typedef void(KIVO_CALL* InstanceFunction)(HostObject instance);

void CallInstanceFunction(void* function, HostObject instance) {
    if (function != nullptr) reinterpret_cast<InstanceFunction>(function)(instance);
}

// Plug-in instances: host words, then the zero-filled InstanceData, then one
// guard word. A control's InstanceData begins with a word of the host's own,
// which the host fills and the plug-in leaves alone.
void LayOutInstance(ObjectInfo& info, uint32_t dataOffset, uint32_t dataSize, bool hostWordFirst) {
    info.memory.assign(dataOffset + dataSize + 4, kHostWordFill);
    std::memset(info.memory.data() + dataOffset, 0, dataSize);
    if (hostWordFirst && dataSize >= 4) std::memcpy(info.memory.data() + dataOffset, &kControlHostWord, 4);
}

bool HostWordsIntact(const ObjectInfo& info, uint32_t dataOffset, uint32_t dataSize, bool hostWordFirst) {
    for (size_t i = 0; i < info.memory.size(); ++i) {
        bool isData = i >= dataOffset && i < dataOffset + dataSize;
        if (!isData && info.memory[i] != kHostWordFill) return false;
    }
    return !hostWordFirst || dataSize < 4 || std::memcmp(info.memory.data() + dataOffset, &kControlHostWord, 4) == 0;
}

// Every object owns a memory block whose address is the object's reference,
// so that references stay unique for the whole session.
HostObject Adopt(ObjectInfo info) {
    HostObject object = reinterpret_cast<HostObject>(info.memory.data());
    State().objects.emplace(object, std::move(info));
    return object;
}

HostObject NewClassInstance(const ClassDefinition* record) {
    ObjectInfo info;
    info.className = record->name;
    info.classRecord = record;
    LayOutInstance(info, record->dataOffset, record->dataSize, false);
    HostObject instance = Adopt(std::move(info));
    CallInstanceFunction(record->constructor, instance);
    return instance;
}

HostObject NewPluginInstance(const std::string& name) {
    std::string wanted = LowerCase(name);
    for (const Registration& r : State().registrations) {
        if (r.kind == RecordKind::Class && LowerCase(r.name) == wanted) {
            return NewClassInstance(static_cast<const ClassDefinition*>(r.record));
        }
    }
    return nullptr;
}

}  // namespace

ObjectInfo* ObjectOf(HostObject object) {
    auto found = State().objects.find(object);
    return found == State().objects.end() ? nullptr : &found->second;
}

// Nil is a value the plug-ins may pass on: it answers as nothing, silently.
ObjectInfo* LiveObject(HostObject object, const char* use) {
    if (object == nullptr) return nullptr;
    ObjectInfo* info = ObjectOf(object);
    if (info == nullptr) {
        State().violations.push_back(std::string(use) + " of an object the host never made");
        return nullptr;
    }
    if (!info->alive) {
        State().violations.push_back(std::string(use) + " of released " + info->className);
        return nullptr;
    }
    return info;
}

HostObject MakeObject(HostClass hostClass, const std::string& className) {
    ObjectInfo info;
    info.hostClass = hostClass;
    info.className = className.empty() ? kHostClassNames[static_cast<int>(hostClass)] : className;
    info.memory.assign(16, kHostWordFill);
    return Adopt(std::move(info));
}

HostObject NewControlInstance(const ControlDefinition* record) {
    ObjectInfo info;
    info.className = record->name;
    info.controlRecord = record;
    LayOutInstance(info, record->dataOffset, record->dataSize, true);
    HostObject instance = Adopt(std::move(info));
    CallInstanceFunction(record->behaviour ? record->behaviour->slot[kControlSlotConstructor] : nullptr, instance);
    return instance;
}

void DestroyObject(HostObject object, ObjectInfo& info) {
    info.alive = false;
    if (info.classRecord != nullptr) {
        CallInstanceFunction(info.classRecord->destructor, object);
        if (!HostWordsIntact(info, info.classRecord->dataOffset, info.classRecord->dataSize, false)) {
            State().violations.push_back("host words around " + info.className + " data overwritten");
        }
    }
    if (info.controlRecord != nullptr) {
        const ControlBehaviour* behaviour = info.controlRecord->behaviour;
        CallInstanceFunction(behaviour ? behaviour->slot[kControlSlotDestructor] : nullptr, object);
        if (!HostWordsIntact(info, info.controlRecord->dataOffset, info.controlRecord->dataSize, true)) {
            State().violations.push_back("host words around " + info.className + " data overwritten");
        }
    }
    if (info.controlArea) ComposeOntoWindow(info);
    info.controlArea.reset();
    info.surface.reset();
    if (info.window != nullptr) entry::KIVOUnlockObject(info.window);
    bool isMovie = info.hostClass == HostClass::Movie || info.hostClass == HostClass::EditableMovie;
    if (isMovie && info.quickTimeMovie != nullptr && State().movieDisposer != nullptr) {
        State().movieDisposer(info.quickTimeMovie);
    }
}

HostObject NewInstance(const std::string& className) { return entry::PluginNewInstance(className.c_str()); }

std::string ClassOf(HostObject object) {
    ObjectInfo* info = ObjectOf(object);
    return info ? info->className : std::string();
}

int ReferenceCount(HostObject object) {
    ObjectInfo* info = ObjectOf(object);
    return info && info->alive ? info->references : 0;
}

void Release(HostObject object) { entry::KIVOUnlockObject(object); }
void Retain(HostObject object) { entry::KIVOLockObject(object); }

uint8_t* InstanceDataOf(HostObject object) {
    ObjectInfo* info = ObjectOf(object);
    if (info == nullptr) return nullptr;
    if (info->classRecord) return info->memory.data() + info->classRecord->dataOffset;
    if (info->controlRecord) return info->memory.data() + info->controlRecord->dataOffset;
    return nullptr;
}

namespace entry {

HostObject KIVO_CALL PluginNewInstance(const char* className) {
    if (className == nullptr) return nullptr;
    std::string name = className;
    if (name == "Movie") return MakeObject(HostClass::Movie, name);
    if (name == "EditableMovie") return MakeObject(HostClass::EditableMovie, name);
    return NewPluginInstance(name);
}

void KIVO_CALL KIVOLockObject(HostObject object) {
    if (object == nullptr) return;
    if (ObjectInfo* info = LiveObject(object, "KIVOLockObject")) ++info->references;
}

void KIVO_CALL KIVOUnlockObject(HostObject object) {
    if (object == nullptr) return;
    ObjectInfo* info = LiveObject(object, "KIVOUnlockObject");
    if (info == nullptr) return;
    if (--info->references == 0) DestroyObject(object, *info);
}

}  // namespace entry
}  // namespace simhost
