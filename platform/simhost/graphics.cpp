// Graphics objects and pictures: the host entries that set text styles,
// measure and draw strings, and draw pictures into device contexts.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host_entries.h"
#include "host_state.h"
#include "text.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace simhost {

namespace {

constexpr uint8_t kDescriptionHostByte = 0x5A;

ObjectInfo* LiveGraphics(HostObject graphics, const char* use) {
    ObjectInfo* info = LiveObject(graphics, use);
    if (info != nullptr && info->hostClass != HostClass::Graphics) {
        State().violations.push_back(std::string(use) + " of a " + info->className + ", not a Graphics");
        return nullptr;
    }
    return info;
}

ObjectInfo* LivePicture(HostObject picture, const char* use) {
    ObjectInfo* info = LiveObject(picture, use);
    if (info != nullptr && info->hostClass != HostClass::Picture) {
        State().violations.push_back(std::string(use) + " of a " + info->className + ", not a Picture");
        return nullptr;
    }
    return info;
}

std::string TextOfString(HostString text) {
    if (text == nullptr) return std::string();
    if (LiveString(text, "graphics text") == nullptr) return std::string();
    return TextOf(text);
}

// Nearest-pixel scaling into the rectangle, clipped to the target; with the
// description flag set, pixels with no alpha are the picture's mask.
void DrawScaled(const DCPixels& target, const Pixels& picture, const HostRect& r, bool masked) {
    int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0) return;
    // Only the part of the rectangle that lies on the target is visited.
    int firstX = std::max(0, -r.left), endX = std::min(width, target.width - r.left);
    int firstY = std::max(0, -r.top), endY = std::min(height, target.height - r.top);
    for (int y = firstY; y < endY; ++y) {
        for (int x = firstX; x < endX; ++x) {
            int px = r.left + x, py = r.top + y;
            uint32_t argb = picture.At(static_cast<int>(int64_t{x} * picture.width / width),
                                       static_cast<int>(int64_t{y} * picture.height / height));
            if (masked && (argb >> 24) == 0) continue;
            target.Set(px, py, argb & 0x00FFFFFF);
        }
    }
}

}  // namespace

HostObject NewPicture(const Pixels& pixels, uint8_t descriptionFlag) {
    HostObject picture = MakeObject(HostClass::Picture, "");
    ObjectInfo& info = *ObjectOf(picture);
    info.pixels = pixels;
    info.descriptionFlag = descriptionFlag;
    return picture;
}

HostObject LoadPicture(const std::string& path, uint8_t descriptionFlag) {
    int width, height, channels;
    unsigned char* rgba = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (rgba == nullptr) return nullptr;
    Pixels pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.argb.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.argb.size(); ++i) {
        const unsigned char* p = rgba + i * 4;
        pixels.argb[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    stbi_image_free(rgba);
    return NewPicture(pixels, descriptionFlag);
}

const Pixels* PictureOf(HostObject picture) {
    ObjectInfo* info = ObjectOf(picture);
    return info && info->hostClass == HostClass::Picture ? &info->pixels : nullptr;
}

HostObject NewGraphics(int width, int height, uint32_t fillArgb) {
    std::shared_ptr<Surface> surface = NewSurface(width, height, fillArgb);
    if (!surface) return nullptr;
    HostObject graphics = MakeObject(HostClass::Graphics, "");
    ObjectOf(graphics)->surface = surface;
    return graphics;
}

void* DeviceContextOf(HostObject graphics) {
    ObjectInfo* info = ObjectOf(graphics);
    return info && info->surface ? info->surface->dc : nullptr;
}

Pixels ReadPixels(HostObject graphics) {
    Pixels out;
    DCPixels dc;
    if (!PixelsOfDC(static_cast<HDC>(DeviceContextOf(graphics)), dc)) return out;
    out.width = dc.width;
    out.height = dc.height;
    out.argb.resize(static_cast<size_t>(dc.width) * dc.height);
    for (int y = 0; y < dc.height; ++y) {
        for (int x = 0; x < dc.width; ++x) out.argb[static_cast<size_t>(y) * dc.width + x] = dc.Get(x, y);
    }
    return out;
}

std::vector<uint8_t> EncodePng(const Pixels& pixels) {
    std::vector<unsigned char> rgba(pixels.argb.size() * 4);
    for (size_t i = 0; i < pixels.argb.size(); ++i) {
        uint32_t p = pixels.argb[i];
        rgba[i * 4 + 0] = (p >> 16) & 0xFF;
        rgba[i * 4 + 1] = (p >> 8) & 0xFF;
        rgba[i * 4 + 2] = p & 0xFF;
        rgba[i * 4 + 3] = (p >> 24) & 0xFF;
    }
    std::vector<uint8_t> png;
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<uint8_t*>(data);
        static_cast<std::vector<uint8_t>*>(context)->insert(static_cast<std::vector<uint8_t>*>(context)->end(), bytes,
                                                            bytes + size);
    };
    if (stbi_write_png_to_func(append, &png, pixels.width, pixels.height, 4, rgba.data(), pixels.width * 4) == 0)
        png.clear();
    return png;
}

bool WritePng(const Pixels& pixels, const std::string& path) {
    std::vector<uint8_t> png = EncodePng(pixels);
    if (png.empty()) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    return std::fclose(file) == 0 && written;
}

namespace entry {

void* KIVO_CALL KIVOGraphicsDC(HostObject graphics) {
    ObjectInfo* info = LiveGraphics(graphics, "KIVOGraphicsDC");
    return info && info->surface ? info->surface->dc : nullptr;
}

void KIVO_CALL KIVOSetGraphicsStyle(HostObject graphics, const HostTextStyle* style) {
    ObjectInfo* info = LiveGraphics(graphics, "KIVOSetGraphicsStyle");
    if (info == nullptr || style == nullptr) return;
    if (style->one != 1 || style->zero != 0) {
        State().violations.push_back("KIVOSetGraphicsStyle with a malformed style record");
        return;
    }
    info->style.font = TextOfString(style->fontName);
    info->style.size = style->size;
    info->style.colour = style->colour;
}

int32_t KIVO_CALL RuntimeGraphicsStringWidth(HostObject graphics, HostString text) {
    ObjectInfo* info = LiveGraphics(graphics, "RuntimeGraphicsStringWidth");
    if (info == nullptr) return 0;
    std::string bytes = TextOfString(text);
    auto overridden = State().settings.stringWidths.find(bytes);
    if (overridden != State().settings.stringWidths.end()) return overridden->second;
    return MeasureText(bytes, info->style);
}

void KIVO_CALL RuntimeGraphicsDrawString(HostObject graphics, HostString text, int32_t x, int32_t y, int32_t zero) {
    ObjectInfo* info = LiveGraphics(graphics, "RuntimeGraphicsDrawString");
    if (info == nullptr) return;
    if (zero != 0) State().violations.push_back("RuntimeGraphicsDrawString with a non-zero last word");
    std::string bytes = TextOfString(text);
    State().drawn.strings.push_back(
        {bytes, info->style.font, info->style.size, x, y, info->style.colour, info->isControlGraphics});
    DCPixels target;
    if (info->surface && PixelsOfDC(info->surface->dc, target)) {
        DrawText(target, x, y, bytes, info->style);
    }
}

void KIVO_CALL lockPictureDescription(HostObject picture, PictureDescription* description) {
    ObjectInfo* info = LivePicture(picture, "lockPictureDescription");
    if (info == nullptr || description == nullptr) return;
    // The host's own bytes around the flag differ from any flag a test uses.
    std::memset(description, kDescriptionHostByte, sizeof *description);
    description->flag = info->descriptionFlag;
    ++info->descriptionLocks;
}

// Unlocking a description that is not locked changes nothing.
void KIVO_CALL unlockPictureDescription(HostObject picture) {
    ObjectInfo* info = LivePicture(picture, "unlockPictureDescription");
    if (info != nullptr && info->descriptionLocks > 0) --info->descriptionLocks;
}

void KIVO_CALL drawPicturePrimitive(void* dc, HostObject picture, const HostRect* rect, uint32_t flag) {
    ObjectInfo* info = LivePicture(picture, "drawPicturePrimitive");
    if (info == nullptr || rect == nullptr) return;
    State().drawn.pictures.push_back({dc, picture, *rect, flag});
    DCPixels target;
    if (PixelsOfDC(static_cast<HDC>(dc), target)) DrawScaled(target, info->pixels, *rect, flag != 0);
}

}  // namespace entry
}  // namespace simhost
