// The parameter block of a component request, as a client builds it, and the
// dispatch of its words to a component routine.
#include <vector>

#include "quicktime_test.h"

namespace {

std::vector<int32_t> seenWords;
int16_t seenSelector;
Handle seenStorage;

ComponentResult QT_CALL ThreeWordRoutine(Handle storage, int32_t first, int32_t second, int32_t third) {
    seenStorage = storage;
    seenWords = {first, second, third};
    return 42;
}

// A test component: records each request and hands selector 1 to a routine.
ComponentResult QT_CALL RecordingEntry(ComponentParameters* params, Handle storage) {
    seenSelector = params->what;
    if (params->what == kComponentOpenSelect) {
        SetComponentInstanceStorage(reinterpret_cast<ComponentInstance>(params->params[0]),
                                    reinterpret_cast<Handle>(0x1234));
        return noErr;
    }
    if (params->what == kComponentVersionSelect) return 0x00020001;
    if (params->what == 1)
        return _CallComponentFunctionWithStorage(storage, params, reinterpret_cast<ProcPtr>(&ThreeWordRoutine));
    return params->what == kComponentCloseSelect ? noErr : badComponentSelector;
}

class ComponentCallTest : public QuickTimeTest {
protected:
    void SetUp() override {
        QuickTimeTest::SetUp();
        ComponentDescription description{FourCC("test"), FourCC("recd"), FourCC("kivo"), 0, 0};
        component_ = RegisterComponent(&description, &RecordingEntry, 0, nullptr, nullptr, nullptr);
        ASSERT_NE(component_, nullptr);
    }
    Component component_ = nullptr;
};

TEST_F(ComponentCallTest, TheWordsOfARequestReachTheRoutineInTheCallsOwnOrder) {
    ComponentInstance instance = OpenComponent(component_);
    ASSERT_NE(instance, nullptr);
    // QuickTime for Windows' order: params[0] is the first parameter after the instance.
    struct {
        uint8_t flags;
        uint8_t paramSize;
        int16_t what;
        int32_t params[3];
    } block{0, 12, 1, {1, 2, 3}};
    EXPECT_EQ(CallComponent(instance, reinterpret_cast<ComponentParameters*>(&block)), 42);
    EXPECT_EQ(seenWords, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(_CallComponent(instance, reinterpret_cast<ComponentParameters*>(&block)), 42)
        << "the exported entry takes the same block";
    EXPECT_EQ(seenStorage, reinterpret_cast<Handle>(0x1234));
    EXPECT_EQ(GetComponentVersion(instance), 0x00020001);
    EXPECT_EQ(CloseComponent(instance), noErr);
    EXPECT_EQ(seenSelector, kComponentCloseSelect);
}

TEST_F(ComponentCallTest, ARequestToAnInstanceThatIsNotOpenIsRefused) {
    ComponentInstance instance = OpenComponent(component_);
    CloseComponent(instance);
    ComponentParameters version{0, 0, kComponentVersionSelect, {0}};
    EXPECT_EQ(_CallComponent(instance, &version), badComponentInstance);
    EXPECT_EQ(CloseComponent(instance), invalidComponentID);
    ExpectMisuses(2, "a request to a closed instance, and closing it again");
}

TEST_F(ComponentCallTest, ComponentsAreFoundAndCountedByDescription) {
    ComponentDescription ofType{FourCC("test"), 0, 0, 0, 0};
    EXPECT_EQ(CountComponents(&ofType), 1);
    EXPECT_EQ(FindNextComponent(nullptr, &ofType), component_);
    EXPECT_EQ(FindNextComponent(component_, &ofType), nullptr);
    ComponentDescription handlers{DataHandlerType, 0, 0, 0, 0};
    EXPECT_EQ(CountComponents(&handlers), 3);
    ComponentDescription all{};
    int32_t walked = 0;
    for (Component c = FindNextComponent(nullptr, &all); c; c = FindNextComponent(c, &all)) ++walked;
    EXPECT_EQ(CountComponents(&all), walked);
    EXPECT_GE(walked, 4) << "the test component and the three data handlers at least";
}

TEST_F(ComponentCallTest, ComponentInfoGivesTheNameAsALengthPrefixedString) {
    Component pointerHandler = FindNextComponent(nullptr, nullptr);
    Handle name = NewHandle(0), info = NewHandle(0);
    ComponentDescription description{};
    ASSERT_EQ(GetComponentInfo(pointerHandler, &description, name, info, nullptr), noErr);
    EXPECT_EQ(description.componentType, DataHandlerType);
    EXPECT_EQ(description.componentSubType, PointerDataHandlerSubType);
    ASSERT_GT(GetHandleSize(name), 1);
    EXPECT_EQ(static_cast<uint8_t>((*name)[0]) + 1, GetHandleSize(name));
    EXPECT_EQ(std::string(*name + 1, static_cast<size_t>((*name)[0])), "Pointer Data Handler");
    DisposeHandle(name);
    DisposeHandle(info);
}

// The Component Manager keeps a copy of the name and information handles a
// component is registered with and hands their bytes back as they were,
// even a length byte that claims more than its handle holds.
TEST_F(ComponentCallTest, ARegisteredComponentsNameAndInfoComeBackAsTheirHandlesHeldThem) {
    const std::string kName(
        "\x03"
        "ab",
        3),
        kInfo(
            "\x02"
            "hi",
            3);
    Handle name = nullptr, info = nullptr;
    ASSERT_EQ(PtrToHand(kName.data(), &name, 3), noErr);
    ASSERT_EQ(PtrToHand(kInfo.data(), &info, 3), noErr);
    ComponentDescription description{FourCC("test"), FourCC("name"), FourCC("kivo"), 0, 0};
    Component named = RegisterComponent(&description, &RecordingEntry, 0, name, info, nullptr);
    ASSERT_NE(named, nullptr);
    DisposeHandle(name);
    DisposeHandle(info);
    Handle gotName = NewHandle(0), gotInfo = NewHandle(0);
    ASSERT_EQ(GetComponentInfo(named, nullptr, gotName, gotInfo, nullptr), noErr);
    EXPECT_EQ(std::string(*gotName, static_cast<size_t>(GetHandleSize(gotName))), kName);
    EXPECT_EQ(std::string(*gotInfo, static_cast<size_t>(GetHandleSize(gotInfo))), kInfo);
    ASSERT_EQ(GetComponentInfo(component_, nullptr, gotName, gotInfo, nullptr), noErr);
    EXPECT_EQ(GetHandleSize(gotName), 0) << "registered without a name";
    EXPECT_EQ(GetHandleSize(gotInfo), 0);
    DisposeHandle(gotName);
    DisposeHandle(gotInfo);
}

}  // namespace
