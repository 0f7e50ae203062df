// Calling what a plug-in registered, the way the host's runtime does: the
// declaration says which words go on the stack and how the result comes back.
// Every registered function is cdecl, so a call with more words than the
// function takes is exact: the callee reads its own and the caller pops all.
#include <cstdlib>
#include <cstring>

#include "declaration.h"
#include "host_entries.h"
#include "host_state.h"

namespace simhost {

namespace {

// Ties together SIMHOST_WORDS and the three function types below, which spell out fourteen words
// by hand; change all of them at once. Push ignores a word that would go past this limit.
constexpr int kMaxWords = 14;

// Argument words in the order the callee reads them. Slots that are not pushed stay zero, and they
// are passed too, because a call hands over the whole array.
struct Words {
    uint32_t word[kMaxWords] = {};
    int count = 0;
    void Push(uint32_t w) {
        if (count < kMaxWords) word[count++] = w;
    }
    // A double takes two slots, its halves in memory order. On a little-endian machine 1.0 becomes
    // 0x00000000 and then 0x3FF00000.
    void PushDouble(double d) {
        uint32_t halves[2];
        std::memcpy(halves, &d, sizeof d);
        Push(halves[0]);
        Push(halves[1]);
    }
};

#define SIMHOST_WORDS(w) w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8], w[9], w[10], w[11], w[12], w[13]
// The return type has to match what the callee really returns: 32-bit cdecl brings integers and
// pointers back in a general register, but float and double on the floating-point stack. Hence one
// function type for each way back.
typedef uint32_t(KIVO_CALL* WordFunction)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                          uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
typedef double(KIVO_CALL* DoubleFunction)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                          uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
typedef float(KIVO_CALL* SingleFunction)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                         uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);

// Picks the function type from resultType, which must already be in lower case. The function
// pointer is called without a check, so callers rule out null first.
Value Invoke(void* function, const Words& words, const std::string& resultType) {
    Value result;
    if (resultType == "double") {
        return Value::Real(reinterpret_cast<DoubleFunction>(function)(SIMHOST_WORDS(words.word)));
    }
    if (resultType == "single") {
        // The float is widened into a Real value and then marked Single, so that the caller can
        // still tell the two result types apart.
        result = Value::Real(reinterpret_cast<SingleFunction>(function)(SIMHOST_WORDS(words.word)));
        result.kind = ValueKind::Single;
        return result;
    }
    // Functions without a result are called through this type as well; the word they leave behind
    // means nothing and is dropped by the next line.
    uint32_t word = reinterpret_cast<WordFunction>(function)(SIMHOST_WORDS(words.word));
    if (resultType.empty()) return result;
    if (resultType == "integer") return Value::Int(static_cast<int32_t>(word));
    // A boolean result fills the low byte alone and the rest of the word may be leftovers:
    // 0x00000100 reads as false, 0x00000101 as true.
    if (resultType == "boolean") return Value::Bool((word & 0xFF) != 0);
    if (resultType == "string") return Value::Str(reinterpret_cast<HostString>(word));
    return Value::Obj(reinterpret_cast<HostObject>(word));
}

// Adds one argument when the value's kind fits the declared type, and otherwise returns false with
// nothing pushed. Numbers are not converted between kinds: an Integer value for a double parameter
// is refused.
bool PushArgument(Words& words, const Parameter& p, const Value& v) {
    if (p.byReference) {
        if (v.kind != ValueKind::IntegerVariable) return false;
        // The callee gets the address of the caller's variable, so what it writes there is seen
        // after the call. The variable must outlive the call.
        words.Push(reinterpret_cast<uint32_t>(v.variable));
        return true;
    }
    const std::string& t = p.type;
    // Push returns nothing, so the comma operator supplies the true that reports success.
    if (t == "integer" && v.kind == ValueKind::Integer) return words.Push(static_cast<uint32_t>(v.integer)), true;
    if (t == "boolean" && v.kind == ValueKind::Boolean) return words.Push(v.booleanWord), true;
    if (t == "double" && v.kind == ValueKind::Double) return words.PushDouble(v.real), true;
    if (t == "single" && v.kind == ValueKind::Double) {
        // Values carry reals as double, so the number is narrowed first and its bit pattern sent
        // as one word: 1.5 goes as 0x3FC00000. A plain cast to an integer would send 1 instead.
        float f = static_cast<float>(v.real);
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return words.Push(bits), true;
    }
    // A null Object value stands for nil, which a string parameter accepts as well as a class one.
    if (t == "string" && (v.kind == ValueKind::String || (v.kind == ValueKind::Object && !v.object))) {
        return words.Push(reinterpret_cast<uint32_t>(v.string)), true;
    }
    if (IsClassType(t) && v.kind == ValueKind::Object) return words.Push(reinterpret_cast<uint32_t>(v.object)), true;
    return false;
}

// Turns the default's text from the declaration into words. The three named constants are tested
// before the type, so they need no type of their own; what remains is read as a number.
void PushDefault(Words& words, const Parameter& p) {
    if (p.defaultValue == "true") return words.Push(kHostTrueWord);
    if (p.defaultValue == "false") return words.Push(kHostFalseWord);
    if (p.defaultValue == "nil") return words.Push(0);
    if (p.type == "double") return words.PushDouble(std::strtod(p.defaultValue.c_str(), nullptr));
    if (p.type == "single") {
        float f = std::strtof(p.defaultValue.c_str(), nullptr);
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return words.Push(bits);
    }
    // Base 10 is fixed, so a leading zero does not mean octal. A default of -1 becomes the word
    // 0xFFFFFFFF.
    words.Push(static_cast<uint32_t>(std::strtol(p.defaultValue.c_str(), nullptr, 10)));
}

// Gathers the complete argument list before anything is called. A wrong, missing or surplus
// argument is recorded as a violation and gives an empty Value, so the plug-in does not run with a
// half-built list.
Value CallDeclared(void* function, const Declaration& d, HostObject instance, bool passInstance,
                   const std::vector<Value>& arguments) {
    Words words;
    // Methods of an instance read it as their first word, so it goes in before the declared
    // parameters. Module methods have no such word.
    if (passInstance) words.Push(reinterpret_cast<uint32_t>(instance));
    for (size_t i = 0; i < d.parameters.size(); ++i) {
        const Parameter& p = d.parameters[i];
        // Arguments match parameters by position and defaults fill the tail. With three parameters
        // and one argument, the first takes arguments[0] and the other two need defaults.
        if (i < arguments.size()) {
            if (!PushArgument(words, p, arguments[i])) {
                State().violations.push_back(d.name + ": argument " + p.name + " is not a " + p.type);
                return Value();
            }
        } else if (p.hasDefault) {
            PushDefault(words, p);
        } else {
            State().violations.push_back(d.name + ": argument " + p.name + " missing");
            return Value();
        }
    }
    if (arguments.size() > d.parameters.size()) {
        State().violations.push_back(d.name + ": too many arguments");
        return Value();
    }
    // Tested after the arguments, so that a bad call is still reported when the record has no
    // function to run.
    if (function == nullptr) return Value();
    return Invoke(function, words, d.resultType);
}

// A view of a table inside a registered record. It owns nothing, so the record must stay in place
// while the view or a method found through it is in use.
struct MethodList {
    const MethodDefinition* methods = nullptr;
    uint32_t count = 0;
};

// The order of the lists decides who wins, since FindMethod stops at the first match: the object's
// own class, then its control record, then extensions in the order they were registered.
std::vector<MethodList> MethodListsOf(const ObjectInfo& info) {
    std::vector<MethodList> lists;
    if (info.classRecord) lists.push_back({info.classRecord->methods, info.classRecord->methodCount});
    if (info.controlRecord) lists.push_back({info.controlRecord->methods, info.controlRecord->methodCount});
    std::string own = LowerCase(info.className);
    for (const Registration& r : State().registrations) {
        if (r.kind != RecordKind::ClassExtension) continue;
        std::string extended = LowerCase(r.name);
        // An editablemovie also answers to extensions of movie, but a movie does not get those of
        // editablemovie.
        bool applies = extended == own || (extended == "movie" && own == "editablemovie");
        auto* record = static_cast<const ClassExtensionDefinition*>(r.record);
        if (applies) lists.push_back({record->methods, record->methodCount});
    }
    return lists;
}

// Parses the declarations afresh on each search and compares names without regard to case. The
// declaration argument is written only when a method is found, and then belongs to the returned
// one.
const MethodDefinition* FindMethod(const std::vector<MethodList>& lists, const std::string& name,
                                   Declaration& declaration) {
    for (const MethodList& list : lists) {
        for (uint32_t i = 0; list.methods != nullptr && i < list.count; ++i) {
            // A null declaration is parsed as empty text, which has no valid name, so the entry is
            // passed over.
            Declaration d = ParseDeclaration(list.methods[i].declaration ? list.methods[i].declaration : "");
            if (d.valid && LowerCase(d.name) == LowerCase(name)) {
                declaration = d;
                return &list.methods[i];
            }
        }
    }
    return nullptr;
}

// The property table together with dataOffset, the place in the instance's memory from which the
// offsets of directly accessed fields count.
struct PropertyList {
    const PropertyDefinition* properties = nullptr;
    uint32_t count = 0;
    uint32_t dataOffset = 0;
};

// Unlike the method lists, properties come from one record: the class record if there is one,
// otherwise the control record. An object with neither gets an empty list, which FindProperty
// accepts.
PropertyList PropertiesOf(const ObjectInfo& info) {
    if (info.classRecord) {
        return {info.classRecord->properties, info.classRecord->propertyCount, info.classRecord->dataOffset};
    }
    if (info.controlRecord) {
        return {info.controlRecord->properties, info.controlRecord->propertyCount, info.controlRecord->dataOffset};
    }
    return {};
}

const PropertyDefinition* FindProperty(const PropertyList& list, const std::string& name) {
    for (uint32_t i = 0; list.properties != nullptr && i < list.count; ++i) {
        if (LowerCase(list.properties[i].name) == LowerCase(name)) return &list.properties[i];
    }
    return nullptr;
}

// The host's own reading and writing of a property field; it manages the
// reference the instance's field holds.
Value ReadField(const uint8_t* field, const std::string& type) {
    uint32_t word;
    // Copied before the type is looked at, so four bytes must be readable at the field even for a
    // boolean. Using memcpy leaves the field free of alignment demands.
    std::memcpy(&word, field, 4);
    if (type == "boolean") return Value::Bool(field[0] != 0);
    if (type == "integer") return Value::Int(static_cast<int32_t>(word));
    if (type == "double") {
        double d;
        std::memcpy(&d, field, 8);
        return Value::Real(d);
    }
    if (type == "single") {
        float f;
        std::memcpy(&f, field, 4);
        Value v = Value::Real(f);
        v.kind = ValueKind::Single;
        return v;
    }
    if (type == "string") {
        // The returned value gets a lock of its own, apart from the one that covers the field, so
        // a later write to the field does not take the string away from the reader.
        entry::KIVOLockString(reinterpret_cast<HostString>(word));
        return Value::Str(reinterpret_cast<HostString>(word));
    }
    entry::KIVOLockObject(reinterpret_cast<HostObject>(word));
    return Value::Obj(reinterpret_cast<HostObject>(word));
}

void WriteField(uint8_t* field, const std::string& type, const Value& v) {
    if (type == "boolean") {
        // Changes one byte and leaves its neighbours alone, matching ReadField, which looks at
        // field[0] for a boolean.
        field[0] = v.boolean ? 1 : 0;
    } else if (type == "integer") {
        std::memcpy(field, &v.integer, 4);
    } else if (type == "double") {
        std::memcpy(field, &v.real, 8);
    } else if (type == "single") {
        float f = static_cast<float>(v.real);
        std::memcpy(field, &f, 4);
    } else if (type == "string") {
        HostString old;
        std::memcpy(&old, field, 4);
        // The new string is locked before the old one is unlocked. If both are the same string and
        // the field held its last reference, the other order would free it while it is being
        // stored.
        entry::KIVOLockString(v.string);
        std::memcpy(field, &v.string, 4);
        entry::KIVOUnlockString(old);
    } else {
        HostObject old;
        std::memcpy(&old, field, 4);
        // Same order as for strings, for the same reason: assigning an object to the field that
        // already holds it must not release it.
        entry::KIVOLockObject(v.object);
        std::memcpy(field, &v.object, 4);
        entry::KIVOUnlockObject(old);
    }
}

// Describes the assigned value as a by-value parameter, so that setters go through the same kind
// checks in PushArgument as ordinary calls.
Parameter ValueParameter(const std::string& type) {
    Parameter p;
    p.name = "value";
    p.type = type;
    return p;
}

}  // namespace

// Looks the method up by name and calls it with the instance in front. An unknown name is a
// violation and gives an empty Value.
Value CallMethod(HostObject instance, const std::string& name, const std::vector<Value>& arguments) {
    ObjectInfo* info = LiveObject(instance, "CallMethod");
    if (info == nullptr) return Value();
    Declaration d;
    const MethodDefinition* method = FindMethod(MethodListsOf(*info), name, d);
    if (method == nullptr) {
        State().violations.push_back(info->className + " has no method " + name);
        return Value();
    }
    return CallDeclared(method->function, d, instance, true, arguments);
}

// Takes the first registered module method whose name matches, ignoring case. No instance is
// passed, so the declared parameters start at the first word.
Value CallModuleMethod(const std::string& name, const std::vector<Value>& arguments) {
    for (const Registration& r : State().registrations) {
        if (r.kind != RecordKind::ModuleMethod) continue;
        auto* method = static_cast<const MethodDefinition*>(r.record);
        Declaration d = ParseDeclaration(method->declaration);
        if (d.valid && LowerCase(d.name) == LowerCase(name)) {
            return CallDeclared(method->function, d, nullptr, false, arguments);
        }
    }
    State().violations.push_back("no module method " + name);
    return Value();
}

// Declared properties come first; a method can stand in for one if it is declared without
// parentheses and has a result type, as in "Count as integer".
Value GetProperty(HostObject instance, const std::string& name) {
    ObjectInfo* info = LiveObject(instance, "GetProperty");
    if (info == nullptr) return Value();
    PropertyList list = PropertiesOf(*info);
    if (const PropertyDefinition* p = FindProperty(list, name)) {
        std::string type = LowerCase(p->type);
        // The getter slot can hold a marker instead of a function, and calling the marker would
        // crash, so it is compared first. With dataOffset 16 and parameter 8, the field starts at
        // byte 24 of the instance's memory.
        if (p->getter == kKIVODirectAccess) {
            return ReadField(info->memory.data() + list.dataOffset + p->parameter, type);
        }
        Words words;
        words.Push(reinterpret_cast<uint32_t>(instance));
        return Invoke(p->getter, words, type);
    }
    Declaration d;
    const MethodDefinition* method = FindMethod(MethodListsOf(*info), name, d);
    // Parentheses mark something to be called, even when they are empty, so "Count() as integer"
    // cannot be read as a property.
    if (method == nullptr || d.hasParentheses || d.resultType.empty()) {
        State().violations.push_back(info->className + " has no readable " + name);
        return Value();
    }
    return CallDeclared(method->function, d, instance, true, {});
}

// Follows the same search order as GetProperty, but passes the value on in one of three ways:
// straight into the field, to a property's setter, or to a method's setterFunction.
void SetProperty(HostObject instance, const std::string& name, const Value& value) {
    ObjectInfo* info = LiveObject(instance, "SetProperty");
    if (info == nullptr) return;
    PropertyList list = PropertiesOf(*info);
    if (const PropertyDefinition* p = FindProperty(list, name)) {
        std::string type = LowerCase(p->type);
        if (p->setter == kKIVODirectAccess) {
            WriteField(info->memory.data() + list.dataOffset + p->parameter, type, value);
            return;
        }
        Words words;
        // A property setter reads three things in this order: instance, the host's word, value. A
        // value of type double adds two words.
        words.Push(reinterpret_cast<uint32_t>(instance));
        words.Push(0x484F5354);  // the host's own word, which setters ignore
        if (!PushArgument(words, ValueParameter(type), value)) {
            State().violations.push_back(name + ": value is not a " + type);
            return;
        }
        // An empty result type makes Invoke ignore whatever the setter leaves in the return
        // register.
        Invoke(p->setter, words, "");
        return;
    }
    Declaration d;
    const MethodDefinition* method = FindMethod(MethodListsOf(*info), name, d);
    if (method == nullptr || method->setterFunction == nullptr || d.hasParentheses) {
        State().violations.push_back(info->className + " has no assignable " + name);
        return;
    }
    // A method's setter takes the value directly after the instance, without the host's word that
    // property setters get. The value is checked against the method's result type.
    Words words;
    words.Push(reinterpret_cast<uint32_t>(instance));
    if (!PushArgument(words, ValueParameter(d.resultType), value)) {
        State().violations.push_back(name + ": value is not a " + d.resultType);
        return;
    }
    Invoke(method->setterFunction, words, "");
}

}  // namespace simhost
