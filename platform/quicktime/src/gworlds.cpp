/*
 * Creates offscreen worlds, finds them again by port, pixel map handle or bitmap, and converts
 * colours to and from their pixel layouts. NewGWorld allocates the pixels first, then builds the
 * colour table, pixel map and port that refer to them, and lists the finished world in shared
 * state. The other calls look a world up in that list before using it. Disposal moves the record
 * to a retired list, so its address stays taken until everything is reset.
 */
#include "gworlds.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "graphics_port.h"
#include "lifetimes.h"
#include "operation.h"

namespace qts {
namespace {

// A pixel map's row bytes share a 16-bit field with two flag bits.
constexpr int32_t kMaxRowBytes = 0x3FFE;
// The top bit of rowBytes tells a PixMap from a plain BitMap.
constexpr int16_t kPixMapFlag = static_cast<int16_t>(0x8000);
// 72 dots per inch as a 16.16 fixed-point number.
constexpr Fixed kScreenResolution = 72 << 16;

struct GWorldState {
    // Records are held by pointer so that they stay put as the list grows: ports and handles given
    // to callers point into them.
    std::vector<std::unique_ptr<GWorldRecord>> worlds;
    std::vector<std::unique_ptr<GWorldRecord>> retired;  // disposed of: their ports are not handed out again
    OSErr lastError = noErr;
};

GWorldState& State() {
    static GWorldState state;
    return state;
}

// Rows are rounded up to whole 32-bit words, the padding a DIB uses too. A row of 5 pixels at 24
// bits is 120 bits, so (120 + 31) / 32 = 4 words, or 16 bytes.
int32_t RowBytesFor(int32_t width, int depth) { return static_cast<int32_t>(((int64_t{width} * depth + 31) / 32) * 4); }

OSType PixelFormatOf(int depth) {
    switch (depth) {
        case 32: return k32BGRAPixelFormat;
        case 24: return k24BGRPixelFormat;
        case 16: return k16LE555PixelFormat;
        default: return static_cast<OSType>(depth);  // indexed formats are named by their depth
    }
}

// The world's colour table as QuickDraw lays one out, in the machine's order.
void BuildColorTable(GWorldRecord& world) {
    if (!world.palette) return;
    int count = world.palette->Count();
    // An 8-byte header, then 8 bytes per entry: 256 colours take 2056 bytes.
    world.colorTable.assign(8 + 8 * static_cast<size_t>(count), 0);
    auto* table = reinterpret_cast<ColorTable*>(world.colorTable.data());
    table->ctSeed = world.depth;
    // The size field holds the last index, not the count: 255 for 256 colours.
    table->ctSize = static_cast<int16_t>(count - 1);
    for (int i = 0; i < count; ++i) {
        const Rgb& c = world.palette->Color(i);
        // Multiplying by 0x101 repeats the byte, so 0xFF becomes the full 0xFFFF and 0x80 becomes
        // 0x8080.
        ColorSpec spec{static_cast<int16_t>(i),
                       RGBColor{static_cast<uint16_t>(c.r * 0x101), static_cast<uint16_t>(c.g * 0x101),
                                static_cast<uint16_t>(c.b * 0x101)}};
        std::memcpy(world.colorTable.data() + 8 + 8 * static_cast<size_t>(i), &spec, sizeof spec);
    }
    // Taken after the vector has its final size; resizing it later would leave this pointer
    // dangling.
    world.colorTableMaster = reinterpret_cast<Ptr>(world.colorTable.data());
}

void FillPort(GWorldRecord& world) {
    world.port.portPixMap = world.PixMapHandleOf();
    world.port.portVersion = static_cast<int16_t>(kColorPortVersionBits);
    world.port.portRect = world.bounds;
}

void FillPixMap(GWorldRecord& world) {
    PixMap& pm = world.pixMap;
    pm.baseAddr = reinterpret_cast<Ptr>(world.pixels);
    // Whoever reads the row length back from the pixel map must mask the flag off.
    pm.rowBytes = static_cast<int16_t>(world.rowBytes | kPixMapFlag);
    pm.bounds = world.bounds;
    pm.hRes = pm.vRes = kScreenResolution;
    pm.pixelType = world.depth >= 16 ? 16 : 0;  // RGBDirect or chunky indexed
    pm.pixelSize = world.depth;
    pm.cmpCount = world.depth >= 16 ? 3 : 1;
    // Bits per component: 8 for 24 and 32 bits, 5 for 16, and the whole index for indexed depths.
    pm.cmpSize = static_cast<int16_t>(world.depth == 32 || world.depth == 24 ? 8 : world.depth == 16 ? 5 : world.depth);
    pm.pixelFormat = PixelFormatOf(world.depth);
    // The handle is the address of a field in the record, so it lasts as long as the record does.
    pm.pmTable = world.palette ? reinterpret_cast<CTabHandle>(&world.colorTableMaster) : nullptr;
}

// New pixels are opaque black, as a new DIB section is black.
OSErr AllocatePixels(GWorldRecord& world) {
    // These depths live in a DIB section so that GDI can draw into them; the others use the
    // record's own buffer.
    if (world.depth == 24 || world.depth == 32) {
        if (!CreateDibSurface(world.width, world.height, world.depth, &world.surface)) return memFullErr;
        world.pixels = world.surface.bits;
        // A new section is all zeros, which leaves alpha at 0, so it is raised to opaque. Rows of
        // 32-bit pixels have no padding, so one running index covers them all.
        if (world.depth == 32)
            for (int32_t i = 0; i < world.width * world.height; ++i) world.pixels[4 * i + 3] = 0xFF;
        return noErr;
    }
    world.ownPixels.assign(static_cast<size_t>(world.rowBytes) * static_cast<size_t>(world.height), 0);
    world.pixels = world.ownPixels.data();
    if (world.palette) {  // black is the last entry of every table
        GWorldRecord& w = world;
        // Zero bytes are index 0, not black, in these tables, so each pixel is written. WritePixel
        // needs the bounds, row bytes, palette and pixel pointer already set.
        for (int32_t y = 0; y < w.height; ++y)
            for (int32_t x = 0; x < w.width; ++x) WritePixel(w, w.bounds.left + x, w.bounds.top + y, Rgb{0, 0, 0});
    }
    return noErr;
}

OSErr MakeWorld(int16_t depth, const Rect* bounds, GWorldPtr* out) {
    if (!out) return paramErr;
    *out = nullptr;
    if (!bounds) return paramErr;
    if (depth == 0) depth = 32;  // the main device's depth
    if (!IsWorldDepth(depth)) return cDepthErr;
    // Widened first, since the difference of two 16-bit edges can reach 65535.
    int32_t width = int32_t{bounds->right} - bounds->left, height = int32_t{bounds->bottom} - bounds->top;
    if (width <= 0 || height <= 0) return paramErr;
    // At 32 bits a width of 4095 gives 16380 bytes and passes; 4096 gives 16384 and is refused.
    if (RowBytesFor(width, depth) > kMaxRowBytes) return paramErr;
    auto world = std::make_unique<GWorldRecord>();
    world->depth = depth;
    world->bounds = *bounds;
    world->width = width;
    world->height = height;
    world->rowBytes = RowBytesFor(width, depth);
    world->palette = StandardPalette(depth);
    // The master pointer aims at the pixel map inside this same record, which must therefore not
    // be copied or moved.
    world->pixMapMaster = &world->pixMap;
    // On failure the unfinished record is freed here, and the caller's pointer is already null.
    if (OSErr err = AllocatePixels(*world)) return err;
    BuildColorTable(*world);
    FillPixMap(*world);
    FillPort(*world);
    *out = world->Port();
    // Listed last, so lookups meet finished worlds only. The move passes on ownership and leaves
    // the record's address unchanged.
    State().worlds.push_back(std::move(world));
    return noErr;
}

void DisposeWorld(GWorldRecord* world) {
    // Otherwise the current port would go on naming a world that is gone.
    if (CurrentPort() == world->Port()) MakeCurrent(ScreenPort(), MainDevice());
    DestroyDibSurface(&world->surface);
    auto& worlds = State().worlds;
    auto found = std::find_if(worlds.begin(), worlds.end(), [&](const auto& live) { return live.get() == world; });
    if (found == worlds.end()) return;
    world->ownPixels = {};
    world->pixels = nullptr;
    // The record is kept, not freed, so a new world cannot get the same port address and a stale
    // port cannot match it.
    State().retired.push_back(std::move(*found));
    worlds.erase(found);
}

// Repeating the top bits in the low ones spans the full range: 31 becomes 255 and 16 becomes 132.
uint8_t Expand5(int v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
// Rounds to the nearest of 32 levels, and undoes Expand5: 132 goes back to 16.
int Reduce5(int v) { return (v * 31 + 127) / 255; }

int IndexShift(const GWorldRecord& world, int32_t x) {
    // The leftmost pixel sits in a byte's high bits. At 4 bits, the pixel at offset 0 has shift 4
    // and the one at offset 3 starts at bit 12 % 8 = 4, giving shift 0.
    int bit = static_cast<int>((int64_t{x - world.bounds.left} * world.depth) % 8);
    return 8 - world.depth - bit;
}

}  // namespace

// Coordinates are in the world's own bounds, which need not start at 0, and must lie inside them.
// Below 8 bits this is the byte that holds the pixel: with left 10 and 4 bits, x = 13 is 12 bits
// in, so byte 1 of the row.
uint8_t* PixelAddress(const GWorldRecord& world, int32_t x, int32_t y, int bits) {
    return world.pixels + static_cast<size_t>(y - world.bounds.top) * static_cast<size_t>(world.rowBytes) +
           static_cast<size_t>((int64_t{x - world.bounds.left} * bits) / 8);
}

bool IsWorldDepth(int depth) {
    return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
}

GWorldRecord* FindGWorld(CGrafPtr port) {
    for (auto& world : State().worlds)
        if (world->Port() == port) return world.get();
    // A port that matches no live world, a retired one included, goes to Checked with its kind.
    return Checked<GWorldRecord>(nullptr, ObjectKind::kGWorld, port);
}

GWorldRecord* FindGWorldOfPixMap(PixMapHandle pm) {
    for (auto& world : State().worlds)
        if (world->PixMapHandleOf() == pm) return world.get();
    return Checked<GWorldRecord>(nullptr, ObjectKind::kPixMap, pm);
}

GWorldRecord* FindGWorldOfBitMap(const BitMap* bits) {
    // A port's portPixMap and portVersion can be passed as if they were a BitMap. FillPort's
    // version bits then appear in rowBytes, and baseAddr is really the pixel map handle.
    if (bits && (static_cast<uint16_t>(bits->rowBytes) & kColorPortVersionBits) == kColorPortVersionBits)
        return FindGWorldOfPixMap(reinterpret_cast<PixMapHandle>(bits->baseAddr));
    // Otherwise the pointer may be the address of a world's pixel map. A bitmap that belongs to no
    // world, or null, gives null without going through Checked.
    for (auto& world : State().worlds)
        if (reinterpret_cast<const BitMap*>(&world->pixMap) == bits) return world.get();
    return nullptr;
}

int32_t LiveGWorldCount() { return static_cast<int32_t>(State().worlds.size()); }

int32_t LockedPixMapCount() {
    return static_cast<int32_t>(
        std::count_if(State().worlds.begin(), State().worlds.end(), [](const auto& world) { return world->locked; }));
}

void DisposeAllGWorlds() {
    while (!State().worlds.empty()) DisposeWorld(State().worlds.back().get());
    // Frees the retired records, after which their addresses may be used again.
    State().retired.clear();
    State().lastError = noErr;
}

void SetQuickDrawError(OSErr err) { State().lastError = err; }

Rgb ReadPixel(const GWorldRecord& world, int32_t x, int32_t y) {
    const uint8_t* p = PixelAddress(world, x, y, world.depth);
    switch (world.depth) {
        case 32:
        // Bytes are stored blue, green, red; the alpha of 32-bit pixels is not returned.
        case 24: return Rgb{p[2], p[1], p[0]};
        case 16: {
            // A little-endian word with red in bits 10 to 14, green in 5 to 9 and blue in 0 to 4:
            // 0x7C00 reads as full red.
            int v = p[0] | (p[1] << 8);
            return Rgb{Expand5((v >> 10) & 31), Expand5((v >> 5) & 31), Expand5(v & 31)};
        }
        default: {
            int index = (*p >> IndexShift(world, x)) & ((1 << world.depth) - 1);
            return world.palette->Color(index);
        }
    }
}

void WritePixel(GWorldRecord& world, int32_t x, int32_t y, Rgb color) {
    uint8_t* p = PixelAddress(world, x, y, world.depth);
    switch (world.depth) {
        // Each write makes the pixel opaque, then stores the colour as for 24 bits.
        case 32: p[3] = 0xFF; [[fallthrough]];
        case 24:
            p[0] = color.b;
            p[1] = color.g;
            p[2] = color.r;
            return;
        case 16: {
            int v = (Reduce5(color.r) << 10) | (Reduce5(color.g) << 5) | Reduce5(color.b);
            p[0] = static_cast<uint8_t>(v);
            p[1] = static_cast<uint8_t>(v >> 8);
            return;
        }
        default: {
            int shift = IndexShift(world, x);
            // Limits the change to this pixel's bits, since its neighbours share the byte: at 4
            // bits and shift 4 the mask is 0xF0.
            int mask = ((1 << world.depth) - 1) << shift;
            *p = static_cast<uint8_t>((*p & ~mask) | ((world.palette->Nearest(color) << shift) & mask));
            return;
        }
    }
}

// Gives what ReadPixel would return after WritePixel stored the colour, without touching a pixel.
// At 16 bits a component of 200 reduces to 24 and expands to 198.
Rgb RepresentableColor(const GWorldRecord& world, Rgb color) {
    switch (world.depth) {
        case 32:
        case 24: return color;
        case 16: return Rgb{Expand5(Reduce5(color.r)), Expand5(Reduce5(color.g)), Expand5(Reduce5(color.b))};
        default: return world.palette->Color(world.palette->Nearest(color));
    }
}

}  // namespace qts

using qts::ErrorFamily;

QT_API(Fixed) FixRatio(int16_t numer, int16_t denom) {
    // Division by zero gives the largest value of the numerator's sign, with 0 counted as
    // positive.
    if (denom == 0) return numer >= 0 ? 0x7FFFFFFF : static_cast<Fixed>(0x80000000);
    // A 16.16 result, cut toward zero: 1 / 2 gives 0x8000.
    int64_t ratio = (int64_t{numer} << 16) / denom;
    // -32768 / -1 is 32768, one step past the range, and becomes 0x7FFFFFFF.
    return static_cast<Fixed>(std::clamp<int64_t>(ratio, INT32_MIN, INT32_MAX));
}

// The colour table and device arguments are not taken: each depth has its
// standard table, and worlds keep their own device.
QT_API(QDErr)
NewGWorld(GWorldPtr* offscreenGWorld, int16_t pixelDepth, const Rect* boundsRect, CTabHandle cTable, GDHandle aGDevice,
          GWorldFlags flags) {
    (void)cTable;
    (void)aGDevice;
    (void)flags;
    return qts::Operation(ErrorFamily::kNone, QDErr{memFullErr}, [&] {
        OSErr err = qts::MakeWorld(pixelDepth, boundsRect, offscreenGWorld);
        // Success is recorded too, so QDError then reports noErr rather than an older failure.
        qts::SetQuickDrawError(err);
        return err;
    });
}

QT_API(void) DisposeGWorld(GWorldPtr offscreenGWorld) {
    qts::Accessor([&] {
        if (qts::GWorldRecord* world = qts::FindGWorld(offscreenGWorld)) qts::DisposeWorld(world);
    });
}

QT_API(PixMapHandle) GetGWorldPixMap(GWorldPtr offscreenGWorld) {
    return qts::Accessor(PixMapHandle{nullptr}, [&]() -> PixMapHandle {
        qts::GWorldRecord* world = qts::FindGWorld(offscreenGWorld);
        return world ? world->PixMapHandleOf() : nullptr;
    });
}

QT_API(GDHandle) GetGWorldDevice(GWorldPtr offscreenGWorld) {
    // Live worlds all report the main device, as none has one of its own.
    return qts::FindGWorld(offscreenGWorld) ? qts::MainDevice() : nullptr;
}

// QuickDraw reads the pixel map through its handle: unlike a disposal, a
// lock or unlock of no pixel map at all is a caller's fault.
static qts::GWorldRecord* PixMapToLock(PixMapHandle pm) {
    if (pm == nullptr) qts::CountMisuse(qts::ObjectKind::kPixMap, nullptr);
    return qts::FindGWorldOfPixMap(pm);
}

QT_API(Boolean) LockPixels(PixMapHandle pm) {
    qts::GWorldRecord* world = PixMapToLock(pm);
    if (!world) return 0;
    // A flag, not a count: one unlock ends any number of locks. The pixels do not move either way.
    world->locked = true;
    return 1;
}

QT_API(void) UnlockPixels(PixMapHandle pm) {
    if (qts::GWorldRecord* world = PixMapToLock(pm)) world->locked = false;
}

QT_API(Ptr) GetPixBaseAddr(PixMapHandle pm) {
    qts::GWorldRecord* world = qts::FindGWorldOfPixMap(pm);
    // Works whether or not the pixels are locked.
    return world ? reinterpret_cast<Ptr>(world->pixels) : nullptr;
}

// The Windows device context (an HDC) over a world's own pixels; null for a
// port that has none: indexed and 16-bit worlds, which GDI cannot draw into
// in this layout, and the screen's ports, which no window backs here.
QT_API(void*) GetPortHDC(CGrafPtr port) {
    // Tested first, because these two ports are not in the list of worlds and the lookup would
    // treat them as unknown.
    if (port == qts::ScreenPort() || port == qts::MovieDrawingPort()) return nullptr;
    qts::GWorldRecord* world = qts::FindGWorld(port);
    return world ? world->surface.dc : nullptr;
}

QT_API(OSErr) QDError(void) { return qts::State().lastError; }
