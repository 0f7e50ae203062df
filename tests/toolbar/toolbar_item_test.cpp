// ToolbarItem: its data, what each setter keeps and releases, and when it
// asks for a redraw.
#include <cstring>

#include "toolbar_test.h"

namespace kivotest {
namespace {

using simhost::Value;

class ToolbarItemTest : public ToolbarTest {
protected:
    HostString Field(HostObject item, int offset) {
        HostString s;
        std::memcpy(&s, simhost::InstanceDataOf(item) + offset, sizeof s);
        return s;
    }
};

TEST_F(ToolbarItemTest, ConstructorTakesTheDefaultCaptionAndMakesTheIdentifier) {
    settings().defaultCaption = "Untitled 3";
    HeldObject item(NewItem("ToolbarItem"));
    HostString caption = Field(item, 12);
    EXPECT_EQ(simhost::TextOf(caption), "Untitled 3");
    EXPECT_EQ(simhost::ReferenceCount(caption), 1);
    std::string identifier = simhost::TextOf(Field(item, 28));
    EXPECT_EQ(identifier.substr(identifier.rfind('.') + 1), "genericToolbarItem");
    EXPECT_EQ(Field(item, 16), nullptr);
    EXPECT_EQ(Field(item, 20), nullptr);
    EXPECT_EQ(Field(item, 24), nullptr);
    EXPECT_TRUE(simhost::GetProperty(item, "Enabled").boolean);
    EXPECT_EQ(simhost::InstanceDataOf(item)[4], 1) << "the Enabled byte is 1";
    EXPECT_EQ(simhost::CallMethod(item, "Handle").integer, 0);
}

TEST_F(ToolbarItemTest, WithoutDefaultCaptionEntryTheCaptionIsNil) {
    simhost::MakeEntryMissing("PluginDefaultControlCaption");
    HeldObject item(NewItem("ToolbarItem"));
    EXPECT_EQ(Field(item, 12), nullptr);
}

TEST_F(ToolbarItemTest, DestroyingAnItemWithoutImageReleasesItsFourStrings) {
    HeldString helpTag("Opens"), helpTagLong("Opens a document");
    HostObject item = NewItem("ToolbarItem");
    simhost::SetProperty(item, "HelpTag", Value::Str(helpTag));
    simhost::SetProperty(item, "HelpTagLong", Value::Str(helpTagLong));
    HostString caption = Field(item, 12), identifier = Field(item, 28);
    simhost::DestroyControl(item);
    EXPECT_EQ(simhost::ReferenceCount(caption), 0);
    EXPECT_EQ(simhost::ReferenceCount(identifier), 0);
    EXPECT_EQ(simhost::ReferenceCount(helpTag.get()), 1);
    EXPECT_EQ(simhost::ReferenceCount(helpTagLong.get()), 1);
}

TEST_F(ToolbarItemTest, DestroyingAnItemReleasesItsImage) {
    HeldObject picture(simhost::NewPicture(simhost::Pixels()));
    HostObject item = NewItem("ToolbarItem");
    simhost::SetProperty(item, "Image", Value::Obj(picture));
    EXPECT_EQ(simhost::ReferenceCount(picture.get()), 2);
    simhost::DestroyControl(item);
    EXPECT_EQ(simhost::ReferenceCount(picture.get()), 1);
}

struct StringSetterCase {
    const char* property;
    int offset;
    bool redraws;
};

class StringSetters : public ToolbarItemTest, public ::testing::WithParamInterface<StringSetterCase> {};

TEST_P(StringSetters, KeepAReferenceAndReleaseTheOldOne) {
    HeldObject item(NewItem("ToolbarItem"));
    HeldString first("First"), second("Second");
    simhost::SetProperty(item, GetParam().property, Value::Str(first));
    simhost::SetProperty(item, GetParam().property, Value::Str(second));
    EXPECT_EQ(Field(item, GetParam().offset), second.get());
    EXPECT_EQ(simhost::ReferenceCount(first.get()), 1);
    EXPECT_EQ(simhost::ReferenceCount(second.get()), 2);
    EXPECT_EQ(simhost::InvalidationCount(item), GetParam().redraws ? 2 : 0);
}

TEST_P(StringSetters, AssigningTheStoredStringAgainChangesNothing) {
    HeldObject item(NewItem("ToolbarItem"));
    HeldString text("Same");
    simhost::SetProperty(item, GetParam().property, Value::Str(text));
    int invalidations = simhost::InvalidationCount(item);
    simhost::SetProperty(item, GetParam().property, Value::Str(text));
    EXPECT_EQ(simhost::ReferenceCount(text.get()), 2);
    EXPECT_EQ(simhost::InvalidationCount(item), invalidations);
}

TEST_P(StringSetters, AssigningNilReleasesTheStoredString) {
    HeldObject item(NewItem("ToolbarItem"));
    HeldString text("Gone");
    simhost::SetProperty(item, GetParam().property, Value::Str(text));
    simhost::SetProperty(item, GetParam().property, Value::Str(nullptr));
    EXPECT_EQ(Field(item, GetParam().offset), nullptr);
    EXPECT_EQ(simhost::ReferenceCount(text.get()), 1);
}

INSTANTIATE_TEST_SUITE_P(Fields, StringSetters,
                         ::testing::Values(StringSetterCase{"Caption", 12, true},
                                           StringSetterCase{"HelpTag", 16, false},
                                           StringSetterCase{"HelpTagLong", 20, false}));

TEST_F(ToolbarItemTest, CaptionSetterInsideABuiltApplicationDoesNotAskForRedraw) {
    settings().inRuntime = true;
    HeldObject item(NewItem("ToolbarItem"));
    HeldString text("Print");
    simhost::SetProperty(item, "Caption", Value::Str(text));
    EXPECT_EQ(Field(item, 12), text.get());
    EXPECT_EQ(simhost::InvalidationCount(item), 0);
}

TEST_F(ToolbarItemTest, ImageSetterKeepsOneReferenceAndAsksForRedraw) {
    HeldObject item(NewItem("ToolbarItem"));
    HeldObject a(simhost::NewPicture(simhost::Pixels())), b(simhost::NewPicture(simhost::Pixels()));
    simhost::SetProperty(item, "Image", Value::Obj(a));
    simhost::SetProperty(item, "Image", Value::Obj(b));
    EXPECT_EQ(simhost::ReferenceCount(a.get()), 1);
    EXPECT_EQ(simhost::ReferenceCount(b.get()), 2);
    EXPECT_EQ(simhost::InvalidationCount(item), 2);
}

TEST_F(ToolbarItemTest, AssigningTheSameImageAgainKeepsExactlyOneReference) {
    HeldObject item(NewItem("ToolbarItem"));
    HeldObject picture(simhost::NewPicture(simhost::Pixels()));
    simhost::SetProperty(item, "Image", Value::Obj(picture));
    simhost::SetProperty(item, "Image", Value::Obj(picture));
    EXPECT_EQ(simhost::ReferenceCount(picture.get()), 2);
}

TEST_F(ToolbarItemTest, ImageInsideABuiltApplicationIsStoredWithoutRedraw) {
    settings().inRuntime = true;
    HeldObject item(NewItem("ToolbarItem"));
    HeldObject picture(simhost::NewPicture(simhost::Pixels()));
    simhost::SetProperty(item, "Image", Value::Obj(picture));
    EXPECT_EQ(Field(item, 24), reinterpret_cast<HostString>(picture.get()));
    EXPECT_EQ(simhost::InvalidationCount(item), 0);
}

TEST_F(ToolbarItemTest, SetImageFromIconLeavesTheItemUnchanged) {
    HeldObject item(NewItem("ToolbarItem"));
    HeldObject picture(simhost::NewPicture(simhost::Pixels()));
    simhost::SetProperty(item, "Image", Value::Obj(picture));
    std::vector<uint8_t> before(simhost::InstanceDataOf(item), simhost::InstanceDataOf(item) + 32);
    HeldString creator("KIVO"), type("APPL");
    simhost::CallMethod(item, "SetImageFromIcon", {Value::Str(creator), Value::Str(type)});
    simhost::CallMethod(item, "SetImageFromIcon", {Value::Str(nullptr), Value::Str(nullptr)});
    std::vector<uint8_t> after(simhost::InstanceDataOf(item), simhost::InstanceDataOf(item) + 32);
    EXPECT_EQ(before, after);
    EXPECT_EQ(simhost::ReferenceCount(picture.get()), 2);
}

TEST_F(ToolbarItemTest, EnabledSetterStoresWithoutRedraw) {
    HeldObject item(NewItem("ToolbarItem"));
    simhost::SetProperty(item, "Enabled", Value::Bool(false));
    EXPECT_FALSE(simhost::GetProperty(item, "Enabled").boolean);
    EXPECT_EQ(simhost::InvalidationCount(item), 0);
}

}  // namespace
}  // namespace kivotest
