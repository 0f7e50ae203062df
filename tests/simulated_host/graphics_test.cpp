// Graphics: window surfaces with real pixels, pictures drawn into rectangles
// of a device context, text styles, measuring and drawing text, and the
// graphics of a control, which draw in the control's own coordinates.
#include <algorithm>
#include <cstring>

#include "entries.h"
#include "host_test.h"

namespace kivotest {
namespace {

// Opaque white as 0xAARRGGBB. The tests that make a surface without naming a fill compare its
// untouched pixels with this.
constexpr uint32_t kWhite = 0xFFFFFFFF;

// The pixels run row by row from the top left, so {a, b, c, d} at 2 by 2 has a and b above c and
// d. The count must be width times height, which is not checked here.
simhost::Pixels MakePixels(int width, int height, std::vector<uint32_t> argb) {
    simhost::Pixels p;
    p.width = width;
    p.height = height;
    p.argb = std::move(argb);
    return p;
}

// Four by four, every pixel its own colour.
simhost::Pixels Distinct4x4() {
    std::vector<uint32_t> argb;
    // No channel overflows, so the alpha stays 0xFF and no two pixels agree: i = 0 gives
    // 0xFF102030, i = 1 gives 0xFF1F2B37 and i = 15 gives 0xFFF1C599.
    for (uint32_t i = 0; i < 16; ++i) argb.push_back(0xFF000000u | (i * 0x0F0B07u + 0x102030u));
    return MakePixels(4, 4, argb);
}

// Draws through the entries a plug-in would use, not through simhost. The rectangle is taken by
// value, so the entry gets the address of a copy that lives only for this call.
void Draw(HostObject graphics, HostObject picture, HostRect rect, uint32_t flag = 0) {
    HOST(drawPicturePrimitive)(HOST(KIVOGraphicsDC)(graphics), picture, &rect, flag);
}

TEST_F(HostTest, ANewSurfaceHasItsSizeAndFill) {
    for (uint32_t fill : {0xFFFFFFFFu, 0xFF123456u, 0xFF000000u}) {
        HostObject window = simhost::NewGraphics(7, 5, fill);
        ASSERT_NE(HOST(KIVOGraphicsDC)(window), nullptr);
        // A plug-in asks the entry for the device context and the tests ask simhost; both must
        // name the same one.
        EXPECT_EQ(HOST(KIVOGraphicsDC)(window), simhost::DeviceContextOf(window));
        simhost::Pixels pixels = simhost::ReadPixels(window);
        EXPECT_EQ(pixels.width, 7);
        EXPECT_EQ(pixels.height, 5);
        for (uint32_t p : pixels.argb) ASSERT_EQ(p, fill);
        // NewGraphics hands over one reference, which the test gives back. The tests here do the
        // same for each object they make.
        HOST(KIVOUnlockObject)(window);
    }
}

TEST_F(HostTest, APictureIsScaledToFillItsRectangle) {
    HostObject window = simhost::NewGraphics(30, 20);
    HostObject picture = simhost::NewPicture(MakePixels(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808080}));
    Draw(window, picture, {4, 6, 14, 16});  // top, left, bottom, right: 10 by 10
    simhost::Pixels out = simhost::ReadPixels(window);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            uint32_t expected = kWhite;
            if (y >= 4 && y < 14 && x >= 6 && x < 16) {
                // Bottom and right are exclusive, so each source pixel becomes a 5 by 5 block:
                // columns 6 to 10 and 11 to 15, rows 4 to 8 and 9 to 13. The colour changes at x =
                // 11 and y = 9.
                bool right = x >= 11, bottom = y >= 9;
                expected = bottom ? (right ? 0xFF808080 : 0xFF0000FF) : (right ? 0xFF00FF00 : 0xFFFF0000);
            }
            ASSERT_EQ(out.At(x, y), expected) << x << "," << y;
        }
    }
    ASSERT_EQ(simhost::Drawn().pictures.size(), 1u);
    EXPECT_EQ(simhost::Drawn().pictures[0].picture, picture);
    EXPECT_EQ(simhost::Drawn().pictures[0].rect.right, 16);
    HOST(KIVOUnlockObject)(picture);
    HOST(KIVOUnlockObject)(window);
}

TEST_F(HostTest, APictureIsStretchedUnevenly) {
    HostObject window = simhost::NewGraphics(8, 2);
    HostObject picture = simhost::NewPicture(MakePixels(2, 1, {0xFF112233, 0xFF445566}));
    // Eight wide by two high: each source pixel is widened four times but heightened only twice,
    // so the two axes must be scaled independently.
    Draw(window, picture, {0, 0, 2, 8});
    simhost::Pixels out = simhost::ReadPixels(window);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 8; ++x) ASSERT_EQ(out.At(x, y), x < 4 ? 0xFF112233u : 0xFF445566u) << x << "," << y;
    }
    HOST(KIVOUnlockObject)(picture);
    HOST(KIVOUnlockObject)(window);
}

class ClippedRect : public HostTest, public ::testing::WithParamInterface<HostRect> {};

// Drawing past an edge of a 12 by 10 surface paints what drawing on a larger
// surface would paint there, and nothing outside.
TEST_P(ClippedRect, PaintsTheVisiblePartOnly) {
    // Wide enough that no rectangle in the list reaches an edge of the large surface, which is 92
    // by 90. The furthest left, -30, becomes 10, and the furthest bottom, 30, becomes 70. A case
    // reaching further out needs a larger margin.
    const int kMargin = 40;
    HostRect r = GetParam();
    HostObject small = simhost::NewGraphics(12, 10);
    HostObject large = simhost::NewGraphics(12 + 2 * kMargin, 10 + 2 * kMargin);
    HostObject picture = simhost::NewPicture(Distinct4x4());
    Draw(small, picture, r);
    // The same rectangle moved by the margin: {-3, -5, 5, 3} becomes {37, 35, 45, 43}. The sums
    // are int, and a braced list does not narrow them to int16_t without the casts.
    Draw(large, picture,
         {static_cast<int16_t>(r.top + kMargin), static_cast<int16_t>(r.left + kMargin),
          static_cast<int16_t>(r.bottom + kMargin), static_cast<int16_t>(r.right + kMargin)});
    simhost::Pixels a = simhost::ReadPixels(small), b = simhost::ReadPixels(large);
    for (int y = 0; y < 10; ++y) {
        // Pixel (x, y) of the small surface is pixel (x + 40, y + 40) of the large one. The
        // scaling must therefore follow the whole rectangle, not just its visible part.
        for (int x = 0; x < 12; ++x) ASSERT_EQ(a.At(x, y), b.At(x + kMargin, y + kMargin)) << x << "," << y;
    }
    HOST(KIVOUnlockObject)(picture);
    HOST(KIVOUnlockObject)(large);
    HOST(KIVOUnlockObject)(small);
}

// The fields are top, left, bottom, right, so the first case is 8 by 8 with 3 columns and 5 rows
// visible. For the empty and inverted cases the test asks only that both surfaces agree, not that
// they stay blank.
INSTANTIATE_TEST_SUITE_P(Edges, ClippedRect,
                         ::testing::Values(HostRect{-3, -5, 5, 3},    // top left
                                           HostRect{6, 8, 14, 16},    // bottom right
                                           HostRect{-8, -8, 18, 20},  // all round
                                           HostRect{2, -30, 6, -10},  // wholly to the left
                                           HostRect{20, 0, 30, 12},   // wholly below
                                           HostRect{0, 0, 10, 12},    // exactly the surface
                                           HostRect{5, 5, 5, 9},      // empty
                                           HostRect{5, 9, 9, 5}));    // inverted

TEST_F(HostTest, WithTheMaskFlagTransparentPixelsLeaveTheBackground) {
    // The second pixel has alpha 0 but a blue colour, so the two ways of drawing it differ:
    // without the flag its alpha is ignored and it comes out opaque blue, with the flag the green
    // background shows.
    HostObject picture = simhost::NewPicture(MakePixels(2, 1, {0xFFFF0000, 0x000000FF}));
    for (uint32_t flag : {0u, 1u}) {
        HostObject window = simhost::NewGraphics(4, 1, 0xFF00FF00);
        Draw(window, picture, {0, 0, 1, 4}, flag);
        simhost::Pixels out = simhost::ReadPixels(window);
        // Two pixels over four columns: columns 0 and 1 show the red one, columns 2 and 3 the
        // transparent one.
        EXPECT_EQ(out.At(0, 0), 0xFFFF0000u);
        EXPECT_EQ(out.At(1, 0), 0xFFFF0000u);
        EXPECT_EQ(out.At(3, 0), flag ? 0xFF00FF00u : 0xFF0000FFu) << "flag " << flag;
        // The log keeps growing over both passes, so the draw just made is the last entry.
        EXPECT_EQ(simhost::Drawn().pictures.back().flag, flag);
        HOST(KIVOUnlockObject)(window);
    }
    HOST(KIVOUnlockObject)(picture);
}

TEST_F(HostTest, TheDescriptionCarriesThePicturesFlag) {
    for (uint8_t flag : {0, 1}) {
        HostObject picture = simhost::NewPicture(MakePixels(1, 1, {0xFF000000}), flag);
        PictureDescription description;
        // Filled with a value that is neither 0 nor 1, so a flag the entry failed to write cannot
        // pass for a right answer.
        std::memset(&description, 0xCC, sizeof description);
        HOST(lockPictureDescription)(picture, &description);
        EXPECT_EQ(description.flag, flag);
        HOST(unlockPictureDescription)(picture);
        HOST(KIVOUnlockObject)(picture);
    }
}

// ---- Text ------------------------------------------------------------------

void SetStyle(HostObject graphics, const std::string& font, int32_t size, uint32_t colour) {
    // The length goes along with the pointer, so the entry is told where the name ends.
    HostString name = HOST(KIVOBuildString)(font.data(), static_cast<int32_t>(font.size()));
    // The colour is 0xRRGGBB without alpha: 0x0000FF paints pixels of 0xFF0000FF. The leading 1
    // matters, because a record that starts with 0 is reported and ignored.
    HostTextStyle style = {1, name, size, colour, 0};
    HOST(KIVOSetGraphicsStyle)(graphics, &style);
    HOST(KIVOUnlockString)(name);  // the host keeps no reference to the name
}

// Measures in the style last set on the graphics, so call SetStyle first. The string is made and
// released here, which leaves nothing for the caller to unlock.
int32_t Width(HostObject graphics, const std::string& text) {
    HostString s = simhost::NewString(text);
    int32_t width = HOST(RuntimeGraphicsStringWidth)(graphics, s);
    HOST(KIVOUnlockString)(s);
    return width;
}

// The point (x, y) is the left end of the baseline, not the top left corner of the text. The last
// argument stays 0, since another value is reported in the audit.
void DrawString(HostObject graphics, const std::string& text, int32_t x, int32_t y) {
    HostString s = simhost::NewString(text);
    HOST(RuntimeGraphicsDrawString)(graphics, s, x, y, 0);
    HOST(KIVOUnlockString)(s);
}

struct Box {
    // The starting values lose to the first pixel found, whatever its place: one pixel at (3, 5)
    // gives left = right = 3 and top = bottom = 5. With none found, right stays -1, which is what
    // empty() tests.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
    bool empty() const { return right < 0; }
};
// Finds the smallest box around all pixels that differ from the background. Something painted in
// exactly the background colour goes unseen.
Box ChangedPixels(const simhost::Pixels& p, uint32_t background) {
    Box box;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (p.At(x, y) == background) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

class TextWidth : public HostTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TextWidth, GrowsWithEveryCharacter) {
    HostObject g = simhost::NewGraphics(10, 10);
    SetStyle(g, GetParam(), 12, 0);
    const std::string text = "Toolbar Item, Caption";
    EXPECT_EQ(Width(g, ""), 0);
    for (size_t n = 1; n <= text.size(); ++n) {
        // Each prefix must be strictly wider than the one before, so the space and the comma need
        // a width too. At n = 1 the comparison is with the empty string.
        EXPECT_GT(Width(g, text.substr(0, n)), Width(g, text.substr(0, n - 1))) << text.substr(0, n);
    }
    HOST(KIVOUnlockObject)(g);
}

TEST_P(TextWidth, GrowsWithTheSize) {
    HostObject g = simhost::NewGraphics(10, 10);
    // Starting from 0 makes the smallest size prove that it measures something at all.
    int32_t previous = 0;
    for (int32_t size : {9, 12, 18, 24, 48}) {
        SetStyle(g, GetParam(), size, 0);
        int32_t width = Width(g, "Caption");
        EXPECT_GT(width, previous) << size;
        previous = width;
    }
    HOST(KIVOUnlockObject)(g);
}

// The fonts beside the program are proportional.
TEST_P(TextWidth, DependsOnTheGlyphs) {
    HostObject g = simhost::NewGraphics(10, 10);
    SetStyle(g, GetParam(), 12, 0);
    // Both strings have four characters, so a width worked out from the length alone would make
    // them equal and fail.
    EXPECT_LT(Width(g, "iiii"), Width(g, "MMMM"));
    HOST(KIVOUnlockObject)(g);
}

INSTANTIATE_TEST_SUITE_P(Fonts, TextWidth, ::testing::Values("Helvetica", "Times New Roman", "System"));

TEST_F(HostTest, EachFontMeasuresWithItsOwnGlyphs) {
    HostObject g = simhost::NewGraphics(10, 10);
    SetStyle(g, "Helvetica", 24, 0);
    int32_t sans = Width(g, "Caption");
    SetStyle(g, "Times New Roman", 24, 0);
    // Text and size are the same as before, so only a change of glyphs can make the widths differ.
    EXPECT_NE(Width(g, "Caption"), sans);
    HOST(KIVOUnlockObject)(g);
}

TEST_F(HostTest, ANilStringMeasuresNothing) {
    HostObject g = simhost::NewGraphics(10, 10);
    EXPECT_EQ(HOST(RuntimeGraphicsStringWidth)(g, nullptr), 0);
    HOST(KIVOUnlockObject)(g);
}

TEST_F(HostTest, AMalformedStyleRecordIsReportedAndIgnored) {
    HostObject g = simhost::NewGraphics(10, 10);
    SetStyle(g, "Helvetica", 12, 0);
    int32_t before = Width(g, "Caption");
    HostString name = simhost::NewString("Helvetica");
    // The first field is 0 where SetStyle puts 1. The size is 48 rather than 12, so if the record
    // were taken after all, the width below would change.
    HostTextStyle style = {0, name, 48, 0, 0};
    HOST(KIVOSetGraphicsStyle)(g, &style);
    EXPECT_EQ(Width(g, "Caption"), before);
    HOST(KIVOUnlockString)(name);
    HOST(KIVOUnlockObject)(g);
    EXPECT_FALSE(simhost::Audit().empty());
    // The finding was provoked on purpose. The reset drops it before the fixture looks at the
    // audit, and comes last because the name and the graphics are released through the host it
    // clears.
    simhost::ResetHost();
}

struct Placement {
    int32_t size, x, baseline;
};
class DrawnText : public HostTest, public ::testing::WithParamInterface<Placement> {};

// Text starts near x and stands on the baseline, rising by less than its size
// and reaching below only by its descenders.
TEST_P(DrawnText, PaintsNearItsBaseline) {
    // The limits are cut to the 160 by 60 surface, where the last column is 159 and the last row
    // 59. For {24, 20, 10} the top must be exactly 0, and for {24, 20, 58} the bottom must be 59
    // or more. ReadPixels cannot show anything beyond.
    const Placement& p = GetParam();
    HostObject g = simhost::NewGraphics(160, 60);
    SetStyle(g, "Helvetica", p.size, 0xFF0000);
    int32_t width = Width(g, "Hg");
    DrawString(g, "Hg", p.x, p.baseline);
    Box box = ChangedPixels(simhost::ReadPixels(g), kWhite);
    ASSERT_FALSE(box.empty());
    EXPECT_GE(box.left, std::max(0, p.x - 2));
    // Glyphs may overhang their measured width a little, hence the slack of one pixel here and two
    // on the left.
    EXPECT_LE(box.right, std::min(159, p.x + width + 1));
    EXPECT_GE(box.top, std::max(0, p.baseline - p.size));
    EXPECT_LE(box.top, std::max(0, p.baseline - p.size / 2)) << "the H rises well above the baseline";
    EXPECT_GE(box.bottom, std::min(59, p.baseline + 1)) << "the g descends below it";
    EXPECT_LE(box.bottom, p.baseline + p.size / 2);

    // The log holds what was asked for, not what was visible: text starting at x = -6 is logged
    // with -6.
    const simhost::DrawnString& logged = simhost::Drawn().strings.back();
    EXPECT_EQ(logged.text, "Hg");
    EXPECT_EQ(logged.font, "Helvetica");
    EXPECT_EQ(logged.size, p.size);
    EXPECT_EQ(logged.x, p.x);
    EXPECT_EQ(logged.y, p.baseline);
    EXPECT_EQ(logged.colour, 0xFF0000u);
    EXPECT_FALSE(logged.onControlGraphics);
    HOST(KIVOUnlockObject)(g);
}

INSTANTIATE_TEST_SUITE_P(Placements, DrawnText,
                         ::testing::Values(Placement{12, 10, 30}, Placement{24, 40, 40}, Placement{48, 5, 45},
                                           Placement{24, -6, 20},    // starts left of the surface
                                           Placement{24, 140, 20},   // runs off the right
                                           Placement{24, 20, 10},    // rises above the top
                                           Placement{24, 20, 58}));  // descends below the bottom

TEST_F(HostTest, TextIsPaintedInTheStylesColour) {
    HostObject g = simhost::NewGraphics(80, 40);
    SetStyle(g, "Helvetica", 32, 0x0000FF);
    DrawString(g, "IH", 4, 32);
    simhost::Pixels out = simhost::ReadPixels(g);
    // At this size the straight strokes must cover at least one pixel completely, giving the pure
    // colour and not just blends at the edges.
    EXPECT_NE(std::find(out.argb.begin(), out.argb.end(), 0xFF0000FFu), out.argb.end());
    for (uint32_t p : out.argb) {
        // White and blue both have blue at 0xFF, and their red and green fall together: a half
        // blend is near 0xFF8080FF. Smoothing that tinted the edges with other colours would fail
        // here.
        ASSERT_EQ(p & 0x0000FF, 0x0000FFu) << "only blends of white and blue";
        ASSERT_EQ((p >> 16) & 0xFF, (p >> 8) & 0xFF);
    }
    HOST(KIVOUnlockObject)(g);
}

TEST_F(HostTest, TextWhollyOutsideTheSurfacePaintsNothing) {
    HostObject g = simhost::NewGraphics(20, 20);
    SetStyle(g, "Helvetica", 12, 0);
    // In turn to the left of, above, to the right of and below the 20 by 20 surface. A string at
    // -200 has to be shorter than 200 pixels to stay out.
    for (auto [x, y] : {std::pair<int, int>{-200, 10}, {5, -40}, {30, 10}, {5, 60}}) DrawString(g, "Hello", x, y);
    EXPECT_TRUE(ChangedPixels(simhost::ReadPixels(g), kWhite).empty());
    HOST(KIVOUnlockObject)(g);
}

TEST_F(HostTest, ANonZeroLastWordOfDrawStringIsReported) {
    HostObject g = simhost::NewGraphics(20, 20);
    HostString s = simhost::NewString("x");
    // Calls the entry directly, because the DrawString helper passes 0 as the last argument.
    HOST(RuntimeGraphicsDrawString)(g, s, 2, 12, 1);
    HOST(KIVOUnlockString)(s);
    HOST(KIVOUnlockObject)(g);
    EXPECT_FALSE(simhost::Audit().empty());
    simhost::ResetHost();
}

// ---- Controls --------------------------------------------------------------

struct SwatchLog {
    // The callbacks are plain functions without a context of their own, so they record into this
    // one global. ControlTest clears it before each control is made.
    int constructed, destroyed, drawn;
    HostObject drawnWith;
    uint32_t firstWord;  // the host's own word at the start of a control's data
    bool restWasZero;
} g_swatch;
// Declared ahead because the definition and the callbacks need each other: the constructor reads
// the definition's offset and size, while the definition points to the table that holds the
// constructor.
extern ControlDefinition g_swatchControl;
void KIVO_CALL SwatchConstruct(HostObject self) {
    ++g_swatch.constructed;
    // The instance data sits inside the control's object, dataOffset bytes from its start. The
    // check for zeros skips the first four bytes, which are recorded separately, and must run now,
    // before anything else can write to the data.
    const uint8_t* data = reinterpret_cast<uint8_t*>(self) + g_swatchControl.dataOffset;
    std::memcpy(&g_swatch.firstWord, data, 4);
    g_swatch.restWasZero = std::all_of(data + 4, data + g_swatchControl.dataSize, [](uint8_t b) { return b == 0; });
}
void KIVO_CALL SwatchDestruct(HostObject) { ++g_swatch.destroyed; }
void KIVO_CALL SwatchDraw(HostObject, HostObject graphics) {
    ++g_swatch.drawn;
    // Kept only to be compared later. No reference is taken, so it must not be used once the
    // window is gone.
    g_swatch.drawnWith = graphics;
}
void KIVO_CALL Nothing() {}

// The slots go by position and are all void pointers, so the compiler will not notice a callback
// in the wrong one. Construct, destruct and draw come first, then six empty slots, then two that
// do nothing.
ControlBehaviour g_swatchBehaviour = {{reinterpret_cast<void*>(&SwatchConstruct),
                                       reinterpret_cast<void*>(&SwatchDestruct), reinterpret_cast<void*>(&SwatchDraw),
                                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       reinterpret_cast<void*>(&Nothing), reinterpret_cast<void*>(&Nothing)}};
// NewControl finds the control by this name, so the tests must spell it the same way.
// SwatchConstruct reads this very object, so it has to be the one registered, not a copy.
ControlDefinition g_swatchControl = {
    kKIVOInterfaceVersion, "SwatchProbe", 16, 0x44, 171, 172, 40, 40, nullptr, 0, nullptr, 0, nullptr, 0,
    &g_swatchBehaviour};

class ControlTest : public HostTest {
protected:
    // The order matters. The log is cleared before NewControl, which runs the constructor that
    // writes to it, and the control is registered first because an unknown name yields nullptr.
    void SetUp() override {
        HostTest::SetUp();
        g_swatch = SwatchLog();
        HOST(PluginRegisterControl)(&g_swatchControl);
        window_ = simhost::NewGraphics(100, 70);
        control_ = simhost::NewControl("SwatchProbe", window_, kBounds);
        ASSERT_NE(control_, nullptr);
    }
    void TearDown() override {
        // The control goes before its window, on which it holds a reference. A test that destroys
        // the control itself sets control_ to nullptr, so the same control is not destroyed twice.
        simhost::DestroyControl(control_);
        HOST(KIVOUnlockObject)(window_);
        HostTest::TearDown();
    }
    // Top 10, left 20, bottom 50, right 80: 60 wide and 40 high, with its corner at x = 20, y =
    // 10. The four values differ, so swapped fields would show.
    static constexpr HostRect kBounds = {10, 20, 50, 80};
    HostObject window_ = nullptr, control_ = nullptr;
};

TEST_F(ControlTest, IsConstructedOverZeroedDataAndDestroyedWithItsLastReference) {
    // SetUp has already made the control, so the constructor has run before the test begins.
    EXPECT_EQ(g_swatch.constructed, 1);
    EXPECT_NE(g_swatch.firstWord, 0u) << "the first word is the host's";
    EXPECT_TRUE(g_swatch.restWasZero);
    EXPECT_EQ(simhost::InstanceDataOf(control_), reinterpret_cast<uint8_t*>(control_) + g_swatchControl.dataOffset);
    // One reference is the test's own and one the control's. Destroying the control must give back
    // the second, which the last line checks.
    EXPECT_EQ(simhost::ReferenceCount(window_), 2) << "the control holds its window";
    simhost::DestroyControl(control_);
    control_ = nullptr;
    EXPECT_EQ(g_swatch.destroyed, 1);
    EXPECT_EQ(simhost::ReferenceCount(window_), 1);
}

TEST_F(ControlTest, ReportsItsBoundsInTheWindowsCoordinates) {
    HostRect r = {};
    HOST(GetControlBounds)(control_, &r);
    EXPECT_EQ(std::memcmp(&r, &kBounds, sizeof r), 0);
    HostRect moved = {0, 5, 30, 45};
    simhost::SetBounds(control_, moved);
    HOST(GetControlBounds)(control_, &r);
    EXPECT_EQ(std::memcmp(&r, &moved, sizeof r), 0);
}

TEST_F(ControlTest, IsDrawnWithItsWindowsGraphics) {
    simhost::DrawControl(control_);
    EXPECT_EQ(g_swatch.drawn, 1);
    // The draw callback gets the window's own graphics, not a new one such as
    // KIVOGetControlGraphics returns.
    EXPECT_EQ(g_swatch.drawnWith, window_);
}

TEST_F(ControlTest, CountsRedrawRequests) {
    HOST(KIVOInvalidateControl)(control_);
    HOST(KIVOInvalidateControl)(control_);
    // Requests are counted one by one, not merged until the next drawing.
    EXPECT_EQ(simhost::InvalidationCount(control_), 2);
}

TEST_F(ControlTest, WritingTheHostsFirstWordIsReported) {
    uint8_t* data = simhost::InstanceDataOf(control_);
    // Flipping all bits changes the byte whatever the host had put there.
    data[0] ^= 0xFF;
    simhost::DestroyControl(control_);
    control_ = nullptr;
    std::vector<std::string> findings = simhost::Audit();
    EXPECT_NE(std::find(findings.begin(), findings.end(), "host words around SwatchProbe data overwritten"),
              findings.end())
        << ::testing::PrintToString(findings);
    simhost::ResetHost();
    // The reset took the fixture's window with it, and TearDown still unlocks window_, so it needs
    // a new one.
    window_ = simhost::NewGraphics(100, 70);
}

// Text on the control's graphics at (x, y) is text on the window at the
// control's top-left corner plus (x, y), once the graphics is released.
TEST_F(ControlTest, ItsGraphicsDrawTextFromTheControlsCorner) {
    // Has the size and fill of the fixture's window, so that the two surfaces can be compared
    // pixel for pixel at the end.
    HostObject reference = simhost::NewGraphics(100, 70);
    HostObject own = HOST(KIVOGetControlGraphics)(control_);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(simhost::ReferenceCount(own), 1) << "a new Graphics, owned by the caller";
    SetStyle(own, "Helvetica", 14, 0x336699);
    SetStyle(reference, "Helvetica", 14, 0x336699);
    DrawString(own, "Item", 3, 20);
    // The control's corner is (20, 10), so (3, 20) on its graphics is (23, 30) on the window.
    DrawString(reference, "Item", kBounds.left + 3, kBounds.top + 20);
    EXPECT_TRUE(ChangedPixels(simhost::ReadPixels(window_), kWhite).empty()) << "shown when released";
    EXPECT_TRUE(simhost::Drawn().strings.front().onControlGraphics);
    EXPECT_EQ(simhost::Drawn().strings.front().x, 3) << "logged in the graphics' own coordinates";
    HOST(KIVOUnlockObject)(own);
    simhost::Pixels a = simhost::ReadPixels(window_), b = simhost::ReadPixels(reference);
    // Without this, two blank surfaces would pass the comparison that follows.
    EXPECT_FALSE(ChangedPixels(a, kWhite).empty());
    EXPECT_EQ(a.argb, b.argb);
    HOST(KIVOUnlockObject)(reference);
}

// Its device context is its own, in the control's coordinates: a picture
// drawn into it at (0, 0) lands on the window at the control's corner, and
// what was drawn into the window's own context meanwhile stays.
TEST_F(ControlTest, ItsGraphicsHasADeviceContextOfItsOwn) {
    HostObject own = HOST(KIVOGetControlGraphics)(control_);
    void* ownDC = HOST(KIVOGraphicsDC)(own);
    ASSERT_NE(ownDC, nullptr);
    EXPECT_NE(ownDC, HOST(KIVOGraphicsDC)(window_));
    HostObject dark = simhost::NewPicture(MakePixels(1, 1, {0xFF202020}));
    HostObject light = simhost::NewPicture(MakePixels(1, 1, {0xFFC0C0C0}));
    Draw(own, dark, HostRect{0, 0, 4, 4});
    // Columns 30 to 33 and rows 10 to 13, inside the control's area but clear of the dark square.
    // It is drawn while the control's graphics is still held, so releasing that must not put back
    // the area as it was before.
    Draw(window_, light, HostRect{kBounds.top, static_cast<int16_t>(kBounds.left + 10), 14, 34});
    HOST(KIVOUnlockObject)(own);
    simhost::Pixels window = simhost::ReadPixels(window_);
    Box changed = ChangedPixels(window, kWhite);
    EXPECT_EQ(changed.left, kBounds.left);
    EXPECT_EQ(changed.top, kBounds.top);
    // The dark square covers columns 20 to 23 and the light one 30 to 33, so the box around both
    // ends at 33. Both cover rows 10 to 13.
    EXPECT_EQ(changed.right, kBounds.left + 13);
    EXPECT_EQ(changed.bottom, kBounds.top + 3);
    EXPECT_EQ(window.At(kBounds.left, kBounds.top) & 0xFFFFFF, 0x202020u);
    EXPECT_EQ(window.At(kBounds.left + 10, kBounds.top) & 0xFFFFFF, 0xC0C0C0u) << "not painted over";
    HOST(KIVOUnlockObject)(dark);
    HOST(KIVOUnlockObject)(light);
}

TEST_F(ControlTest, ItsGraphicsFollowTheBoundsWhenTheControlMoves) {
    HostRect moved = {30, 2, 60, 40};
    simhost::SetBounds(control_, moved);
    HostObject reference = simhost::NewGraphics(100, 70);
    // Fetched after the move, so its origin must come from the new bounds: (1, 15) lands at (3,
    // 45) on the window.
    HostObject own = HOST(KIVOGetControlGraphics)(control_);
    SetStyle(own, "Helvetica", 12, 0);
    SetStyle(reference, "Helvetica", 12, 0);
    DrawString(own, "Go", 1, 15);
    DrawString(reference, "Go", moved.left + 1, moved.top + 15);
    HOST(KIVOUnlockObject)(own);
    EXPECT_EQ(simhost::ReadPixels(window_).argb, simhost::ReadPixels(reference).argb);
    HOST(KIVOUnlockObject)(reference);
}

TEST_F(ControlTest, HasNoGraphicsWhenTheHostGivesNone) {
    // Makes the entry answer nullptr, a result its callers have to be ready for.
    settings().controlGraphicsAvailable = false;
    EXPECT_EQ(HOST(KIVOGetControlGraphics)(control_), nullptr);
}

TEST_F(HostTest, AControlIsOnlyMadeOnAWindowAndOfARegisteredControl) {
    // This test uses the plain fixture, so it registers the control itself, and no other control
    // holds a reference to the window.
    HOST(PluginRegisterControl)(&g_swatchControl);
    HostObject window = simhost::NewGraphics(10, 10);
    EXPECT_EQ(simhost::NewControl("NotRegistered", window, {0, 0, 5, 5}), nullptr);
    HostObject picture = simhost::NewPicture(MakePixels(1, 1, {0xFF000000}));
    // The name is registered this time, so the refusal can only come from the picture, which is
    // not a window.
    EXPECT_EQ(simhost::NewControl("SwatchProbe", picture, {0, 0, 5, 5}), nullptr);
    // A refused control must not keep the reference it would have held on its window.
    EXPECT_EQ(simhost::ReferenceCount(window), 1);
    HOST(KIVOUnlockObject)(picture);
    HOST(KIVOUnlockObject)(window);
}

}  // namespace
}  // namespace kivotest
