// QTComponentInformationZVK: a cursor over QuickTime's registered components.
#include <set>

#include "media_test.h"

namespace kivotest {
namespace {

using simhost::Value;

class ComponentInformation : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        LoadMovora();
        cursor_ = simhost::NewInstance("QTComponentInformationZVK");
        ASSERT_NE(cursor_, nullptr);
    }
    void TearDown() override {
        simhost::Release(cursor_);
        MediaTest::TearDown();
    }
    bool Next() { return simhost::CallMethod(cursor_, "NextComponent").boolean; }
    bool NextOfType(HostString type) { return simhost::CallMethod(cursor_, "NextComponentOfType", {Value::Str(type)}).boolean; }
    int32_t Id() { return simhost::GetProperty(cursor_, "ID").integer; }
    std::string Text(const char* property) {
        HeldString text(simhost::GetProperty(cursor_, property).string);  // the host hands out a reference
        return text.get() ? simhost::TextOf(text) : "(nil)";
    }
    int32_t Count() { return simhost::CallMethod(cursor_, "CountComponents").integer; }
    int32_t CountOfType(const std::string& type) {
        HeldString text(type);
        return simhost::CallMethod(cursor_, "CountComponentsOfType", {Value::Str(text)}).integer;
    }
    HostObject cursor_ = nullptr;
};

std::string FourBytes(OSType code) {
    return std::string{char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
}

TEST_F(ComponentInformation, ANewCursorStandsBeforeTheFirstComponent) {
    EXPECT_EQ(simhost::CallMethod(cursor_, "GetComponentVersion").integer, 0);
    for (const char* field : {"Name", "Info", "Type", "SubType", "Manufacturer"}) EXPECT_EQ(Text(field), "(nil)") << field;
    EXPECT_EQ(Id(), 0);
}

TEST_F(ComponentInformation, TheWalkVisitsEveryComponentOnceAsQuickTimeDescribesIt) {
    std::set<int32_t> seen;
    ComponentDescription any{};
    Component expected = FindNextComponent(nullptr, &any);
    int unnamed = 0, withoutInfo = 0;
    while (Next()) {
        ASSERT_EQ(Id(), reinterpret_cast<int32_t>(expected));
        EXPECT_TRUE(seen.insert(Id()).second);
        ComponentDescription d{};
        Handle name = NewHandle(0);
        ASSERT_EQ(GetComponentInfo(expected, &d, name, nullptr, nullptr), noErr);
        EXPECT_EQ(Text("Type"), FourBytes(d.componentType));
        EXPECT_EQ(Text("SubType"), FourBytes(d.componentSubType));
        EXPECT_EQ(Text("Manufacturer"), FourBytes(d.componentManufacturer));
        if (GetHandleSize(name) == 0) {
            EXPECT_EQ(Text("Name"), "(nil)");
            ++unnamed;
        } else {
            EXPECT_EQ(Text("Name"), std::string(*name + 1, static_cast<size_t>((*name)[0])));
        }
        withoutInfo += Text("Info") == "(nil)";
        int32_t version = simhost::CallMethod(cursor_, "GetComponentVersion").integer;
        ComponentInstance opened = OpenComponent(expected);
        EXPECT_EQ(version, GetComponentVersion(opened));
        EXPECT_NE(version, 0);
        CloseComponent(opened);
        DisposeHandle(name);
        expected = FindNextComponent(expected, &any);
    }
    EXPECT_EQ(expected, nullptr);
    EXPECT_EQ(static_cast<int32_t>(seen.size()), Count());
    EXPECT_GT(unnamed, 0) << "a component without a name is walked too";
    EXPECT_GT(withoutInfo, 0);
    EXPECT_EQ(Id(), 0) << "past the last component";
    for (const char* field : {"Name", "Info", "Type", "SubType", "Manufacturer"}) EXPECT_EQ(Text(field), "(nil)") << field;
    ASSERT_TRUE(Next()) << "the walk starts over";
    EXPECT_EQ(Id(), reinterpret_cast<int32_t>(FindNextComponent(nullptr, &any)));
}

struct TypeCase {
    const char* type;  // null: nil
    OSType code;
};

class OfType : public ComponentInformation, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(OfType, VisitsOnlyComponentsOfTheFourCharacterCode) {
    HeldString type(GetParam().type ? simhost::NewString(GetParam().type) : nullptr);
    ComponentDescription looking{GetParam().code, 0, 0, 0, 0};
    int visited = 0;
    while (NextOfType(type)) {
        EXPECT_EQ(Text("Type"), FourBytes(GetParam().code));
        ++visited;
    }
    EXPECT_EQ(visited, CountComponents(&looking));
    EXPECT_EQ(Id(), 0);
    EXPECT_EQ(CountOfType(GetParam().type ? GetParam().type : ""), CountComponents(&looking));
}

INSTANTIATE_TEST_SUITE_P(Types, OfType,
                         ::testing::Values(TypeCase{"dhlr", DataHandlerType}, TypeCase{"imco", compressorComponentType},
                                           TypeCase{"imdc", decompressorComponentType},
                                           TypeCase{"scdiXYZ", StandardCompressionType},
                                           TypeCase{"dh", QT_FOUR_CHAR('d', 'h', ' ', ' ')},
                                           TypeCase{"", QT_FOUR_CHAR(' ', ' ', ' ', ' ')},
                                           TypeCase{nullptr, QT_FOUR_CHAR(' ', ' ', ' ', ' ')}));

TEST_F(ComponentInformation, CountingLeavesTheCursorAlone) {
    ASSERT_TRUE(Next());
    ASSERT_TRUE(Next());
    int32_t id = Id();
    std::string name = Text("Name");
    EXPECT_GT(Count(), 2);
    EXPECT_GE(CountOfType("imco"), 2);
    EXPECT_EQ(Id(), id);
    EXPECT_EQ(Text("Name"), name);
}

TEST_F(ComponentInformation, CloseKeepsThePlaceAndTheWalksShareIt) {
    HeldString compressors("imco");
    ASSERT_TRUE(NextOfType(compressors));
    int32_t compressor = Id();
    simhost::CallMethod(cursor_, "Close");
    EXPECT_EQ(Text("Type"), "(nil)");
    EXPECT_EQ(Id(), compressor);
    ASSERT_TRUE(Next());
    ComponentDescription any{};
    EXPECT_EQ(Id(), reinterpret_cast<int32_t>(FindNextComponent(reinterpret_cast<Component>(compressor), &any)));
    simhost::SetProperty(cursor_, "ID", Value::Int(0));
    ASSERT_TRUE(Next());
    EXPECT_EQ(Id(), reinterpret_cast<int32_t>(FindNextComponent(nullptr, &any)));
}

TEST_F(ComponentInformation, ACodeWithZeroBytesStillGivesFourBytes) {
    ComponentDescription zero{0x64000000, 0, 0, 0, 0};
    Component registered = RegisterComponent(&zero, [](ComponentParameters* p, Handle) -> ComponentResult {
        return p->what == kComponentVersionSelect ? 0x00010002 : 0;
    }, 0, nullptr, nullptr, nullptr);
    ASSERT_NE(registered, nullptr);
    HeldString type(std::string("d\0\0\0", 4));
    ASSERT_TRUE(NextOfType(type));
    EXPECT_EQ(Text("Type"), std::string("d\0\0\0", 4));
    EXPECT_EQ(Text("SubType"), std::string(4, '\0'));
    EXPECT_EQ(Text("Name"), "(nil)");
    EXPECT_EQ(simhost::CallMethod(cursor_, "GetComponentVersion").integer, 0x00010002);
}

TEST_F(ComponentInformation, AOneCharacterTypeIsPaddedWithSpaces) {
    ComponentDescription padded{QT_FOUR_CHAR('x', ' ', ' ', ' '), 0, 0, 0, 0};
    Component registered = RegisterComponent(&padded, [](ComponentParameters*, Handle) -> ComponentResult {
        return 0;
    }, 0, nullptr, nullptr, nullptr);
    ASSERT_NE(registered, nullptr);
    HeldString type("x");
    EXPECT_EQ(CountOfType("x"), 1);
    ASSERT_TRUE(NextOfType(type));
    EXPECT_EQ(Id(), reinterpret_cast<int32_t>(registered));
    EXPECT_EQ(Text("Type"), "x   ");
}

TEST_F(ComponentInformation, NoFailingQuickTimeStepLeavesAnythingBehind) {
    for (int n = 1; n < 20; ++n) {
        simhost::CallMethod(cursor_, "Close");
        simhost::SetProperty(cursor_, "ID", Value::Int(0));
        QTSubstituteFailOperation(n);
        bool stepped = Next();
        int32_t version = simhost::CallMethod(cursor_, "GetComponentVersion").integer;
        bool fired = QTSubstituteOperationCount() >= n;
        QTSubstituteFailOperation(0);
        EXPECT_EQ(QTSubstituteLiveTotal(), 0) << "failing operation " << n;
        QTSubstituteReset();
        if (!stepped) EXPECT_EQ(Text("Name"), "(nil)");
        if (!fired) {
            EXPECT_TRUE(stepped);
            EXPECT_NE(version, 0);
            return;
        }
    }
    FAIL() << "the step never completed";
}

}  // namespace
}  // namespace kivotest
