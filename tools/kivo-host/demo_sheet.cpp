#include "demo_sheet.h"

#include "demo.h"
#include "host_entries.h"
#include "output_file.h"
#include "simulated_host.h"

namespace kivohost {

namespace {

const uint32_t kWindowBackground = 0xFFECECEC;  // a toolbar's light grey
const char kLabelFont[] = "Helvetica";

// Sets the window's text style the way a host program's Graphics does.
void UseStyle(HostObject graphics, int size, uint32_t colour) {
    HostString font = simhost::NewString(kLabelFont);
    HostTextStyle style = {1, font, size, colour & 0x00FFFFFF, 0};
    simhost::entry::KIVOSetGraphicsStyle(graphics, &style);
    simhost::Release(font);
}

}  // namespace

DemoSheet::DemoSheet(int width, int height)
    : window_(simhost::NewGraphics(width, height, kWindowBackground)), width_(width) {}

DemoSheet::~DemoSheet() { simhost::Release(window_); }

int DemoSheet::Measure(const std::string& text, int size, uint32_t colour) {
    UseStyle(window_, size, colour);
    HostString string = simhost::NewString(text);
    int width = simhost::entry::RuntimeGraphicsStringWidth(window_, string);
    simhost::Release(string);
    return width;
}

void DemoSheet::WriteCentred(int x, int baseline, const std::string& text, int size, uint32_t colour) {
    Write(x - Measure(text, size, colour) / 2, baseline, text, size, colour);
}

void DemoSheet::Write(int x, int baseline, const std::string& text, int size, uint32_t colour) {
    UseStyle(window_, size, colour);
    HostString string = simhost::NewString(text);
    simhost::entry::RuntimeGraphicsDrawString(window_, string, x, baseline, 0);
    simhost::Release(string);
}

void DemoSheet::Fill(int top, int left, int bottom, int right, uint32_t colour) {
    simhost::Pixels solid;
    solid.width = solid.height = 1;
    solid.argb = {colour};
    HostObject picture = simhost::NewPicture(solid);
    HostRect where = {static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                      static_cast<int16_t>(right)};
    simhost::entry::drawPicturePrimitive(simhost::DeviceContextOf(window_), picture, &where, 0);
    simhost::Release(picture);
}

void DemoSheet::Rule(int y, uint32_t colour) { Fill(y, 0, y + 1, width_, colour); }

void DemoSheet::FrameAround(const HostRect& r, uint32_t colour) {
    Fill(r.top - 1, r.left - 1, r.top, r.right + 1, colour);
    Fill(r.bottom, r.left - 1, r.bottom + 1, r.right + 1, colour);
    Fill(r.top, r.left - 1, r.bottom, r.left, colour);
    Fill(r.top, r.right, r.bottom, r.right + 1, colour);
}

std::string DemoSheet::SavePng(const std::string& path) const {
    std::vector<uint8_t> png = simhost::EncodePng(simhost::ReadPixels(window_));
    if (png.empty()) return "the picture could not be made into a PNG";
    return WriteWholeFile(path, png.data(), png.size());
}

}  // namespace kivohost
