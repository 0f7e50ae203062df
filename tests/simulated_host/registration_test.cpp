// Registration: the host keeps each record, writes a data offset into class
// and control records and its own word into every event record, refuses
// records of another interface version, and hands out zeroed instances.
#include <cstring>
#include <set>

#include "entries.h"
#include "host_test.h"

namespace kivotest {
namespace {

// Two classes with one integer each, read back by a method that finds its
// data through its own record, as a plug-in's functions do.
extern ClassDefinition g_first, g_second;

// Finds its data through g_first alone, so it gives the right number only for a FirstProbe
// instance. The offset counts from the instance handle, and memcpy reads the four bytes whatever
// their alignment.
int32_t KIVO_CALL FirstValue(HostObject instance) {
    int32_t v;
    std::memcpy(&v, reinterpret_cast<uint8_t*>(instance) + g_first.dataOffset, 4);
    return v;
}
int32_t KIVO_CALL SecondValue(HostObject instance) {
    int32_t v;
    std::memcpy(&v, reinterpret_cast<uint8_t*>(instance) + g_second.dataOffset, 4);
    return v;
}

PropertyDefinition g_firstProperties[] = {
    {nullptr, "Value", "Integer", 0, kKIVODirectAccess, kKIVODirectAccess, 0, 0, 0, nullptr}};
PropertyDefinition g_secondProperties[] = {
    {nullptr, "Value", "Integer", 0, kKIVODirectAccess, kKIVODirectAccess, 0, 0, 0, nullptr}};
// The same integer seen from the plug-in's side: the host writes Value through the property
// record, and Read fetches it through dataOffset, so the two agree only if both use the same
// address.
MethodDefinition g_firstMethods[] = {{reinterpret_cast<void*>(&FirstValue), nullptr, "Read as integer", 0}};
MethodDefinition g_secondMethods[] = {{reinterpret_cast<void*>(&SecondValue), nullptr, "Read as integer", 0}};
// hostWord starts as 0 and is filled in by the host on registration, so these arrays cannot be
// const.
EventDefinition g_firstEvents[] = {{"Action(message as string, flags as integer) as boolean", 0}, {"Closed()", 0}};
EventDefinition g_secondEvents[] = {{"Action()", 0}};

ClassDefinition g_first = {kKIVOInterfaceVersion,
                           "FirstProbe",
                           0,
                           4,
                           0,
                           nullptr,
                           nullptr,
                           g_firstProperties,
                           1,
                           g_firstMethods,
                           1,
                           g_firstEvents,
                           2};
ClassDefinition g_second = {kKIVOInterfaceVersion,
                            "SecondProbe",
                            0,
                            4,
                            0,
                            nullptr,
                            nullptr,
                            g_secondProperties,
                            1,
                            g_secondMethods,
                            1,
                            g_secondEvents,
                            1};

TEST_F(HostTest, EachClassFindsItsOwnDataAtTheOffsetTheHostWrote) {
    HOST(PluginRegisterClass)(&g_first);
    HOST(PluginRegisterClass)(&g_second);
    // Different offsets make a mix-up visible: reading a SecondProbe instance through g_first
    // would look at the wrong bytes.
    EXPECT_NE(g_first.dataOffset, g_second.dataOffset);

    HostObject a = HOST(PluginNewInstance)("FirstProbe");
    HostObject b = HOST(PluginNewInstance)("SecondProbe");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(simhost::InstanceDataOf(a), reinterpret_cast<uint8_t*>(a) + g_first.dataOffset);
    EXPECT_EQ(simhost::InstanceDataOf(b), reinterpret_cast<uint8_t*>(b) + g_second.dataOffset);

    simhost::SetProperty(a, "Value", simhost::Value::Int(111));
    simhost::SetProperty(b, "Value", simhost::Value::Int(222));
    EXPECT_EQ(simhost::CallMethod(a, "Read").integer, 111);
    EXPECT_EQ(simhost::CallMethod(b, "Read").integer, 222);
    HOST(KIVOUnlockObject)(a);
    HOST(KIVOUnlockObject)(b);
}

// Invented addresses that are stored and compared but never called in these tests, so they need
// only differ from one another and from null.
void* const kHandlers[] = {reinterpret_cast<void*>(0x1001), reinterpret_cast<void*>(0x1002),
                           reinterpret_cast<void*>(0x1003)};

TEST_F(HostTest, EveryEventRecordGetsAWordThatLeadsBackToItsHandler) {
    HOST(PluginRegisterClass)(&g_first);
    HOST(PluginRegisterClass)(&g_second);
    std::set<uint32_t> words = {g_firstEvents[0].hostWord, g_firstEvents[1].hostWord, g_secondEvents[0].hostWord};
    EXPECT_EQ(words.size(), 3u) << "each event record has its own word";

    HostObject a = HOST(PluginNewInstance)("FirstProbe");
    HostObject b = HOST(PluginNewInstance)("SecondProbe");
    simhost::SetEventHandler(a, "Action", kHandlers[0]);
    // The event is declared as Closed(); the handler is attached by the bare name in another case
    // and must still reach it.
    simhost::SetEventHandler(a, "closed", kHandlers[1]);
    simhost::SetEventHandler(b, "ACTION", kHandlers[2]);
    EXPECT_EQ(HOST(GetEventInstance)(a, g_firstEvents[0].hostWord), kHandlers[0]);
    EXPECT_EQ(HOST(GetEventInstance)(a, g_firstEvents[1].hostWord), kHandlers[1]);
    EXPECT_EQ(HOST(GetEventInstance)(b, g_secondEvents[0].hostWord), kHandlers[2]);
    HOST(KIVOUnlockObject)(a);
    HOST(KIVOUnlockObject)(b);
}

TEST_F(HostTest, AnInstanceWithoutAHandlerForTheEventGivesNull) {
    HOST(PluginRegisterClass)(&g_first);
    HostObject a = HOST(PluginNewInstance)("FirstProbe");
    HostObject other = HOST(PluginNewInstance)("FirstProbe");
    simhost::SetEventHandler(other, "Action", kHandlers[0]);
    // Both instances share one class record and so one word; the handler found depends on the
    // instance passed in. The second check turns this round: the right instance, but the word of
    // Closed, which has no handler.
    EXPECT_EQ(HOST(GetEventInstance)(a, g_firstEvents[0].hostWord), nullptr);
    EXPECT_EQ(HOST(GetEventInstance)(other, g_firstEvents[1].hostWord), nullptr) << "another event's handler";
    HOST(KIVOUnlockObject)(a);
    HOST(KIVOUnlockObject)(other);
}

// Both classes have an Action event, with different parameters: the word of
// one class's event does not lead to the other class's handler.
TEST_F(HostTest, AnotherClasssEventWordFindsNoHandlerAndIsReported) {
    HOST(PluginRegisterClass)(&g_first);
    HOST(PluginRegisterClass)(&g_second);
    HostObject b = HOST(PluginNewInstance)("SecondProbe");
    simhost::SetEventHandler(b, "Action", kHandlers[2]);
    // The instance does have an Action handler, so matching by event name alone would return it
    // here.
    EXPECT_EQ(HOST(GetEventInstance)(b, g_firstEvents[0].hostWord), nullptr);
    EXPECT_FALSE(simhost::Audit().empty());
    HOST(KIVOUnlockObject)(b);
    simhost::ResetHost();
}

// A constructor that keeps what it found in the InstanceData.
uint8_t g_seen[64];
int g_destroyed = 0;
extern ClassDefinition g_zeroed;
// Copies first and fills second: the other way round it would see its own 0x77 bytes. The fill
// leaves the block dirty, so a second instance given the same memory shows whether the host zeroes
// it again.
void KIVO_CALL ZeroedConstruct(HostObject instance) {
    std::memcpy(g_seen, reinterpret_cast<uint8_t*>(instance) + g_zeroed.dataOffset, sizeof g_seen);
    std::memset(reinterpret_cast<uint8_t*>(instance) + g_zeroed.dataOffset, 0x77, sizeof g_seen);
}
void KIVO_CALL ZeroedDestruct(HostObject) { ++g_destroyed; }
// The data size is that of g_seen, which keeps the copy and the fill in the constructor inside the
// InstanceData. The members left out are zero, so the class has no properties, methods or events.
ClassDefinition g_zeroed = {kKIVOInterfaceVersion,
                            "ZeroedProbe",
                            0,
                            sizeof g_seen,
                            0,
                            reinterpret_cast<void*>(&ZeroedConstruct),
                            reinterpret_cast<void*>(&ZeroedDestruct)};

TEST_F(HostTest, EveryInstanceStartsWithZeroedDataAndIsDestroyedWithItsLastReference) {
    HOST(PluginRegisterClass)(&g_zeroed);
    // The count is a global, so it is set back here for the comparisons with i to hold.
    g_destroyed = 0;
    for (int i = 0; i < 2; ++i) {  // the second instance does not inherit the first one's bytes
        // If the constructor did not run, these 0xFF bytes would remain and the check for zero
        // would fail.
        std::memset(g_seen, 0xFF, sizeof g_seen);
        HostObject instance = HOST(PluginNewInstance)("zeroedprobe");
        ASSERT_NE(instance, nullptr);
        for (uint8_t byte : g_seen) ASSERT_EQ(byte, 0);
        HOST(KIVOLockObject)(instance);
        HOST(KIVOUnlockObject)(instance);
        // The lock and unlock pair takes the count from 1 to 2 and back, so nothing may be
        // destroyed yet; the next unlock ends the instance. In the first round g_destroyed goes
        // from 0 to 1, in the second from 1 to 2.
        EXPECT_EQ(g_destroyed, i);
        HOST(KIVOUnlockObject)(instance);
        EXPECT_EQ(g_destroyed, i + 1);
    }
}

TEST_F(HostTest, AnUnregisteredClassHasNoInstances) { EXPECT_EQ(HOST(PluginNewInstance)("NeverRegistered"), nullptr); }

// No registration is needed for these two names, and the caller gets the single reference it must
// give back.
TEST_F(HostTest, TheHostsOwnMovieClassesAreMadeByName) {
    for (const char* name : {"Movie", "EditableMovie"}) {
        HostObject movie = HOST(PluginNewInstance)(name);
        ASSERT_NE(movie, nullptr) << name;
        EXPECT_EQ(simhost::ClassOf(movie), name);
        EXPECT_EQ(simhost::ReferenceCount(movie), 1);
        HOST(KIVOUnlockObject)(movie);
    }
}

// All members are zero; the tests here look at records and event words, not at what the control
// does.
ControlBehaviour g_noBehaviour = {};
// Has neither function, as the order test compares its address and name and never calls it.
MethodDefinition g_moduleMethod = {nullptr, nullptr, "OrderZVK as integer", 0};
ClassDefinition g_extension = {kKIVOInterfaceVersion, "movie"};
EventDefinition g_controlEvents[] = {{"Pressed()", 0}, {"Action(message as string, flags as integer) as boolean", 0}};
ControlDefinition g_control = {
    kKIVOInterfaceVersion, "OrderControl", 4, 0x44, 171, 172, 40, 40, nullptr, 0, nullptr, 0, g_controlEvents, 2,
    &g_noBehaviour};

TEST_F(HostTest, AControlsEventRecordsGetWordsOfTheirOwnToo) {
    HOST(PluginRegisterClass)(&g_first);
    HOST(PluginRegisterControl)(&g_control);
    std::set<uint32_t> words = {g_firstEvents[0].hostWord, g_firstEvents[1].hostWord, g_controlEvents[0].hostWord,
                                g_controlEvents[1].hostWord};
    // Words differ across kinds of record, not just among classes, even though both records
    // declare the same Action event.
    EXPECT_EQ(words.size(), 4u);
    HostObject window = simhost::NewGraphics(40, 40);
    HostObject control = simhost::NewControl("OrderControl", window, {0, 0, 40, 40});
    ASSERT_NE(control, nullptr);
    simhost::SetEventHandler(control, "Pressed", kHandlers[0]);
    simhost::SetEventHandler(control, "Action", kHandlers[1]);
    EXPECT_EQ(HOST(GetEventInstance)(control, g_controlEvents[0].hostWord), kHandlers[0]);
    EXPECT_EQ(HOST(GetEventInstance)(control, g_controlEvents[1].hostWord), kHandlers[1]);
    // The control goes before the window it was created in, and through DestroyControl, not an
    // unlock.
    simhost::DestroyControl(control);
    HOST(KIVOUnlockObject)(window);
}

TEST_F(HostTest, RegistrationsAreKeptInTheOrderMade) {
    // Sets the reported version but adds no registration, so the five calls here leave four
    // records.
    HOST(RegisterPluginVersion)(9);
    HOST(PluginRegisterMethod)(&g_moduleMethod);
    HOST(PluginRegisterControl)(&g_control);
    HOST(PluginRegisterClassExtension)(&g_extension);
    HOST(PluginRegisterClass)(&g_first);
    EXPECT_EQ(simhost::ReportedInterfaceVersion(), 9);
    const std::vector<simhost::Registration>& r = simhost::Registrations();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].kind, simhost::RecordKind::ModuleMethod);
    // Comparing addresses shows that the host keeps the plug-in's own record and not a duplicate,
    // so a record must outlive its registration.
    EXPECT_EQ(r[0].record, &g_moduleMethod);
    EXPECT_EQ(r[0].name, "OrderZVK as integer");
    EXPECT_EQ(r[1].kind, simhost::RecordKind::Control);
    EXPECT_EQ(r[1].record, &g_control);
    EXPECT_EQ(r[1].name, "OrderControl");
    EXPECT_EQ(r[2].kind, simhost::RecordKind::ClassExtension);
    EXPECT_EQ(r[2].record, &g_extension);
    EXPECT_EQ(r[3].kind, simhost::RecordKind::Class);
    EXPECT_EQ(r[3].record, &g_first);
    EXPECT_EQ(simhost::FindControl("ordercontrol"), &g_control);
    EXPECT_EQ(simhost::FindClass("FIRSTPROBE"), &g_first);
    EXPECT_NE(g_control.dataOffset, g_first.dataOffset);
}

TEST_F(HostTest, NoVersionIsReportedUntilThePlugInReportsOne) { EXPECT_EQ(simhost::ReportedInterfaceVersion(), -1); }

// Records of another interface version are not taken.
class OtherVersion : public HostTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(OtherVersion, ClassRecordIsRefused) {
    // The record can live on the stack only because a refused one is not kept; after the test its
    // address means nothing.
    ClassDefinition record = {GetParam(), "WrongVersionClass", 0, 4};
    // A pattern in place of 0, so that a write of zero is noticed as well.
    record.dataOffset = 0x5A5A;
    EventDefinition event = {"Action()", 0};
    record.events = &event;
    record.eventCount = 1;
    HOST(PluginRegisterClass)(&record);
    EXPECT_TRUE(simhost::Registrations().empty());
    EXPECT_EQ(record.dataOffset, 0x5A5Au) << "nothing is written into a refused record";
    EXPECT_EQ(event.hostWord, 0u);
    EXPECT_EQ(HOST(PluginNewInstance)("WrongVersionClass"), nullptr);
    EXPECT_FALSE(simhost::Audit().empty());
    simhost::ResetHost();
}

TEST_P(OtherVersion, ControlRecordIsRefused) {
    ControlDefinition record = {GetParam(), "WrongVersionControl", 4};
    HOST(PluginRegisterControl)(&record);
    EXPECT_TRUE(simhost::Registrations().empty());
    EXPECT_EQ(simhost::FindControl("WrongVersionControl"), nullptr);
    // The members not named in the initialiser start as zero, so a nonzero offset would mean the
    // host had written into the refused record.
    EXPECT_EQ(record.dataOffset, 0u);
    EXPECT_FALSE(simhost::Audit().empty());
    simhost::ResetHost();
}

TEST_P(OtherVersion, ExtensionRecordIsRefused) {
    ClassExtensionDefinition record = {GetParam(), "movie"};
    HOST(PluginRegisterClassExtension)(&record);
    EXPECT_TRUE(simhost::Registrations().empty());
    EXPECT_FALSE(simhost::Audit().empty());
    simhost::ResetHost();
}

// None of these may equal kKIVOInterfaceVersion; if the interface version moves on, this list has
// to be checked. It takes in both ends of the 32-bit range.
INSTANTIATE_TEST_SUITE_P(Versions, OtherVersion, ::testing::Values(0u, 8u, 10u, 0xFFFFFFFFu));

}  // namespace
}  // namespace kivotest
