// Text on host graphics: TrueType fonts rendered with stb_truetype, so that
// measured widths and drawn glyphs agree the way the host's own text does.
// The fonts are looked up beside the host program (bin/fonts); a font that
// cannot be read falls back to fixed advances and box glyphs.
#include "text.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "program_files.h"

namespace simhost {

namespace {

// stbtt_InitFont leaves info pointing into data, so data must not change or move afterwards, and a
// copied FontFace would still point at the original's bytes.
struct FontFace {
    bool loaded = false;
    std::vector<unsigned char> data;
    stbtt_fontinfo info;
};

// Names are compared exactly, case included; one that is not listed gets the sans-serif file.
const char* FontFileFor(const std::string& name) {
    static const struct {
        const char* name;
        const char* file;
    } kFaces[] = {
        {"Times New Roman", "LiberationSerif-Regular.ttf"},
        {"Times", "LiberationSerif-Regular.ttf"},
        {"Helvetica", "LiberationSans-Regular.ttf"},
        {"Arial", "LiberationSans-Regular.ttf"},
    };
    for (const auto& face : kFaces) {
        if (name == face.name) return face.file;
    }
    return "LiberationSans-Regular.ttf";
}

FontFace& Face(const std::string& name) {
    static std::map<std::string, FontFace> faces;
    std::string file = FontFileFor(name);
    // Keyed by file and not by font name, so Arial and Helvetica share one loaded face. References
    // into a std::map stay valid as other faces are added.
    FontFace& face = faces[file];
    // An unreadable file leaves data empty and is tried again on the next call; a file that was
    // read but refused by stbtt_InitFont is not.
    if (!face.loaded && face.data.empty()) {
        face.data = ReadProgramFile("fonts/" + file);
        face.loaded = !face.data.empty() && stbtt_InitFont(&face.info, face.data.data(), 0) != 0;
    }
    return face;
}

// Each byte counts as one character, and those from 0x80 up are measured and drawn as a question
// mark.
int Codepoint(unsigned char byte) { return byte < 0x80 ? byte : '?'; }

}  // namespace

int32_t MeasureText(const std::string& text, const TextStyle& style) {
    FontFace& face = Face(style.font);
    // Half the size per character: four characters at size 12 measure 24.
    if (!face.loaded) return static_cast<int32_t>(text.size()) * style.size / 2;
    float scale = stbtt_ScaleForMappingEmToPixels(&face.info, static_cast<float>(style.size));
    // The sum stays in whole font units and is scaled and rounded once at the end, so rounding
    // errors do not add up over a long text.
    int advance = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        int width, bearing;
        stbtt_GetCodepointHMetrics(&face.info, Codepoint(text[i]), &width, &bearing);
        advance += width;
        if (i + 1 < text.size()) {
            advance += stbtt_GetCodepointKernAdvance(&face.info, Codepoint(text[i]), Codepoint(text[i + 1]));
        }
    }
    return static_cast<int32_t>(std::lround(advance * scale));
}

void DrawText(const DCPixels& target, int x, int baseline, const std::string& text, const TextStyle& style) {
    FontFace& face = Face(style.font);
    uint32_t colour = style.colour & 0x00FFFFFF;
    if (!face.loaded) {
        // At size 12 each box has an advance of 6, fills columns 1 to 4 and rises 8 rows from the
        // baseline, leaving a blank column on either side.
        int advance = style.size / 2;
        for (size_t i = 0; i < text.size() && x + static_cast<int>(i) * advance < target.width; ++i) {
            for (int dy = 0; dy < style.size * 2 / 3; ++dy) {
                for (int dx = 1; dx < advance - 1; ++dx) {
                    int px = x + static_cast<int>(i) * advance + dx, py = baseline - dy;
                    if (target.Contains(px, py)) target.Set(px, py, colour);
                }
            }
        }
        return;
    }
    float scale = stbtt_ScaleForMappingEmToPixels(&face.info, static_cast<float>(style.size));
    float pen = static_cast<float>(x);
    for (size_t i = 0; i < text.size(); ++i) {
        if (pen > static_cast<float>(target.width)) break;  // the rest lies past the right edge
        int cp = Codepoint(text[i]);
        int w = 0, h = 0, xoff = 0, yoff = 0, x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBox(&face.info, cp, scale, scale, &x0, &y0, &x1, &y1);
        // x1 is the right edge of the glyph's box relative to the pen. A glyph wholly to the left
        // is not rendered, but the pen still advances past it below.
        bool beforeLeftEdge = static_cast<int>(std::lround(pen)) + x1 <= 0;  // nothing of it would show
        unsigned char* glyph =
            beforeLeftEdge ? nullptr : stbtt_GetCodepointBitmap(&face.info, scale, scale, cp, &w, &h, &xoff, &yoff);
        // xoff and yoff lead from the pen on the baseline to the bitmap's top left corner; yoff is
        // negative for a glyph that rises above the baseline.
        int left = static_cast<int>(std::lround(pen)) + xoff;
        for (int gy = 0; glyph != nullptr && gy < h; ++gy) {
            for (int gx = 0; gx < w; ++gx) {
                unsigned coverage = glyph[gy * w + gx];
                int px = left + gx, py = baseline + yoff + gy;
                if (coverage == 0 || !target.Contains(px, py)) continue;
                uint32_t under = target.Get(px, py);
                uint32_t mixed = 0;
                // Blends each 8-bit channel by coverage: black at coverage 128 over white gives (0
                // * 128 + 255 * 127) / 255 = 127. Full coverage gives the text colour itself.
                for (int shift = 0; shift <= 16; shift += 8) {
                    unsigned a = (colour >> shift) & 0xFF, b = (under >> shift) & 0xFF;
                    mixed |= ((a * coverage + b * (255 - coverage)) / 255) << shift;
                }
                target.Set(px, py, mixed);
            }
        }
        stbtt_FreeBitmap(glyph, nullptr);
        int advance, bearing;
        stbtt_GetCodepointHMetrics(&face.info, cp, &advance, &bearing);
        // The pen keeps its fraction and only the glyph's position is rounded, which keeps the
        // drawn width in step with MeasureText.
        pen += advance * scale;
        if (i + 1 < text.size()) {
            pen += stbtt_GetCodepointKernAdvance(&face.info, cp, Codepoint(text[i + 1])) * scale;
        }
    }
}

}  // namespace simhost
