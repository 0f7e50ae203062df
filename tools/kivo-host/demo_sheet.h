// A window of the simulated host that the demonstration draws into: a light
// background, controls placed on it, and text written with the host's own
// graphics calls, saved as one PNG.
#ifndef KIVO_HOST_DEMO_SHEET_H
#define KIVO_HOST_DEMO_SHEET_H

#include <cstdint>
#include <string>

#include "host/kivo_records.h"

namespace kivohost {

class DemoSheet {
public:
    DemoSheet(int width, int height);
    ~DemoSheet();
    DemoSheet(const DemoSheet&) = delete;
    DemoSheet& operator=(const DemoSheet&) = delete;

    HostObject window() const { return window_; }
    int width() const { return width_; }

    // Text on the window with its baseline at y: centred on x, or starting at x.
    void WriteCentred(int x, int baseline, const std::string& text, int size, uint32_t colour);
    void Write(int x, int baseline, const std::string& text, int size, uint32_t colour);
    // A one-pixel line across the window, between rows of items.
    void Rule(int y, uint32_t colour);
    // A one-pixel frame just outside the bounds, so that what a control
    // draws beyond its own bounds can be seen as such.
    void FrameAround(const HostRect& bounds, uint32_t colour);

    // Empty when the PNG file was written, else the system's reason.
    std::string SavePng(const std::string& path) const;

private:
    void Fill(int top, int left, int bottom, int right, uint32_t colour);
    int Measure(const std::string& text, int size, uint32_t colour);

    HostObject window_;
    int width_;
};

}  // namespace kivohost

#endif
