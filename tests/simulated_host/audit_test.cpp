// The audit that closes every session: what a plug-in kept, released twice or
// released without owning is reported, and none of it brings the host down.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "entries.h"
#include "host_test.h"

namespace kivotest {
namespace {

// Matches by substring, so a test depends on one telling word of a finding and not on its full
// wording.
bool Mentions(const std::vector<std::string>& findings, const std::string& word) {
    return std::any_of(findings.begin(), findings.end(),
                       [&](const std::string& f) { return f.find(word) != std::string::npos; });
}

HostObject OnePixelPicture() {
    simhost::Pixels pixels;
    pixels.width = pixels.height = 1;
    pixels.argb = {0xFF102030};
    return simhost::NewPicture(pixels);
}

// Storage shaped like a host record that the host never handed out.
KIVOStringRecord g_forgedString = {};
uint32_t g_forgedObject[4] = {};

// One way of misusing the host. A leaked string is recognised by its own text, "kept too long",
// and a leaked object by its class, "Picture".
struct Fault {
    const char* what;
    std::function<void()> provoke;
    const char* reported;  // a word of the finding
};

class AuditFinding : public HostTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(AuditFinding, IsReported) {
    // The audit is taken right after the fault and before the reset, which would clear what the
    // fault left behind.
    GetParam().provoke();
    std::vector<std::string> findings = simhost::Audit();
    EXPECT_TRUE(Mentions(findings, GetParam().reported))
        << GetParam().what << ": " << ::testing::PrintToString(findings);
    simhost::ResetHost();  // the fault was wanted; the fixture's audit sees a clean host
}

// What each fault does.
void LeakAString() { HOST(KIVOBuildString)("kept too long", 13); }
// The returned reference is dropped, so nothing can release the picture any more.
void LeakAnObject() { OnePixelPicture(); }
// NewString hands over one reference; the first unlock uses it up and the second has none to give
// back.
void ReleaseAStringTwice() {
    HostString s = simhost::NewString("twice");
    HOST(KIVOUnlockString)(s);
    HOST(KIVOUnlockString)(s);
}
void ReleaseAnObjectTwice() {
    HostObject o = OnePixelPicture();
    HOST(KIVOUnlockObject)(o);
    HOST(KIVOUnlockObject)(o);
}
// The lock comes after the last reference has gone, so it must be reported rather than bring the
// string back to life.
void LockADeadString() {
    HostString s = simhost::NewString("gone");
    HOST(KIVOUnlockString)(s);
    HOST(KIVOLockString)(s);
}
void LockADeadObject() {
    HostObject o = OnePixelPicture();
    HOST(KIVOUnlockObject)(o);
    HOST(KIVOLockObject)(o);
}
void ReleaseAForgedString() { HOST(KIVOUnlockString)(&g_forgedString); }
void ReleaseAForgedObject() { HOST(KIVOUnlockObject)(reinterpret_cast<HostObject>(g_forgedObject)); }

const Fault kFaults[] = {
    {"leaked string", LeakAString, "kept too long"},
    {"leaked object", LeakAnObject, "Picture"},
    {"string released twice", ReleaseAStringTwice, "released string"},
    {"object released twice", ReleaseAnObjectTwice, "released Picture"},
    {"dead string locked again", LockADeadString, "released string"},
    {"dead object locked again", LockADeadObject, "released Picture"},
    {"string the host never made", ReleaseAForgedString, "never made"},
    {"object the host never made", ReleaseAForgedObject, "never made"},
};
INSTANTIATE_TEST_SUITE_P(Faults, AuditFinding, ::testing::ValuesIn(kFaults));

TEST_F(HostTest, AReleaseTooManyDoesNotReviveOrDisturbOtherReferences) {
    HostString kept = simhost::NewString("kept");
    HostString gone = simhost::NewString("gone");
    HOST(KIVOUnlockString)(gone);
    HOST(KIVOUnlockString)(gone);
    // The extra release stops at 0 instead of counting down to -1, and a released string can still
    // be asked for its count.
    EXPECT_EQ(simhost::ReferenceCount(gone), 0);
    EXPECT_EQ(simhost::ReferenceCount(kept), 1);
    EXPECT_EQ(simhost::TextOf(kept), "kept");
    HOST(KIVOUnlockString)(kept);
    // kept is released once and correctly, so the second release of gone accounts for the single
    // finding.
    EXPECT_EQ(simhost::Audit().size(), 1u) << "only the extra release is reported";
    simhost::ResetHost();
}

TEST_F(HostTest, LockingAndUnlockingNilIsHarmlessAndSilent) {
    HOST(KIVOLockString)(nullptr);
    HOST(KIVOUnlockString)(nullptr);
    HOST(KIVOLockObject)(nullptr);
    HOST(KIVOUnlockObject)(nullptr);
    EXPECT_TRUE(simhost::Audit().empty());
}

TEST_F(HostTest, AnAuditOfAFreshHostIsEmpty) {
    HOST(KIVOUnlockString)(simhost::NewString("made and released"));
    HOST(KIVOUnlockObject)(OnePixelPicture());
    EXPECT_TRUE(simhost::Audit().empty());
}

// A class whose constructor writes one word past its InstanceData.
struct Overrun {
    // Declared ahead of its body because the two need each other: the definition takes the address
    // of Construct, and Construct reads the definition's offset and size.
    static void KIVO_CALL Construct(HostObject instance);
};
ClassDefinition g_overrunClass = {
    kKIVOInterfaceVersion, "OverrunProbe", 0, 8, 0, reinterpret_cast<void*>(&Overrun::Construct)};
void KIVO_CALL Overrun::Construct(HostObject instance) {
    uint8_t* data = reinterpret_cast<uint8_t*>(instance) + g_overrunClass.dataOffset;
    // Starts at dataSize, the first byte after the instance's own data, so the data itself stays
    // untouched.
    std::memset(data + g_overrunClass.dataSize, 0, 4);
}

TEST_F(HostTest, WritingPastTheInstanceDataIsReportedWhenTheInstanceGoes) {
    HOST(PluginRegisterClass)(&g_overrunClass);
    HostObject instance = HOST(PluginNewInstance)("OverrunProbe");
    ASSERT_NE(instance, nullptr);
    // The release comes before the audit, so the instance is gone by then and is not merely
    // reported as a leak.
    HOST(KIVOUnlockObject)(instance);
    EXPECT_TRUE(Mentions(simhost::Audit(), "overwritten"));
    simhost::ResetHost();
}

}  // namespace
}  // namespace kivotest
