// ToolbarItem drawing: the image or the "?" placeholder above the caption,
// with the styles and positions the IDE shows, and every string released.
#include "toolbar_test.h"

namespace kivotest {
namespace {

using simhost::DrawnString;
using simhost::Value;

const uint32_t kGrey = 0xA7A7A7;

class ToolbarItemDrawTest : public ToolbarTest {
protected:
    void Draw(HostObject item) {
        simhost::Drawn() = simhost::DrawLog();
        simhost::DrawControl(item);
    }
    const std::vector<DrawnString>& strings() { return simhost::Drawn().strings; }
};

TEST_F(ToolbarItemDrawTest, PlaceholderAndCaptionOfA40By40Item) {
    settings().stringWidths = {{"?", 14}, {"Untitled", 31}};
    HeldObject item(NewItem("ToolbarItem", Rect(0, 0, 40, 40)));
    Draw(item);
    ASSERT_EQ(strings().size(), 2u);
    const DrawnString& mark = strings()[0];
    EXPECT_EQ(mark.text, "?");
    EXPECT_EQ(mark.font, "Times New Roman");
    EXPECT_EQ(mark.size, 30);
    EXPECT_EQ(mark.colour, kGrey);
    EXPECT_EQ(mark.x, 13);
    EXPECT_EQ(mark.y, 23);
    EXPECT_TRUE(mark.onControlGraphics);
    const DrawnString& caption = strings()[1];
    EXPECT_EQ(caption.text, "Untitled");
    EXPECT_EQ(caption.font, "Helvetica");
    EXPECT_EQ(caption.size, 10);
    EXPECT_EQ(caption.colour, 0u);
    EXPECT_EQ(caption.x, 4);  // (40 - 31) / 2, toward zero
    EXPECT_EQ(caption.y, 37);
    EXPECT_TRUE(caption.onControlGraphics);
    EXPECT_EQ(simhost::Drawn().specialBackgroundCalls, 1);
    EXPECT_TRUE(simhost::Drawn().pictures.empty());
}

struct PositionCase {
    HostRect bounds;
    int32_t captionWidth;
    int32_t captionX, captionY, markY;
};

class Positions : public ToolbarItemDrawTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(Positions, AreMeasuredFromTheItemsTopLeftCorner) {
    settings().stringWidths = {{"Untitled", GetParam().captionWidth}};
    HeldObject item(NewItem("ToolbarItem", GetParam().bounds));
    Draw(item);
    ASSERT_EQ(strings().size(), 2u);
    EXPECT_EQ(strings()[0].y, GetParam().markY);
    EXPECT_EQ(strings()[1].x, GetParam().captionX);
    EXPECT_EQ(strings()[1].y, GetParam().captionY);
}

INSTANTIATE_TEST_SUITE_P(Items, Positions,
                         ::testing::Values(PositionCase{Rect(0, 0, 40, 40), 45, -2, 37, 23},
                                           PositionCase{Rect(0, 0, 40, 40), 47, -3, 37, 23},
                                           PositionCase{Rect(10, 20, 60, 80), 20, 20, 47, 33},
                                           PositionCase{Rect(5, 5, 25, 25), 10, 5, 17, 3},
                                           PositionCase{Rect(0, 0, 0, 0), 0, 0, -3, -17},
                                           PositionCase{Rect(30, 30, 10, 10), 4, -12, -23, -37}));

TEST_F(ToolbarItemDrawTest, TextLandsInsideTheItemOnTheWindow) {
    HeldObject item(NewItem("ToolbarItem", Rect(20, 30, 60, 70)));
    Draw(item);
    simhost::Pixels window = simhost::ReadPixels(window_);
    int grey = 0, dark = 0, outside = 0;
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            uint32_t p = window.At(x, y) & 0xFFFFFF;
            if (p == 0xFFFFFF) continue;
            bool inside = x >= 30 && x < 70 && y >= 20 && y < 60;
            if (!inside) ++outside;
            if (p == kGrey && y < 46) ++grey;
            if ((p & 0xFF) < 0x60 && y >= 46) ++dark;
        }
    }
    EXPECT_GT(grey, 10) << "the placeholder shows in the image area";
    EXPECT_GT(dark, 10) << "the caption shows in the caption band";
    EXPECT_EQ(outside, 0);
}

simhost::Pixels Checker(int width, int height) {
    simhost::Pixels p;
    p.width = width;
    p.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) p.argb.push_back(((x + y) % 2) ? 0xFFFF0000 : 0xFF0000FF);
    }
    return p;
}

TEST_F(ToolbarItemDrawTest, ImageIsDrawnIntoTheAreaAboveTheCaptionBandWithItsFlag) {
    HeldObject picture(simhost::NewPicture(Checker(4, 4), 1));
    HeldObject item(NewItem("ToolbarItem", Rect(10, 20, 60, 80)));
    simhost::SetProperty(item, "Image", Value::Obj(picture));
    Draw(item);
    ASSERT_EQ(simhost::Drawn().pictures.size(), 1u);
    const simhost::DrawnPicture& drawn = simhost::Drawn().pictures[0];
    EXPECT_EQ(drawn.dc, simhost::DeviceContextOf(window_)) << "the context of the graphics given, not the item's own";
    EXPECT_EQ(drawn.picture, picture.get());
    EXPECT_EQ(drawn.rect.top, 10);
    EXPECT_EQ(drawn.rect.left, 20);
    EXPECT_EQ(drawn.rect.bottom, 46);
    EXPECT_EQ(drawn.rect.right, 80);
    EXPECT_EQ(drawn.flag, 1u);
    ASSERT_EQ(strings().size(), 1u) << "no placeholder, only the caption";
    EXPECT_EQ(strings()[0].text, "Untitled");
    simhost::Pixels window = simhost::ReadPixels(window_);
    EXPECT_EQ(window.At(20, 10) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(window.At(79, 10) & 0xFFFFFF, 0xFF0000u);  // checker square (3, 0)
    EXPECT_EQ(window.At(79, 45) & 0xFFFFFF, 0x0000FFu);  // checker square (3, 3)
    EXPECT_EQ(window.At(79, 46) & 0xFFFFFF, 0xFFFFFFu) << "the caption band holds no image";
}

struct FlagCase {
    uint8_t descriptionFlag;
    uint32_t drawnFlag;
};

class PictureFlag : public ToolbarItemDrawTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(PictureFlag, IsTheDescriptionsFlagByteZeroExtended) {
    HeldObject picture(simhost::NewPicture(Checker(2, 2), GetParam().descriptionFlag));
    HeldObject item(NewItem("ToolbarItem"));
    simhost::SetProperty(item, "Image", Value::Obj(picture));
    Draw(item);
    ASSERT_EQ(simhost::Drawn().pictures.size(), 1u);
    EXPECT_EQ(simhost::Drawn().pictures[0].flag, GetParam().drawnFlag);
}

INSTANTIATE_TEST_SUITE_P(Flags, PictureFlag,
                         ::testing::Values(FlagCase{0x00, 0}, FlagCase{0x01, 1}, FlagCase{0x7F, 0x7F},
                                           FlagCase{0x80, 0x80}, FlagCase{0xFF, 0xFF}));

TEST_F(ToolbarItemDrawTest, AssigningNilToImageBringsThePlaceholderBack) {
    HeldObject picture(simhost::NewPicture(Checker(2, 2)));
    HeldObject item(NewItem("ToolbarItem"));
    simhost::SetProperty(item, "Image", Value::Obj(picture));
    simhost::SetProperty(item, "Image", Value::Nil());
    EXPECT_EQ(simhost::ReferenceCount(picture.get()), 1);
    Draw(item);
    ASSERT_EQ(strings().size(), 2u);
    EXPECT_EQ(strings()[0].text, "?");
    EXPECT_TRUE(simhost::Drawn().pictures.empty());
}

struct CaptionCase {
    const char* stored;
    const char* shown;
};

class CaptionText : public ToolbarItemDrawTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(CaptionText, IsInterpretedAndLosesItsAmpersandMarks) {
    simhost::SetConstant("kPrint", "&Print");
    HeldString caption(GetParam().stored);
    HeldObject item(NewItem("ToolbarItem"));
    simhost::SetProperty(item, "Caption", Value::Str(caption));
    Draw(item);
    ASSERT_EQ(strings().size(), 2u);
    EXPECT_EQ(strings()[1].text, GetParam().shown);
    EXPECT_EQ(simhost::ReferenceCount(caption.get()), 2);
}

INSTANTIATE_TEST_SUITE_P(Captions, CaptionText,
                         ::testing::Values(CaptionCase{"Save", "Save"}, CaptionCase{"&Open", "Open"},
                                           CaptionCase{"Save && Close", "Save & Close"},
                                           CaptionCase{"#kPrint", "Print"}, CaptionCase{"", ""},
                                           CaptionCase{"#unknown", "#unknown"}));

TEST_F(ToolbarItemDrawTest, WithoutInterpretEntryTheCaptionItselfIsShownAndKeepsItsReference) {
    simhost::MakeEntryMissing("PluginInterpretConstantValue");
    simhost::MakeEntryMissing("KIVOStripAmpersands");
    HeldString caption("&Raw");
    HeldObject item(NewItem("ToolbarItem"));
    simhost::SetProperty(item, "Caption", Value::Str(caption));
    Draw(item);
    ASSERT_EQ(strings().size(), 2u);
    EXPECT_EQ(strings()[1].text, "&Raw");
    EXPECT_EQ(simhost::ReferenceCount(caption.get()), 2) << "the item's reference survives the draw";
}

TEST_F(ToolbarItemDrawTest, WithoutWidthEntryTextStartsAtHalfTheItemsWidth) {
    simhost::MakeEntryMissing("RuntimeGraphicsStringWidth");
    HeldObject item(NewItem("ToolbarItem", Rect(0, 0, 40, 60)));
    Draw(item);
    ASSERT_EQ(strings().size(), 2u);
    EXPECT_EQ(strings()[0].x, 30);
    EXPECT_EQ(strings()[1].x, 30);
}

// A host without GetControlBounds leaves the bounds the draw starts from:
// an item of no area at the corner, whose texts stand above it.
TEST_F(ToolbarItemDrawTest, WithoutBoundsEntryTheItemIsDrawnAsOneOfNoArea) {
    simhost::MakeEntryMissing("GetControlBounds");
    settings().stringWidths = {{"?", 14}, {"Untitled", 31}};
    HeldObject item(NewItem("ToolbarItem", Rect(10, 20, 60, 80)));
    Draw(item);
    ASSERT_EQ(strings().size(), 2u);
    EXPECT_EQ(strings()[0].x, -7);
    EXPECT_EQ(strings()[0].y, -17);
    EXPECT_EQ(strings()[1].x, -15);
    EXPECT_EQ(strings()[1].y, -3);
}

TEST_F(ToolbarItemDrawTest, WithoutDefaultCaptionANilCaptionIsDrawn) {
    simhost::MakeEntryMissing("PluginDefaultControlCaption");
    HeldObject item(NewItem("ToolbarItem"));
    Draw(item);
    ASSERT_EQ(strings().size(), 2u);
    EXPECT_EQ(strings()[1].text, "");
}

TEST_F(ToolbarItemDrawTest, WithoutControlGraphicsTheGivenGraphicsIsUsed) {
    settings().controlGraphicsAvailable = false;
    HeldObject item(NewItem("ToolbarItem"));
    Draw(item);
    ASSERT_EQ(strings().size(), 2u);
    EXPECT_FALSE(strings()[0].onControlGraphics);
    EXPECT_FALSE(strings()[1].onControlGraphics);
}

TEST_F(ToolbarItemDrawTest, WithoutAnyGraphicsNothingIsDrawn) {
    settings().controlGraphicsAvailable = false;
    HeldObject item(NewItem("ToolbarItem"));
    simhost::Drawn() = simhost::DrawLog();
    typedef void(KIVO_CALL * DrawFunction)(HostObject, HostObject);
    const ControlBehaviour* behaviour = simhost::FindControl("ToolbarItem")->behaviour;
    reinterpret_cast<DrawFunction>(behaviour->slot[kControlSlotDraw])(item, nullptr);
    EXPECT_TRUE(strings().empty());
    EXPECT_EQ(simhost::Drawn().specialBackgroundCalls, 0);
}

TEST_F(ToolbarItemDrawTest, InsideABuiltApplicationNothingIsDrawn) {
    HeldObject item(NewItem("ToolbarItem"));
    settings().inRuntime = true;
    Draw(item);
    EXPECT_TRUE(strings().empty());
    EXPECT_EQ(simhost::Drawn().specialBackgroundCalls, 0);
    EXPECT_EQ(simhost::ReadPixels(window_).At(20, 20), 0xFFFFFFFFu);
}

TEST_F(ToolbarItemDrawTest, RepeatedDrawsBuildAndReleaseTheirStringsEachTime) {
    HeldObject item(NewItem("ToolbarItem"));
    for (int i = 0; i < 3; ++i) Draw(item);
    EXPECT_EQ(simhost::LookupCount("KIVOBuildString"), 1);
    EXPECT_EQ(strings().size(), 2u);
}

}  // namespace
}  // namespace kivotest
