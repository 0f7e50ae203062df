// Random sequences of calls of everything the two plug-ins register, with
// random arguments and host settings, and with failures armed underneath at
// random. After each input everything made is released, and the host's
// audit, QuickTime's live counts and the current port must be as before:
// anything else, like any sanitizer finding, stops the run as a crash.
//
// Inputs the caller must get right are never made up: OpenMovieHandleZVK's
// and OpenEditableMovieHandleZVK's integer is a real movie (or 0), the
// MemoryBlock opener's offset and size lie inside the block (or the size is
// 0 or negative), QTPictureMovieTrackZVK's TrackHandle and MediaHandle,
// which a host program could overwrite, are never written, and
// QTComponentInformationZVK's ID is written only with 0 or a component
// QuickTime lists.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "declaration.h"
#include "host_entries.h"
#include "plugin_library.h"
#include "qt_substitute_control.h"
#include "simulated_host.h"

namespace {

using simhost::Value;

// ---- What the plug-ins registered, read from their records -------------------------

struct Method {
    const MethodDefinition* record;
    simhost::Declaration declaration;
    bool firstOfItsName;  // a call by name reaches only the first of an overloaded name
};

struct Owner {
    std::string name;  // class, control or extended host class, lower case for extensions
    std::vector<Method> methods;
    const PropertyDefinition* properties = nullptr;
    uint32_t propertyCount = 0;
};

struct Registered {
    std::vector<Method> moduleMethods;
    std::vector<Owner> classes, extensions, controls;
};

std::vector<Method> MethodsOf(const MethodDefinition* methods, uint32_t count) {
    std::vector<Method> list;
    for (uint32_t i = 0; methods != nullptr && i < count; ++i) {
        simhost::Declaration d = simhost::ParseDeclaration(methods[i].declaration ? methods[i].declaration : "");
        if (!d.valid) continue;
        bool first = true;
        for (const Method& m : list) first = first && simhost::LowerCase(m.declaration.name) != simhost::LowerCase(d.name);
        list.push_back({&methods[i], d, first});
    }
    return list;
}

Registered ReadRegistrations() {
    Registered r;
    for (const simhost::Registration& reg : simhost::Registrations()) {
        switch (reg.kind) {
        case simhost::RecordKind::ModuleMethod:
            for (const Method& m : MethodsOf(static_cast<const MethodDefinition*>(reg.record), 1)) r.moduleMethods.push_back(m);
            break;
        case simhost::RecordKind::Class: {
            auto* c = static_cast<const ClassDefinition*>(reg.record);
            r.classes.push_back({c->name, MethodsOf(c->methods, c->methodCount), c->properties, c->propertyCount});
            break;
        }
        case simhost::RecordKind::ClassExtension: {
            auto* c = static_cast<const ClassExtensionDefinition*>(reg.record);
            r.extensions.push_back({simhost::LowerCase(c->name), MethodsOf(c->methods, c->methodCount), nullptr, 0});
            break;
        }
        case simhost::RecordKind::Control: {
            auto* c = static_cast<const ControlDefinition*>(reg.record);
            r.controls.push_back({c->name, MethodsOf(c->methods, c->methodCount), c->properties, c->propertyCount});
            break;
        }
        }
    }
    return r;
}

// ---- The host as each input sets it up ---------------------------------------------

// What the host is at start-up: chosen once per process (KIVO_FUZZ_HOST,
// "version:moviesReady:missing entry"), because a plug-in that libFuzzer
// watches cannot be unloaded, and its start-up runs only once.
struct StartUp {
    double version = 2019.03;
    int32_t moviesReady = 1;
    std::string missingEntry;  // empty: none
};

StartUp StartUpFromEnvironment() {
    StartUp startUp;
    const char* text = std::getenv("KIVO_FUZZ_HOST");
    if (text == nullptr) return startUp;
    std::string setting = text;
    size_t first = setting.find(':'), second = setting.find(':', first == std::string::npos ? first : first + 1);
    startUp.version = std::atof(setting.substr(0, first).c_str());
    if (first != std::string::npos) startUp.moviesReady = std::atoi(setting.substr(first + 1, second - first - 1).c_str());
    if (second != std::string::npos) startUp.missingEntry = setting.substr(second + 1);
    return startUp;
}

bool BreaksReferencePairs(const std::string& entry) {
    return entry == "KIVOLockString" || entry == "KIVOUnlockString" || entry == "KIVOLockObject" ||
           entry == "KIVOUnlockObject" || entry == "lockPictureDescription" || entry == "unlockPictureDescription";
}

struct Process {
    std::unique_ptr<simhost::PluginLibrary> movora, tabrin;
    StartUp startUp;
    Registered registered;
    std::vector<simhost::Registration> records;  // what start-up registered, handed again after each reset
    std::vector<uint8_t> fixtureMovie;
    std::string movieFile, pictureFile, workFolder;
};

Process& TheProcess() {
    static Process* process = new Process();
    return *process;
}

void FreshHost(const StartUp& startUp) {
    simhost::ResetHost();
    simhost::RegisterExecutableBitmaps();
    simhost::CurrentSettings().version = startUp.version;
    simhost::CurrentSettings().moviesReady = startUp.moviesReady;
    if (!startUp.missingEntry.empty()) simhost::MakeEntryMissing(startUp.missingEntry);
}

// The host forgets every object after each input (its memory is otherwise
// kept until a reset), and is handed the plug-ins' records again, as a
// host that registers them anew; the plug-ins read the data offsets and
// event words from their records at every call.
void RegisterAgain() {
    FreshHost(TheProcess().startUp);
    for (const simhost::Registration& r : TheProcess().records) {
        void* record = const_cast<void*>(r.record);
        switch (r.kind) {
        case simhost::RecordKind::Class: simhost::entry::PluginRegisterClass(static_cast<ClassDefinition*>(record)); break;
        case simhost::RecordKind::ClassExtension:
            simhost::entry::PluginRegisterClassExtension(static_cast<ClassExtensionDefinition*>(record));
            break;
        case simhost::RecordKind::ModuleMethod: simhost::entry::PluginRegisterMethod(static_cast<MethodDefinition*>(record)); break;
        case simhost::RecordKind::Control: simhost::entry::PluginRegisterControl(static_cast<ControlDefinition*>(record)); break;
        }
    }
}

void StartHost(const StartUp& startUp) {
    Process& p = TheProcess();
    FreshHost(startUp);
    p.movora = std::make_unique<simhost::PluginLibrary>();
    p.tabrin = std::make_unique<simhost::PluginLibrary>();
    if (!p.movora->Load(simhost::PluginLibrary::PathOf("Movora")) ||
        !p.tabrin->Load(simhost::PluginLibrary::PathOf("Tabrin"))) {
        std::fprintf(stderr, "the plug-ins do not load\n");
        std::abort();
    }
    p.registered = ReadRegistrations();
    p.records = simhost::Registrations();
    p.startUp = startUp;
}

// ---- One input's objects -------------------------------------------------------------

struct Pooled {
    HostObject object;
    std::string kind;  // lower-case class: movie, editablemovie, movieplayer, memoryblock, folderitem, picture, graphics
    size_t blockSize = 0;  // memoryblock: bytes behind its address
};

struct Session {
    FuzzedDataProvider& in;
    std::vector<Pooled> objects;
    std::vector<std::pair<HostObject, const Owner*>> instances;  // plug-in class instances
    std::vector<HostObject> controls;
    std::vector<HostString> strings;
    std::vector<MovieController> controllers;
    std::vector<HostObject> playerMovies;  // the controllers' movies, held until the controllers go
    std::vector<Movie> handedMovies;  // movies the host program holds
    std::vector<std::unique_ptr<std::vector<uint8_t>>> buffers;
    HostObject window = nullptr;

    explicit Session(FuzzedDataProvider& provider) : in(provider) {}
};

Movie FixtureMovie() {
    const std::vector<uint8_t>& bytes = TheProcess().fixtureMovie;
    Handle h = nullptr;
    if (PtrToHand(bytes.data(), &h, static_cast<Size>(bytes.size())) != 0) return nullptr;
    Movie movie = nullptr;
    if (NewMovieFromHandle(&movie, h, 0, nullptr) != 0) movie = nullptr;
    DisposeHandle(h);
    return movie;
}

// ---- Random values ----------------------------------------------------------------------

int32_t FuzzInteger(Session& s) {
    static const int32_t kInteresting[] = {0, 1, -1, 2, 16, 255, 256, 600, 0x200, 0x7FFF, -32768,
                                           65536, 100000, INT32_MAX, INT32_MIN, INT32_MIN + 1};
    if (s.in.ConsumeBool()) return kInteresting[s.in.ConsumeIntegralInRange<size_t>(0, std::size(kInteresting) - 1)];
    return s.in.ConsumeIntegral<int32_t>();
}

double FuzzDouble(Session& s) {
    static const double kInteresting[] = {0.0, -0.0, 1.0, 0.25, -1.0, 1e-300, 1e300,
                                          std::numeric_limits<double>::quiet_NaN(),
                                          std::numeric_limits<double>::infinity(),
                                          -std::numeric_limits<double>::infinity(),
                                          std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()};
    if (s.in.ConsumeBool()) return kInteresting[s.in.ConsumeIntegralInRange<size_t>(0, std::size(kInteresting) - 1)];
    return s.in.ConsumeFloatingPoint<double>();
}

std::string FuzzText(Session& s) {
    switch (s.in.ConsumeIntegralInRange<int>(0, 9)) {
    case 0: return "";
    case 1: return std::string(255, 'a');
    case 2: return std::string(256, 'b');
    case 3: return std::string(100000, 'c');
    case 4: return std::string("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xFF\xFE", 12);
    case 5: return std::string("nu\0l", 4);
    case 6: return std::string(TheProcess().fixtureMovie.begin(), TheProcess().fixtureMovie.end());
    case 7: {
        static const char* const kWords[] = {"qtim", "vide", "dhlr", "rle ", "jpeg", "#Caption", "&Save",
                                             "file:///no/such.mov", "video/quicktime", "sysv", "cspd"};
        return kWords[s.in.ConsumeIntegralInRange<size_t>(0, std::size(kWords) - 1)];
    }
    case 8: return "file://" + TheProcess().movieFile;
    default: return s.in.ConsumeRandomLengthString(300);
    }
}

HostString FuzzString(Session& s) {
    if (s.in.ConsumeIntegralInRange<int>(0, 7) == 0) return nullptr;
    std::string text = FuzzText(s);
    static const uint32_t kEncodings[] = {kKIVOEncodingMacRoman, kKIVOEncodingASCII, kKIVOEncodingNone, 0x100, 0x08000100};
    HostString string = simhost::NewString(text, kEncodings[s.in.ConsumeIntegralInRange<size_t>(0, 4)]);
    s.strings.push_back(string);  // kept as long as the input: movies read strings in place
    return string;
}

// ---- Host objects -------------------------------------------------------------------------

HostObject HostMovie(const char* hostClass, Movie movie) {
    if (movie == nullptr) return nullptr;
    HostObject object = simhost::NewInstance(hostClass);
    simhost::entry::KIVOSetMovieMovie(object, movie);
    return object;
}

simhost::Pixels FuzzPixels(Session& s) {
    simhost::Pixels pixels;
    pixels.width = s.in.ConsumeIntegralInRange<int>(0, 40);
    pixels.height = s.in.ConsumeIntegralInRange<int>(0, 40);
    uint32_t colour = s.in.ConsumeIntegral<uint32_t>();
    pixels.argb.assign(static_cast<size_t>(pixels.width) * pixels.height, colour);
    return pixels;
}

void MakeHostObject(Session& s) {
    Process& p = TheProcess();
    switch (s.in.ConsumeIntegralInRange<int>(0, 7)) {
    case 0: s.objects.push_back({HostMovie("Movie", FixtureMovie()), "movie"}); break;
    case 1: s.objects.push_back({HostMovie("EditableMovie", FixtureMovie()), "editablemovie"}); break;
    case 2: {
        Movie movie = FixtureMovie();
        MovieController controller = nullptr;
        Rect bounds = {0, 0, 120, 160};
        if (movie != nullptr && s.in.ConsumeBool()) controller = NewMovieController(movie, &bounds, 0);
        HostObject editable = HostMovie("EditableMovie", movie);
        if (controller != nullptr) {
            // As a host's player holds its movie: the movie lives as long as its controller.
            s.controllers.push_back(controller);
            simhost::Retain(editable);
            s.playerMovies.push_back(editable);
        }
        s.objects.push_back({editable, "editablemovie"});
        s.objects.push_back({simhost::NewMoviePlayer(controller), "movieplayer"});
        break;
    }
    case 3: {
        auto buffer = std::make_unique<std::vector<uint8_t>>();
        if (s.in.ConsumeBool()) {
            *buffer = p.fixtureMovie;
        } else {
            std::string bytes = s.in.ConsumeRandomLengthString(2000);
            buffer->assign(bytes.begin(), bytes.end());
        }
        void* address = buffer->empty() || s.in.ConsumeIntegralInRange<int>(0, 5) == 0 ? nullptr : buffer->data();
        s.objects.push_back({simhost::NewMemoryBlock(address), "memoryblock", address ? buffer->size() : 0});
        s.buffers.push_back(std::move(buffer));
        break;
    }
    case 4: {
        static const int kPaths = 6;
        std::string path;
        switch (s.in.ConsumeIntegralInRange<int>(0, kPaths - 1)) {
        case 0: path = p.movieFile; break;
        case 1: path = p.pictureFile; break;
        case 2: path = p.workFolder + "/no-such-file.mov"; break;
        case 3: path = ""; break;
        case 4: path = p.workFolder; break;
        default: path = FuzzText(s); break;
        }
        s.objects.push_back({simhost::NewFolderItem(path), "folderitem"});
        break;
    }
    case 5: s.objects.push_back({simhost::NewPicture(FuzzPixels(s), s.in.ConsumeIntegral<uint8_t>()), "picture"}); break;
    case 6: s.objects.push_back({simhost::NewGraphics(s.in.ConsumeIntegralInRange<int>(1, 64), s.in.ConsumeIntegralInRange<int>(1, 64)), "graphics"}); break;
    default: s.objects.push_back({simhost::NewMoviePlayer(nullptr), "movieplayer"}); break;
    }
    // A failure armed underneath may have left nothing to keep.
    for (auto it = s.objects.begin(); it != s.objects.end();) it = it->object ? it + 1 : s.objects.erase(it);
}

bool IsA(const std::string& kind, const std::string& type) {
    return kind == type || (type == "movie" && kind == "editablemovie");
}

Pooled* PickObject(Session& s, const std::string& type) {
    std::vector<Pooled*> candidates;
    for (Pooled& o : s.objects) {
        if (IsA(o.kind, type)) candidates.push_back(&o);
    }
    if (candidates.empty()) return nullptr;
    return candidates[s.in.ConsumeIntegralInRange<size_t>(0, candidates.size() - 1)];
}

HostObject FuzzObject(Session& s, const std::string& type) {
    if (s.in.ConsumeIntegralInRange<int>(0, 5) == 0) return nullptr;
    Pooled* o = PickObject(s, type);
    return o ? o->object : nullptr;
}

// ---- Calling what was registered ------------------------------------------------------------

template <typename T>
const T* PickFrom(Session& s, const std::vector<T>& list) {
    if (list.empty()) return nullptr;
    return &list[s.in.ConsumeIntegralInRange<size_t>(0, list.size() - 1)];
}

// Arguments by declared type, with the values a caller must get right made right.
std::vector<Value> Arguments(Session& s, const simhost::Declaration& d, std::vector<int32_t>& variables) {
    std::vector<Value> arguments;
    std::string name = simhost::LowerCase(d.name);
    Pooled* block = nullptr;
    for (size_t i = 0; i < d.parameters.size(); ++i) {
        const simhost::Parameter& p = d.parameters[i];
        if (p.hasDefault && s.in.ConsumeIntegralInRange<int>(0, 3) == 0) break;  // the host fills defaults
        if (p.byReference) {
            variables.push_back(FuzzInteger(s));
            arguments.push_back(Value::ByRef(&variables.back()));
        } else if (p.type == "integer" && (name == "openmoviehandlezvk" || name == "openeditablemoviehandlezvk")) {
            Movie movie = s.in.ConsumeIntegralInRange<int>(0, 4) == 0 ? nullptr : FixtureMovie();
            if (movie != nullptr) s.handedMovies.push_back(movie);
            arguments.push_back(Value::Int(reinterpret_cast<int32_t>(movie)));
        } else if (p.type == "integer" && name == "openmoviefrommemoryblockzvk" && (p.name == "offset" || p.name == "size")) {
            int32_t size = static_cast<int32_t>(block ? block->blockSize : 0);
            int32_t offset = arguments.size() > 1 ? arguments[1].integer : 0;
            if (p.name == "offset") {
                arguments.push_back(Value::Int(s.in.ConsumeIntegralInRange<int32_t>(0, size)));
            } else {
                arguments.push_back(Value::Int(s.in.ConsumeBool() ? size - offset
                                                                  : s.in.ConsumeIntegralInRange<int32_t>(INT32_MIN, size - offset)));
            }
        } else if (p.type == "memoryblock" && name == "openmoviefrommemoryblockzvk") {
            block = s.in.ConsumeIntegralInRange<int>(0, 5) == 0 ? nullptr : PickObject(s, "memoryblock");
            arguments.push_back(Value::Obj(block ? block->object : nullptr));
            if (block == nullptr) {
                static Pooled none{nullptr, "memoryblock", 0};
                block = &none;
            }
        } else if (p.type == "integer") {
            arguments.push_back(Value::Int(FuzzInteger(s)));
        } else if (p.type == "boolean") {
            arguments.push_back(Value::Bool(s.in.ConsumeBool()));
        } else if (p.type == "double" || p.type == "single") {
            arguments.push_back(Value::Real(FuzzDouble(s)));
        } else if (p.type == "string") {
            arguments.push_back(Value::Str(FuzzString(s)));
        } else {
            arguments.push_back(Value::Obj(FuzzObject(s, p.type)));
        }
    }
    return arguments;
}

Value ValueOfType(Session& s, const std::string& type) {
    if (type == "integer") return Value::Int(FuzzInteger(s));
    if (type == "boolean") return Value::Bool(s.in.ConsumeBool());
    if (type == "double" || type == "single") return Value::Real(FuzzDouble(s));
    if (type == "string") return Value::Str(FuzzString(s));
    return Value::Obj(FuzzObject(s, type));
}

// What a call gave back belongs to the caller.
void Keep(Session& s, const Value& result, const std::string& declaredType) {
    if (result.kind == simhost::ValueKind::String && result.string != nullptr) s.strings.push_back(result.string);
    if (result.kind != simhost::ValueKind::Object || result.object == nullptr) return;
    std::string kind = simhost::LowerCase(simhost::ClassOf(result.object));
    s.objects.push_back({result.object, kind.empty() ? declaredType : kind});
}

// A Movie that took a handed movie owns it from now on.
void ForgetHandedMovies(Session& s) {
    for (auto it = s.handedMovies.begin(); it != s.handedMovies.end();) {
        bool taken = false;
        for (const Pooled& o : s.objects) taken = taken || simhost::QuickTimeMovieOf(o.object) == *it;
        it = taken ? s.handedMovies.erase(it) : it + 1;
    }
}

Value CallOverload(const Method& m, HostObject instance) {
    typedef uint32_t(KIVO_CALL * NoArguments)(HostObject);
    uint32_t word = reinterpret_cast<NoArguments>(m.record->function)(instance);
    if (m.declaration.resultType == "integer") return Value::Int(static_cast<int32_t>(word));
    return Value();
}

// module: the methods are module methods, called without an instance.
void CallOneOf(Session& s, HostObject instance, const std::vector<Method>& methods, bool module = false) {
    const Method* m = PickFrom(s, methods);
    if (m == nullptr) return;
    std::vector<int32_t> variables;
    variables.reserve(16);  // byref arguments point into it
    std::vector<Value> arguments = Arguments(s, m->declaration, variables);
    Value result;
    if (!m->firstOfItsName) {
        if (!m->declaration.parameters.empty()) return;
        result = CallOverload(*m, instance);
    } else if (m->record->setterFunction != nullptr && s.in.ConsumeBool()) {
        Value assigned = ValueOfType(s, m->declaration.resultType);
        simhost::SetProperty(instance, m->declaration.name, assigned);
        return;
    } else if (module) {
        result = simhost::CallModuleMethod(m->declaration.name, arguments);
    } else {
        result = simhost::CallMethod(instance, m->declaration.name, arguments);
    }
    Keep(s, result, m->declaration.resultType);
    ForgetHandedMovies(s);
}

// The n-th component QuickTime lists (0 past the last): what a walk left in
// QTComponentInformationZVK's ID, or a host program copied from one.
Value ListedComponent(Session& s) {
    ComponentDescription any = {0, 0, 0, 0, 0};
    Component component = nullptr;
    for (int n = s.in.ConsumeIntegralInRange<int>(0, 40); n > 0; --n) {
        component = FindNextComponent(component, &any);
        if (component == nullptr) break;
    }
    return Value::Int(reinterpret_cast<int32_t>(component));
}

// Properties a host program must write with care: what it may write, or
// nothing (null) when it must leave them alone.
struct CarefulProperty {
    const char* owner;
    const char* property;
    Value (*value)(Session& s);
};
const CarefulProperty kCarefulProperties[] = {
    {"QTPictureMovieTrackZVK", "TrackHandle", nullptr},
    {"QTPictureMovieTrackZVK", "MediaHandle", nullptr},
    {"QTComponentInformationZVK", "ID", &ListedComponent},
};

const CarefulProperty* CarefulPropertyOf(const Owner& owner, const std::string& property) {
    for (const CarefulProperty& c : kCarefulProperties) {
        if (owner.name == c.owner && property == c.property) return &c;
    }
    return nullptr;
}

// Properties of a plug-in class or control: read or written, by the host
// itself or through the plug-in's functions.
void UseProperty(Session& s, HostObject instance, const Owner& owner) {
    if (owner.propertyCount == 0) return;
    const PropertyDefinition& p = owner.properties[s.in.ConsumeIntegralInRange<uint32_t>(0, owner.propertyCount - 1)];
    std::string type = simhost::LowerCase(p.type);
    if (s.in.ConsumeBool()) {
        Keep(s, simhost::GetProperty(instance, p.name), type);
        return;
    }
    const CarefulProperty* careful = CarefulPropertyOf(owner, p.name);
    if (careful != nullptr && careful->value == nullptr) return;
    simhost::SetProperty(instance, p.name, careful != nullptr ? careful->value(s) : ValueOfType(s, type));
}

void UseClass(Session& s) {
    const Registered& r = TheProcess().registered;
    int choice = s.in.ConsumeIntegralInRange<int>(0, 3);
    if (choice == 0 || s.instances.empty()) {
        const Owner* owner = PickFrom(s, r.classes);
        if (owner == nullptr) return;
        HostObject instance = simhost::NewInstance(owner->name);
        if (instance != nullptr) s.instances.push_back({instance, owner});
        return;
    }
    size_t which = s.in.ConsumeIntegralInRange<size_t>(0, s.instances.size() - 1);
    auto [instance, owner] = s.instances[which];
    if (choice == 1) {
        CallOneOf(s, instance, owner->methods);
    } else if (choice == 2) {
        UseProperty(s, instance, *owner);
    } else {
        simhost::Release(instance);  // the destructor
        s.instances.erase(s.instances.begin() + static_cast<long>(which));
    }
}

void UseExtension(Session& s) {
    const Owner* owner = PickFrom(s, TheProcess().registered.extensions);
    if (owner == nullptr) return;
    Pooled* target = PickObject(s, owner->name);
    if (target == nullptr && owner->name != "movieplayer") return;  // a MoviePlayer method also copes with nil
    CallOneOf(s, target ? target->object : nullptr, owner->methods);
}

void UseControl(Session& s) {
    const Registered& r = TheProcess().registered;
    if (s.window == nullptr) s.window = simhost::NewGraphics(200, 60);
    int choice = s.in.ConsumeIntegralInRange<int>(0, 4);
    if (choice == 0 || s.controls.empty()) {
        const Owner* owner = PickFrom(s, r.controls);
        if (owner == nullptr) return;
        int16_t top = s.in.ConsumeIntegral<int16_t>(), left = s.in.ConsumeIntegral<int16_t>();
        HostRect bounds = {top, left, static_cast<int16_t>(top + s.in.ConsumeIntegralInRange<int16_t>(-5, 80)),
                           static_cast<int16_t>(left + s.in.ConsumeIntegralInRange<int16_t>(-5, 80))};
        if (s.in.ConsumeBool()) bounds = {4, 4, 44, 44};
        HostObject control = simhost::NewControl(owner->name, s.window, bounds);
        if (control != nullptr) s.controls.push_back(control);
        return;
    }
    size_t which = s.in.ConsumeIntegralInRange<size_t>(0, s.controls.size() - 1);
    HostObject control = s.controls[which];
    const Owner* owner = nullptr;
    for (const Owner& o : r.controls) {
        if (simhost::FindControl(o.name) != nullptr && simhost::ClassOf(control) == o.name) owner = &o;
    }
    switch (choice) {
    case 1: simhost::DrawControl(control); break;
    case 2: if (owner) UseProperty(s, control, *owner); break;
    case 3: if (owner) CallOneOf(s, control, owner->methods); break;
    default:
        simhost::DestroyControl(control);
        s.controls.erase(s.controls.begin() + static_cast<long>(which));
        break;
    }
}

// QuickTime servicing a player's controller calls the filters back.
void ControllerActs(Session& s) {
    if (s.controllers.empty()) return;
    MovieController controller = s.controllers[s.in.ConsumeIntegralInRange<size_t>(0, s.controllers.size() - 1)];
    struct {
        int32_t flags;
        char* text;
    } status = {s.in.ConsumeIntegral<int32_t>(), nullptr};
    std::string text = FuzzText(s);
    if (s.in.ConsumeBool()) status.text = text.data();
    int16_t volume = 0;
    switch (s.in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: MCDoAction(controller, 69, &status); break;              // show a status string
    case 1: MCDoAction(controller, 15, &volume); break;              // get the volume
    case 2: MCDoAction(controller, 1, nullptr); break;               // idle
    default: MCDoAction(controller, 69, nullptr); break;             // a status action without its record
    }
}

void ChangeSettings(Session& s) {
    simhost::Settings& settings = simhost::CurrentSettings();
    switch (s.in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0: settings.inRuntime = s.in.ConsumeBool(); break;
    case 1: settings.controlGraphicsAvailable = s.in.ConsumeBool(); break;
    case 2: settings.defaultCaption = FuzzText(s); break;
    case 3: settings.systemFontEncoding = s.in.ConsumeBool() ? kKIVOEncodingMacRoman : s.in.ConsumeIntegral<uint32_t>(); break;
    case 4: simhost::MakeUnconvertible(FuzzText(s)); break;
    default: simhost::SetConstant(FuzzText(s), FuzzText(s)); break;
    }
}

void Act(Session& s) {
    switch (s.in.ConsumeIntegralInRange<int>(0, 9)) {
    case 0: MakeHostObject(s); break;
    case 1: CallOneOf(s, nullptr, TheProcess().registered.moduleMethods, true); break;
    case 2: UseClass(s); break;
    case 3: UseExtension(s); break;
    case 4: UseControl(s); break;
    case 5: ControllerActs(s); break;
    case 6: QTSubstituteFailOperation(s.in.ConsumeIntegralInRange<int32_t>(1, 40)); break;
    case 7: simhost::FailNthValueEntry(s.in.ConsumeIntegralInRange<int>(1, 12)); break;
    case 8: ChangeSettings(s); break;
    default:
        if (!s.objects.empty()) {
            size_t which = s.in.ConsumeIntegralInRange<size_t>(0, s.objects.size() - 1);
            simhost::Release(s.objects[which].object);
            s.objects.erase(s.objects.begin() + static_cast<long>(which));
        }
        break;
    }
}

void TakeApart(Session& s) {
    QTSubstituteFailOperation(0);
    simhost::FailNthValueEntry(0);
    for (HostObject control : s.controls) simhost::DestroyControl(control);
    for (auto& [instance, owner] : s.instances) simhost::Release(instance);
    for (Pooled& o : s.objects) simhost::Release(o.object);
    simhost::Release(s.window);
    for (MovieController controller : s.controllers) DisposeMovieController(controller);
    for (HostObject movie : s.playerMovies) simhost::Release(movie);
    for (Movie movie : s.handedMovies) DisposeMovie(movie);
    for (HostString text : s.strings) simhost::Release(text);
}

[[noreturn]] void Finding(const std::string& what) {
    std::fprintf(stderr, "left behind: %s\n", what.c_str());
    std::abort();
}

// A host without the releasing half of a reference pair keeps host objects
// alive that the plug-ins could not give back, and with them the QuickTime
// movies they hold: for such a host only the port is looked at.
void CheckNothingLeft(const StartUp& startUp, CGrafPtr port, GDHandle device) {
    CGrafPtr portAfter = nullptr;
    GDHandle deviceAfter = nullptr;
    GetGWorld(&portAfter, &deviceAfter);
    if (portAfter != port || deviceAfter != device) Finding("the current port or device changed");
    if (QTSubstituteMisuseCount() != 0) {
        char report[1024];
        QTSubstituteMisuseReport(report, sizeof report);
        Finding(std::string("QuickTime misused: ") + report);
    }
    if (BreaksReferencePairs(startUp.missingEntry)) return;
    std::vector<std::string> findings = simhost::Audit();
    if (!findings.empty()) Finding("host audit: " + findings.front());
    if (int32_t live = QTSubstituteLiveTotal()) {
        std::string kinds;
        for (int kind = 0; kind < kQTSubstituteLiveKindCount; ++kind) {
            kinds += " " + std::to_string(QTSubstituteLiveCount(static_cast<QTSubstituteLiveKind>(kind)));
        }
        Finding(std::to_string(live) + " QuickTime object(s), by kind:" + kinds);
    }
}

std::string ProgramFolder(const char* argv0) {
    std::string path = argv0;
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    (void)argc;
    Process& p = TheProcess();
    p.workFolder = ProgramFolder((*argv)[0]) + "/fuzz-work";
    std::system(("mkdir -p '" + p.workFolder + "'").c_str());
    p.movieFile = std::string(KIVO_SOURCE_DIR) + "/tests/fixtures/movies/animation-rle.mov";
    std::ifstream file(p.movieFile, std::ios::binary);
    p.fixtureMovie.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    p.pictureFile = p.workFolder + "/picture.png";
    simhost::Pixels pixels;
    pixels.width = pixels.height = 4;
    pixels.argb.assign(16, 0xFF336699);
    simhost::WritePng(pixels, p.pictureFile);
    simhost::SetMovieDisposer([](void* movie) { DisposeMovie(static_cast<Movie>(movie)); });
    StartHost(StartUpFromEnvironment());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    simhost::Settings& settings = simhost::CurrentSettings();
    settings.inRuntime = false;
    settings.controlGraphicsAvailable = true;
    settings.defaultCaption = "Untitled";
    settings.systemFontEncoding = kKIVOEncodingMacRoman;

    QTSubstituteReset();
    QTSubstituteSetPreferencesFolder(TheProcess().workFolder.c_str());
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    {
        Session session(in);
        for (int step = 0; step < 48 && in.remaining_bytes() > 0; ++step) Act(session);
        TakeApart(session);
    }
    CheckNothingLeft(TheProcess().startUp, port, device);
    RegisterAgain();
    return 0;
}
