// Which hosts are offered the toolbar items, and the records they receive.
#include <cmath>
#include <cstring>
#include <limits>

#include "toolbar_test.h"

namespace kivotest {
namespace {

using simhost::RecordKind;

struct GateCase {
    double version;
    bool inRuntime;
    bool registered;
};

class VersionGate : public HostTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(VersionGate, RegistersBothControlsOnlyOnHostsThatShowToolbarItems) {
    settings().version = GetParam().version;
    settings().inRuntime = GetParam().inRuntime;
    LoadPlugin("Tabrin");

    EXPECT_EQ(simhost::ReportedInterfaceVersion(), 9);
    const auto& registered = simhost::Registrations();
    if (!GetParam().registered) {
        EXPECT_TRUE(registered.empty());
        return;
    }
    ASSERT_EQ(registered.size(), 2u);
    EXPECT_EQ(registered[0].kind, RecordKind::Control);
    EXPECT_EQ(registered[0].name, "StandardToolbarItem");
    EXPECT_EQ(registered[1].name, "ToolbarItem");
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionGate,
                         ::testing::Values(GateCase{2008.01, true, true}, GateCase{2008.01, false, true},
                                           GateCase{2019.03, true, true}, GateCase{7.0, true, false},
                                           GateCase{7.0, false, true}, GateCase{5.9, false, true},
                                           GateCase{5.89, false, false}, GateCase{5.9, true, false},
                                           GateCase{0.0, false, false},
                                           GateCase{std::numeric_limits<double>::quiet_NaN(), false, false}));

TEST_F(HostTest, HostWithoutVersionEntryIsOfferedNothing) {
    simhost::MakeEntryMissing("KIVOGetKXVersion");
    LoadPlugin("Tabrin");
    EXPECT_TRUE(simhost::Registrations().empty());
}

TEST_F(HostTest, HostWithoutRuntimeEntryCountsAsTheDevelopmentEnvironment) {
    settings().version = 6.0;
    settings().inRuntime = true;
    simhost::MakeEntryMissing("KIVOinRuntime");
    LoadPlugin("Tabrin");
    EXPECT_EQ(simhost::Registrations().size(), 2u);
}

TEST_F(HostTest, HostWithoutRegistrationEntryReceivesNothingAndStartUpReturns) {
    simhost::MakeEntryMissing("PluginRegisterControl");
    LoadPlugin("Tabrin");
    EXPECT_TRUE(simhost::Registrations().empty());
    EXPECT_EQ(simhost::ReportedInterfaceVersion(), 9);
}

int g_versionReads = 0;
double KIVO_CALL CountedVersion() {
    ++g_versionReads;
    return simhost::CurrentSettings().version;
}
void* KIVO_CALL CountingResolver(const char* name) {
    if (std::strcmp(name, "KIVOGetKXVersion") == 0) return reinterpret_cast<void*>(&CountedVersion);
    return simhost::Resolver()(name);
}

TEST_F(HostTest, VersionIsAskedOnceOnNewHostsAndTwiceOnOldOnes) {
    for (double version : {2019.0, 6.0}) {
        g_versionReads = 0;
        simhost::ResetHost();
        settings().version = version;
        ASSERT_TRUE(plugin_.Load(simhost::PluginLibrary::PathOf("Tabrin"), &CountingResolver));
        EXPECT_EQ(g_versionReads, version >= 2008.01 ? 1 : 2) << version;
        EXPECT_EQ(simhost::Registrations().size(), 2u);
        plugin_.Unload();
    }
}

std::string Text(const char* s) { return s ? s : "(none)"; }

std::vector<std::string> PropertyRows(const ControlDefinition& c) {
    std::vector<std::string> rows;
    for (uint32_t i = 0; i < c.propertyCount; ++i) {
        const PropertyDefinition& p = c.properties[i];
        rows.push_back(Text(p.group) + "|" + p.name + "|" + p.type + "|" + std::to_string(p.flags) + "|" +
                       (p.getter == kKIVODirectAccess ? "direct" : "function") + "|" +
                       (p.setter == kKIVODirectAccess ? "direct" : "function") + "|" + std::to_string(p.parameter) +
                       "|" + std::to_string(p.reserved) + "|" + std::to_string(p.enumerationCount));
    }
    return rows;
}

std::vector<int> FilledSlots(const ControlDefinition& c) {
    std::vector<int> slots;
    for (int i = 0; i < 28; ++i) {
        if (c.behaviour->slot[i] != nullptr) slots.push_back(i);
    }
    return slots;
}

bool ReservedWordsZero(const ControlDefinition& c) {
    for (uint32_t word : c.reserved64) {
        if (word != 0) return false;
    }
    return true;
}

TEST_F(ToolbarTest, StandardToolbarItemRecord) {
    const ControlDefinition* c = simhost::FindControl("StandardToolbarItem");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->version, 9u);
    EXPECT_EQ(c->dataSize, 20u);
    EXPECT_EQ(c->flags, 0x44u);
    EXPECT_EQ(c->firstId, 171u);
    EXPECT_EQ(c->secondId, 172u);
    EXPECT_EQ(c->defaultWidth, 40u);
    EXPECT_EQ(c->defaultHeight, 40u);
    EXPECT_NE(c->dataOffset, 0u) << "the host writes the data offset";
    EXPECT_TRUE(ReservedWordsZero(*c));
    EXPECT_EQ(PropertyRows(*c), (std::vector<std::string>{
                                    "Appearance|Enabled|Boolean|0|direct|function|4|0|0",
                                    "Behavior|Type|Integer|1|direct|direct|12|0|4",
                                    "Behavior|IdentifierOther|String|0|direct|direct|16|0|0",
                                }));
    ASSERT_EQ(c->methodCount, 1u);
    EXPECT_STREQ(c->methods[0].declaration, "Handle() as Integer");
    EXPECT_EQ(c->methods[0].setterFunction, nullptr);
    EXPECT_EQ(c->methods[0].flags, 0u);
    EXPECT_EQ(c->events, nullptr);
    EXPECT_EQ(c->eventCount, 0u);
    EXPECT_EQ(FilledSlots(*c), (std::vector<int>{0, 1, 2, 9, 10}));
}

TEST_F(ToolbarTest, TypeOffersFourKindsAlthoughSevenNamesFollow) {
    const PropertyDefinition& type = simhost::FindControl("StandardToolbarItem")->properties[1];
    std::vector<std::string> names(type.enumerationEntries, type.enumerationEntries + 7);
    EXPECT_EQ(type.enumerationCount, 4u);
    EXPECT_EQ(names, (std::vector<std::string>{"Other", "Separator", "Space", "Flexible Space", "Customize Toolbar",
                                               "Print", "Fonts"}));
}

TEST_F(ToolbarTest, ToolbarItemRecord) {
    const ControlDefinition* c = simhost::FindControl("ToolbarItem");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->version, 9u);
    EXPECT_EQ(c->dataSize, 32u);
    EXPECT_EQ(c->flags, 0x44u);
    EXPECT_EQ(c->firstId, 169u);
    EXPECT_EQ(c->secondId, 170u);
    EXPECT_EQ(c->defaultWidth, 40u);
    EXPECT_EQ(c->defaultHeight, 40u);
    EXPECT_TRUE(ReservedWordsZero(*c));
    EXPECT_EQ(PropertyRows(*c), (std::vector<std::string>{
                                    "Appearance|Enabled|Boolean|0|direct|function|4|0|0",
                                    "Appearance|Caption|String|1|direct|function|12|0|0",
                                    "Appearance|HelpTag|String|0|direct|function|16|0|0",
                                    "Appearance|HelpTagLong|String|0|direct|function|20|0|0",
                                    "Appearance|Image|Picture|1|direct|function|24|0|0",
                                }));
    ASSERT_EQ(c->methodCount, 2u);
    EXPECT_STREQ(c->methods[0].declaration, "Handle() as Integer");
    EXPECT_STREQ(c->methods[1].declaration, "SetImageFromIcon(Creator as string, Type as string)");
    for (uint32_t i = 0; i < c->methodCount; ++i) {
        EXPECT_EQ(c->methods[i].setterFunction, nullptr) << c->methods[i].declaration;
        EXPECT_EQ(c->methods[i].flags, 0u) << c->methods[i].declaration;
    }
    ASSERT_EQ(c->eventCount, 1u);
    EXPECT_STREQ(c->events[0].declaration, "Action()");
    EXPECT_NE(c->events[0].hostWord, 0u) << "the host writes its word at registration";
    EXPECT_EQ(FilledSlots(*c), (std::vector<int>{0, 1, 2, 9, 10}));
}

// Each control's functions find its data through its own record's offset.
// The other control's offset lies 8 bytes away, and the words there differ
// from the right ones: the host's own first word before a ToolbarItem's
// data, a string past a StandardToolbarItem's handle, its Type past its
// Enabled byte.
TEST_F(ToolbarTest, EachControlFindsItsDataThroughItsOwnOffset) {
    const ControlDefinition* standard = simhost::FindControl("StandardToolbarItem");
    const ControlDefinition* item = simhost::FindControl("ToolbarItem");
    ASSERT_NE(standard->dataOffset, item->dataOffset);

    HeldString other("com.example.other");
    HeldObject a(NewItem("StandardToolbarItem"));
    HeldObject b(NewItem("ToolbarItem"));
    simhost::SetProperty(a, "IdentifierOther", simhost::Value::Str(other));
    simhost::SetProperty(a, "Type", simhost::Value::Int(2));
    EXPECT_EQ(simhost::CallMethod(a, "Handle").integer, 0);
    EXPECT_EQ(simhost::CallMethod(b, "Handle").integer, 0);
    simhost::SetProperty(a, "Enabled", simhost::Value::Bool(false));
    simhost::SetProperty(b, "Enabled", simhost::Value::Bool(false));
    EXPECT_FALSE(simhost::GetProperty(a, "Enabled").boolean);
    EXPECT_FALSE(simhost::GetProperty(b, "Enabled").boolean);
    EXPECT_EQ(simhost::GetProperty(a, "Type").integer, 2);
    EXPECT_EQ(simhost::ReferenceCount(other.get()), 2);
}

// Slots 9 and 10 of both controls do nothing: called with an item and a
// graphics, as any other slot would be, they call no host entry and no GDI
// call, change no data, draw nothing and ask for no redraw.
TEST_F(ToolbarTest, IdleSlotsDoNothing) {
    typedef void(KIVO_CALL * AnySlot)(HostObject instance, HostObject graphics);
    for (const char* name : {"StandardToolbarItem", "ToolbarItem"}) {
        const ControlDefinition* control = simhost::FindControl(name);
        HeldObject item(NewItem(name, Rect(5, 5, 45, 45)));
        const uint8_t* data = simhost::InstanceDataOf(item);
        std::vector<uint8_t> dataBefore(data, data + control->dataSize);
        simhost::Pixels pixelsBefore = simhost::ReadPixels(window_);
        int entryCalls = simhost::EntryCalls(), gdiCalls = simhost::GdiCalls();
        simhost::Drawn() = simhost::DrawLog();
        for (int slot : {9, 10}) {
            ASSERT_NE(control->behaviour->slot[slot], nullptr) << name << " slot " << slot;
            reinterpret_cast<AnySlot>(control->behaviour->slot[slot])(item, window_);
        }
        EXPECT_EQ(simhost::EntryCalls(), entryCalls) << name;
        EXPECT_EQ(simhost::GdiCalls(), gdiCalls) << name;
        EXPECT_EQ(std::vector<uint8_t>(data, data + control->dataSize), dataBefore) << name;
        EXPECT_EQ(simhost::ReadPixels(window_).argb, pixelsBefore.argb) << name;
        EXPECT_EQ(simhost::InvalidationCount(item), 0) << name;
        EXPECT_TRUE(simhost::Drawn().strings.empty()) << name;
        EXPECT_TRUE(simhost::Drawn().pictures.empty()) << name;
        EXPECT_EQ(simhost::Drawn().specialBackgroundCalls, 0) << name;
    }
}

}  // namespace
}  // namespace kivotest
