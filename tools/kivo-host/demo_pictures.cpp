#include "demo_pictures.h"

#include <cmath>

namespace kivohost {

namespace {

bool InPlayTriangle(double x, double y) {
    // Points at (0.36, 0.25), (0.36, 0.75) and (0.74, 0.5) of the button.
    double reach = 1.0 - std::abs(y - 0.5) / 0.25;
    return reach >= 0.0 && x >= 0.36 && x <= 0.36 + 0.38 * reach;
}

uint32_t ButtonColour(int y, int side) {
    uint32_t green = 0x70 + 0x50 * y / side, blue = 0xFF - 0x30 * y / side;  // darker towards the bottom
    return 0xFF000000 | (0x18u << 16) | (green << 8) | blue;
}

}  // namespace

simhost::Pixels PlayIcon(int width, int height) {
    simhost::Pixels icon;
    icon.width = width;
    icon.height = height;
    icon.argb.assign(static_cast<size_t>(width) * height, 0x00000000);
    const int side = height - 2, left = (width - side) / 2, top = 1;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            double u = (x + 0.5) / side, v = (y + 0.5) / side;
            if ((u - 0.5) * (u - 0.5) + (v - 0.5) * (v - 0.5) > 0.25) continue;
            uint32_t colour = InPlayTriangle(u, v) ? 0xFFFFFFFF : ButtonColour(y, side);
            icon.argb[static_cast<size_t>(top + y) * width + left + x] = colour;
        }
    }
    return icon;
}

}  // namespace kivohost
