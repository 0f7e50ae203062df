#include "access_keys.h"

#include <algorithm>
#include <string>
#include <vector>

#include "atom_container.h"
#include "memory.h"
#include "operation.h"

namespace qts {
namespace {

struct AccessKey {
    std::string type;
    int32_t flags;
    std::string key;

    bool operator==(const AccessKey& other) const {
        return type == other.type && flags == other.flags && key == other.key;
    }
};

std::vector<AccessKey>& Keys() {
    static std::vector<AccessKey> keys;
    return keys;
}

std::string TypeText(ConstStr255Param type) {
    return type ? std::string(reinterpret_cast<const char*>(type + 1), type[0]) : std::string();
}

bool ReadKey(ConstStr255Param type, int32_t flags, Handle key, AccessKey* out) {
    if (!IsLiveHandle(key)) return false;
    *out = AccessKey{TypeText(type), flags, std::string(*key, static_cast<size_t>(HandleBytes(key)))};
    return true;
}

OSErr Register(ConstStr255Param type, int32_t flags, Handle key) {
    AccessKey entry;
    if (!ReadKey(type, flags, key, &entry)) return paramErr;
    // The same key twice is refused, as unregistering an unknown one is.
    if (std::find(Keys().begin(), Keys().end(), entry) != Keys().end()) return paramErr;
    Keys().push_back(entry);
    return noErr;
}

OSErr Unregister(ConstStr255Param type, int32_t flags, Handle key) {
    AccessKey entry;
    if (!ReadKey(type, flags, key, &entry)) return paramErr;
    auto found = std::find(Keys().begin(), Keys().end(), entry);
    if (found == Keys().end()) return paramErr;
    Keys().erase(found);
    return noErr;
}

OSErr Collect(ConstStr255Param type, int32_t flags, QTAtomContainer* keys) {
    if (!keys) return paramErr;
    *keys = NewEmptyAtomContainer();
    if (!*keys) return memFullErr;
    std::string wanted = TypeText(type);
    for (const AccessKey& key : Keys()) {
        if (key.type != wanted || ((key.flags ^ flags) & kAccessKeySystemFlag)) continue;
        OSErr err = InsertAtomChild(*keys, kParentAtomIsContainer, kAccessKeyAtomType, 0, 0,
                                    static_cast<int32_t>(key.key.size()), key.key.data(), nullptr);
        if (err != noErr) {
            DisposeLiveHandle(*keys);
            *keys = nullptr;
            return err;
        }
    }
    return noErr;
}

}  // namespace

int32_t RegisteredAccessKeyCount(const char* type) {
    if (!type) return static_cast<int32_t>(Keys().size());
    return static_cast<int32_t>(
        std::count_if(Keys().begin(), Keys().end(), [&](const AccessKey& key) { return key.type == type; }));
}

void ForgetAccessKeys() { Keys().clear(); }

}  // namespace qts

QT_API(OSErr) QTRegisterAccessKey(ConstStr255Param accessKeyType, int32_t flags, Handle accessKey) {
    return qts::Operation(qts::ErrorFamily::kNone, OSErr{memFullErr},
                          [&] { return qts::Register(accessKeyType, flags, accessKey); });
}

QT_API(OSErr) QTUnregisterAccessKey(ConstStr255Param accessKeyType, int32_t flags, Handle accessKey) {
    return qts::Operation(qts::ErrorFamily::kNone, OSErr{memFullErr},
                          [&] { return qts::Unregister(accessKeyType, flags, accessKey); });
}

QT_API(OSErr) QTGetAccessKeys(ConstStr255Param accessKeyType, int32_t flags, QTAtomContainer* keys) {
    return qts::Operation(qts::ErrorFamily::kNone, OSErr{memFullErr},
                          [&] { return qts::Collect(accessKeyType, flags, keys); });
}
