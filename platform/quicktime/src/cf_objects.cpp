#include "cf_objects.h"

#include <cstring>
#include <unordered_set>
#include <vector>

#include "lifetimes.h"
#include "operation.h"
#include "text_encodings.h"

namespace {

enum class CFKind { kString, kURL };

struct CFObject {
    CFKind kind;
    int32_t retainCount;
    std::u16string text;  // a string's characters; a URL's text
};

}  // namespace

struct __CFString : CFObject {};
struct __CFURL : CFObject {};

namespace qts {
namespace {

std::unordered_set<const CFObject*>& LiveObjects() {
    static std::unordered_set<const CFObject*> objects;
    return objects;
}

void Delete(const CFObject* object);

// Objects released for the last time, kept so that their addresses are not
// handed out again.
struct Released {
    std::vector<const CFObject*> objects;
    void Clear() {
        for (const CFObject* object : objects) Delete(object);
        objects.clear();
    }
    ~Released() { Clear(); }
};

Released& ReleasedObjects() {
    static Released released;
    return released;
}

CFObject* Live(CFTypeRef ref) {
    auto* object = static_cast<const CFObject*>(ref);
    return Checked(LiveObjects().count(object) ? const_cast<CFObject*>(object) : nullptr, ObjectKind::kCFObject, ref);
}

void Delete(const CFObject* object) {
    if (object->kind == CFKind::kString)
        delete static_cast<const __CFString*>(object);
    else
        delete static_cast<const __CFURL*>(object);
}

template <class Object>
const Object* Make(CFKind kind, std::u16string text) {
    auto* object = new Object{};
    object->kind = kind;
    object->retainCount = 1;
    object->text = std::move(text);
    LiveObjects().insert(object);
    return object;
}

CFStringRef MakeString(const uint8_t* bytes, size_t size, CFStringEncoding encoding) {
    std::u16string text;
    if (!DecodeText(bytes, size, encoding, &text)) return nullptr;
    return Make<__CFString>(CFKind::kString, std::move(text));
}

// A URL is kept as its text; only the text's form is checked here, not what
// it names.
CFURLRef MakeUrl(const uint8_t* bytes, CFIndex length, CFStringEncoding encoding, CFURLRef base) {
    if (length < 0 || (length > 0 && !bytes)) return nullptr;
    std::u16string text;
    if (!DecodeText(bytes, static_cast<size_t>(length), encoding, &text)) return nullptr;
    std::u16string baseText;
    if (base && UrlText(base, &baseText) && text.find(u':') == std::u16string::npos) text = baseText + text;
    return Make<__CFURL>(CFKind::kURL, std::move(text));
}

void Release(CFTypeRef ref) {
    CFObject* object = Live(ref);
    if (!object || --object->retainCount > 0) return;
    LiveObjects().erase(object);
    object->text.clear();
    ReleasedObjects().objects.push_back(object);
}

}  // namespace

bool StringText(CFStringRef string, std::u16string* text) {
    CFObject* object = Live(string);
    if (!object || object->kind != CFKind::kString) return false;
    *text = object->text;
    return true;
}

bool UrlText(CFURLRef url, std::u16string* text) {
    CFObject* object = Live(url);
    if (!object || object->kind != CFKind::kURL) return false;
    *text = object->text;
    return true;
}

int32_t LiveCFObjectCount() { return static_cast<int32_t>(LiveObjects().size()); }

void ReleaseAllCFObjects() {
    while (!LiveObjects().empty()) {
        CFObject* object = const_cast<CFObject*>(*LiveObjects().begin());
        object->retainCount = 1;
        Release(object);
    }
    ReleasedObjects().Clear();
}

}  // namespace qts

using qts::ErrorFamily;

QT_API(CFTypeRef) CFRetain(CFTypeRef cf) {
    return qts::Accessor(cf, [&] {
        if (CFObject* object = qts::Live(cf)) ++object->retainCount;
        return cf;
    });
}

// Core Foundation's CFRelease takes no NULL: it would crash on one.
QT_API(void) CFRelease(CFTypeRef cf) {
    qts::Accessor([&] {
        if (cf == nullptr) qts::CountMisuse(qts::ObjectKind::kCFObject, nullptr);
        qts::Release(cf);
    });
}

QT_API(CFIndex) CFGetRetainCount(CFTypeRef cf) {
    return qts::Accessor(CFIndex{0}, [&] {
        CFObject* object = qts::Live(cf);
        return object ? object->retainCount : 0;
    });
}

QT_API(CFStringRef) CFStringCreateWithCString(CFAllocatorRef alloc, const char* cStr, CFStringEncoding encoding) {
    (void)alloc;  // every object comes from the default allocator
    return qts::Operation(ErrorFamily::kNone, CFStringRef{nullptr}, [&]() -> CFStringRef {
        if (!cStr) return nullptr;
        return qts::MakeString(reinterpret_cast<const uint8_t*>(cStr), std::strlen(cStr), encoding);
    });
}

QT_API(CFStringRef) CFStringCreateWithCharacters(CFAllocatorRef alloc, const UniChar* chars, CFIndex numChars) {
    (void)alloc;
    return qts::Operation(ErrorFamily::kNone, CFStringRef{nullptr}, [&]() -> CFStringRef {
        if (numChars < 0 || (numChars > 0 && !chars)) return nullptr;
        std::u16string text(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(numChars));
        return qts::Make<__CFString>(CFKind::kString, std::move(text));
    });
}

QT_API(CFIndex) CFStringGetLength(CFStringRef theString) {
    return qts::Accessor(CFIndex{0}, [&] {
        std::u16string text;
        return qts::StringText(theString, &text) ? static_cast<CFIndex>(text.size()) : 0;
    });
}

QT_API(Boolean) CFStringGetCString(CFStringRef theString, char* buffer, CFIndex bufferSize, CFStringEncoding encoding) {
    return qts::Accessor(Boolean{0}, [&]() -> Boolean {
        std::u16string text;
        std::string bytes;
        if (!buffer || bufferSize <= 0 || !qts::StringText(theString, &text) ||
            !qts::EncodeText(text, encoding, &bytes))
            return 0;
        if (bytes.size() + 1 > static_cast<size_t>(bufferSize)) return 0;
        std::memcpy(buffer, bytes.c_str(), bytes.size() + 1);
        return 1;
    });
}

QT_API(CFURLRef)
CFURLCreateWithBytes(CFAllocatorRef allocator, const uint8_t* URLBytes, CFIndex length, CFStringEncoding encoding,
                     CFURLRef baseURL) {
    (void)allocator;
    return qts::Operation(ErrorFamily::kNone, CFURLRef{nullptr},
                          [&] { return qts::MakeUrl(URLBytes, length, encoding, baseURL); });
}
