// Movora's QuickTime calls as a real QuickTime.qts receives them: a recording
// dispatcher stands in for theQuickTimeDispatcher and keeps the selector it
// found in EAX and the words of the caller's frame. Every operation and every
// component call of Movora's tables is made with distinct arguments, and what
// arrived is held against the SDK's selectors and parameter order.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "abi_facts.h"
#include "core/quicktime.h"

namespace {

constexpr uint32_t kCallComponentSelector = 0x00010000;
constexpr int kRecordedWords = 12;

struct Arrival {
    uint32_t selector = 0;
    int32_t words[kRecordedWords] = {};
    // For CallComponent: the parameter block its second argument addresses.
    int16_t what = 0;
    uint8_t flags = 0xEE;
    uint8_t paramSize = 0;
    int32_t params[kRecordedWords] = {};
};

Arrival g_arrival;
// While component calls are probed, CallComponent's second argument is a
// real parameter block; the CallComponent operation itself is probed with
// a made-up one.
bool g_readBlock = false;

}  // namespace

// Called by the recording dispatcher with the caller's arguments and EAX.
extern "C" int32_t __attribute__((cdecl)) KivoRecordArrival(const int32_t* arguments, uint32_t selector) {
    g_arrival = Arrival{};
    g_arrival.selector = selector;
    std::memcpy(g_arrival.words, arguments, sizeof g_arrival.words);
    if (selector == kCallComponentSelector && g_readBlock) {
        const auto* block = reinterpret_cast<const qt::ComponentParameters*>(arguments[1]);
        g_arrival.what = block->what;
        g_arrival.flags = block->flags;
        g_arrival.paramSize = block->paramSize;
        std::memcpy(g_arrival.params, block->params, std::min<size_t>(block->paramSize, sizeof g_arrival.params));
    }
    return 0;
}

#ifdef _WIN32
#define ABI_ASM_NAME(name) "_" name
#else
#define ABI_ASM_NAME(name) name
#endif

// The recording dispatcher: it leaves the caller's frame as it is, hands
// KivoRecordArrival the address of the first argument and the selector, and
// returns to the caller (16-byte stack alignment kept for the C call).
extern "C" void KivoRecordingDispatcher(void);
asm(".text\n"
    ".globl " ABI_ASM_NAME("KivoRecordingDispatcher") "\n"
    ABI_ASM_NAME("KivoRecordingDispatcher") ":\n"
    "  subl $4, %esp\n"
    "  pushl %eax\n"
    "  leal 12(%esp), %ecx\n"
    "  pushl %ecx\n"
    "  call " ABI_ASM_NAME("KivoRecordArrival") "\n"
    "  addl $12, %esp\n"
    "  ret\n");

// This program is its own QuickTime, unless a test says QuickTime is missing.
namespace {
bool g_quickTimeThere = true;
}

bool qt::ReachQuickTime() {
    if (!g_quickTimeThere) return false;
    g_dispatcher = reinterpret_cast<void*>(&KivoRecordingDispatcher);
    return true;
}

namespace {

// A distinct word for each argument position, with distinct low bytes so
// that a narrow parameter in the wrong place is seen too.
int32_t ArgumentWord(size_t position) { return static_cast<int32_t>(0x5A3C0011u + 0x01010111u * position); }

template <typename T>
T ArgumentOf(int32_t word) {
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<T>(word);
    } else {
        return static_cast<T>(word);
    }
}

// The bits of a word that a parameter of type T fills.
template <typename T>
uint32_t MaskOf() {
    return sizeof(T) >= 4 ? 0xFFFFFFFFu : (1u << (8 * sizeof(T))) - 1;
}

struct Expected {
    std::vector<int32_t> words;
    std::vector<uint32_t> masks;
};

template <typename Result, typename... Parameters, size_t... I>
Expected CallWithWords(Result (*call)(Parameters...), std::index_sequence<I...>) {
    call(ArgumentOf<Parameters>(ArgumentWord(I))...);
    return {{ArgumentWord(I)...}, {MaskOf<Parameters>()...}};
}

template <typename Result, typename... Parameters>
Expected Probe(Result (*call)(Parameters...)) {
    return CallWithWords(call, std::index_sequence_for<Parameters...>());
}

// The names of a declaration's parameters: "(int16_t action, void* params)"
// gives action and params.
std::vector<std::string> ParameterNames(std::string declaration) {
    std::vector<std::string> names;
    declaration = declaration.substr(1, declaration.size() - 2);
    std::stringstream split(declaration);
    std::string parameter;
    while (std::getline(split, parameter, ',')) {
        size_t end = parameter.find_last_not_of(' ');
        if (end == std::string::npos) continue;
        size_t start = parameter.find_last_of(" *&", end);
        names.push_back(parameter.substr(start + 1, end - start));
    }
    return names;
}

// What a call answers, as a number: a reference by its address; nothing for
// an operation without a result.
enum class ResultKind { kNone, kReference, kValue };

template <typename Result, typename... Parameters, size_t... I>
int64_t AnswerToWords(Result (*call)(Parameters...), std::index_sequence<I...>) {
    if constexpr (std::is_void_v<Result>) {
        call(ArgumentOf<Parameters>(ArgumentWord(I))...);
        return 0;
    } else if constexpr (std::is_pointer_v<Result>) {
        return reinterpret_cast<intptr_t>(call(ArgumentOf<Parameters>(ArgumentWord(I))...));
    } else {
        return static_cast<int64_t>(call(ArgumentOf<Parameters>(ArgumentWord(I))...));
    }
}

template <typename Result, typename... Parameters>
int64_t Answer(Result (*call)(Parameters...)) {
    return AnswerToWords(call, std::index_sequence_for<Parameters...>());
}

template <typename Result, typename... Parameters>
constexpr ResultKind KindOf(Result (*)(Parameters...)) {
    if constexpr (std::is_void_v<Result>) return ResultKind::kNone;
    if constexpr (std::is_pointer_v<Result>) return ResultKind::kReference;
    return ResultKind::kValue;
}

struct Row {
    const char* name;
    int64_t tableSelector;
    const char* parameters;
    Expected (*probe)();
    int64_t (*answer)();  // the call made with the probe's words, and its answer
    ResultKind kind;
};

// One row for each operation and each component call Movora's tables name.
// clang-format off
#define ABI_ROW(result, name, selector, parameters, arguments, missing)                               \
    {#name, selector, #parameters, [] { return Probe(&qt::name); }, [] { return Answer(&qt::name); }, \
     KindOf(&qt::name)},
// clang-format on
const Row kOperations[] = {MOVORA_QUICKTIME_OPERATIONS(ABI_ROW)};
const Row kComponentCalls[] = {MOVORA_COMPONENT_CALLS(ABI_ROW)};
#undef ABI_ROW

std::string RowName(const ::testing::TestParamInfo<Row>& info) { return info.param.name; }
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class Operations : public ::testing::TestWithParam<Row> {};

TEST_P(Operations, ReachTheDispatcherWithTheSdksSelectorAndTheArgumentsInOrder) {
    const Row& row = GetParam();
    auto fact = qtabi::Selectors().find(row.name);
    ASSERT_NE(fact, qtabi::Selectors().end()) << row.name << " is no operation of QuickTime's";
    EXPECT_EQ(static_cast<uint32_t>(row.tableSelector), fact->second) << "the table's selector";
    Expected expected = row.probe();
    EXPECT_EQ(g_arrival.selector, fact->second) << "EAX at the dispatcher";
    for (size_t i = 0; i < expected.words.size(); ++i) {
        EXPECT_EQ(static_cast<uint32_t>(g_arrival.words[i]) & expected.masks[i],
                  static_cast<uint32_t>(expected.words[i]) & expected.masks[i])
            << "argument " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Movora, Operations, ::testing::ValuesIn(kOperations), RowName);

// The operations and component calls that answer a value rather than a
// result code, as QuickTime documents them: a size, an atom, a count, a
// fixed-point ratio, a duration, a Boolean, a time scale, a volume, a
// version. Every other one answers a result code.
const std::set<std::string> kAnswerAValue = {
    "GetHandleSize",    "QTFindChildByIndex",  "CountComponents",   "FixRatio",
    "GetMediaDuration", "LockPixels",          "GetMovieTimeScale", "GetMovieDuration",
    "GetMovieVolume",   "GetComponentVersion", "MCIsEditingEnabled"};

// While QuickTime is missing, a call reaches no dispatcher and answers
// without effect: qtmlUninitialized (-2095) where a result code is due,
// null for a reference, 0 for a value.
void ExpectTheAnswerWithoutQuickTime(const Row& row) {
    g_quickTimeThere = false;
    qt::g_dispatcher = nullptr;
    g_arrival = Arrival{};
    int64_t answer = row.answer();
    g_quickTimeThere = true;
    EXPECT_EQ(g_arrival.selector, 0u) << "nothing reached a dispatcher";
    if (row.kind == ResultKind::kReference || kAnswerAValue.count(row.name) != 0) {
        EXPECT_EQ(answer, 0);
    } else if (row.kind == ResultKind::kValue) {
        EXPECT_EQ(answer, -2095);
    }
}

TEST_P(Operations, AnswerWithoutEffectWhileQuickTimeIsMissing) { ExpectTheAnswerWithoutQuickTime(GetParam()); }

class ComponentCalls : public ::testing::TestWithParam<Row> {};

TEST_P(ComponentCalls, BuildTheSdksBlockAndGoThroughCallComponent) {
    const Row& row = GetParam();
    auto fact = qtabi::ComponentCalls().find(row.name);
    ASSERT_NE(fact, qtabi::ComponentCalls().end()) << row.name << " is no component call of QuickTime's";
    EXPECT_EQ(static_cast<int16_t>(row.tableSelector), fact->second.what) << "the table's selector";
    EXPECT_EQ(ParameterNames(row.parameters), fact->second.parameters) << "the parameters, in params[] order";
    g_readBlock = true;
    Expected expected = row.probe();  // the instance first, then the parameters
    g_readBlock = false;
    EXPECT_EQ(g_arrival.selector, kCallComponentSelector) << "EAX at the dispatcher";
    EXPECT_EQ(g_arrival.words[0], expected.words[0]) << "the instance";
    EXPECT_EQ(g_arrival.what, fact->second.what);
    EXPECT_EQ(g_arrival.flags, 0) << "the block's flags byte";
    EXPECT_EQ(g_arrival.paramSize, 4 * fact->second.parameters.size());
    for (size_t i = 1; i < expected.words.size(); ++i) {
        EXPECT_EQ(static_cast<uint32_t>(g_arrival.params[i - 1]) & expected.masks[i],
                  static_cast<uint32_t>(expected.words[i]) & expected.masks[i])
            << "params[" << i - 1 << "]";
    }
}

INSTANTIATE_TEST_SUITE_P(Movora, ComponentCalls, ::testing::ValuesIn(kComponentCalls), RowName);

TEST_P(ComponentCalls, AnswerWithoutEffectWhileQuickTimeIsMissing) { ExpectTheAnswerWithoutQuickTime(GetParam()); }

}  // namespace
