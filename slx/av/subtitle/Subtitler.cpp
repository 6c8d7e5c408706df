/*
 * Decoding and drawing are separate stages joined by the region pixmaps and two palettes.
 * acceptDisplay vets a display set without touching the pixmaps; initDecode or updateDecode then
 * puts pixels into the pixmaps and colours into m_palette; render copies the changed parts to the
 * OSD and remembers the page. m_loaded holds the colours last used for drawing, so a difference
 * from m_palette forces a full redraw. m_displayed holds the remembered page, which the next shown
 * render compares with the new one to erase regions that moved or went.
 */
#include "slx/av/subtitle/Subtitler.h"

#include "hal/AnyMutableImage.h"
#include "hal/Factory.h"
#include "hal/ScreenSize.h"
#include "hal/zaze/ColourData.h"
#include "slx/av/OSDProxy.h"
#include "slx/av/subtitle/DisplaySet.h"
#include "slx/av/subtitle/HalPixmapImage.h"
#include "slx/av/subtitle/PixelBytes.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <cstring>
#include <vector>

static QuoltTracer s_tracer("subtitle/subtitler", false);

using namespace dvbsubtitles;

namespace dvbsubtitles {
bool bEraseForNewPage = false;
}

namespace {
const int kStandardWidth = 720;
const int kStandardHeight = 576;
const int kMaxAddress = 4999;

// A depth value outside 1 to 3 keeps the region's earlier depth, which is four bits until a set
// has given one.
BitsPerColour depthClass(unsigned regionDepth, BitsPerColour previous) {
    switch (regionDepth) {
        case 1: return TWO_BITS;
        case 2: return FOUR_BITS;
        case 3: return EIGHT_BITS;
        default: return previous;
    }
}

zaze::Colour toColour(const CLUTEntry& e) { return zaze::Colour(e.alpha, e.red, e.green, e.blue); }

void unite(URect& into, const URect& r) {
    // An empty rectangle must not take part: its coordinates would still pull the minimum and
    // maximum edges outwards.
    if (r.IsEmpty()) return;
    if (into.IsEmpty()) {
        into = r;
        return;
    }
    into.left = std::min(into.left, r.left);
    into.top = std::min(into.top, r.top);
    into.right = std::max(into.right, r.right);
    into.bottom = std::max(into.bottom, r.bottom);
}
}  // namespace

// m_totalRedraw starts true so that the first refreshScreen loads the palette and draws whole
// regions whatever the palette comparison says.
Subtitler::Subtitler(bool honourDisplayDefinition)
    : m_honourDDS(honourDisplayDefinition), m_slot8(-1), m_displaySize(kStandardWidth, kStandardHeight),
      m_displayWindow(UPoint(0, 0), USize(kStandardWidth, kStandardHeight)), m_totalRedraw(true), m_proxy(nullptr),
      m_model(zaze::ColourModel::ARGB8888), m_ddsWidth(0), m_ddsHeight(0) {
    std::memset(m_pageCopy, 0, sizeof m_pageCopy);
    std::memset(m_regionClut, 0, sizeof m_regionClut);
    for (auto& d : m_regionDepth) d = FOUR_BITS;
    // Marks the slots and pixmap bindings as free with -1; zero would read as CLUT or region 0.
    reset(false);
}

Subtitler::~Subtitler() = default;

unsigned Subtitler::osdWidth() const { return m_proxy ? m_proxy->width() : 0; }
unsigned Subtitler::osdHeight() const { return m_proxy ? m_proxy->height() : 0; }

bool Subtitler::setOSDProxy(OSDProxy* proxy) {
    if (proxy == nullptr) {
        m_proxy = nullptr;
        m_totalRedraw = true;
        return true;
    }
    // The model is taken before the factory is made because the factory is created for it.
    m_model = proxy->colourModel();
    m_factory.reset(hal::createFactory(hal::ScreenSize(int(proxy->width()), int(proxy->height())), m_model, nullptr));
    if (!m_factory) {
        m_proxy = nullptr;
        return false;
    }
    m_proxy = proxy;
    return true;
}

void Subtitler::clearScreen() {
    if (m_proxy == nullptr) return;
    // refreshScreen calls this before it drops m_totalRedraw, so a requested redraw takes this
    // branch, and the clear below serves a change of palette alone.
    if (m_totalRedraw) {
        m_displaySize = USize(kStandardWidth, kStandardHeight);
        m_displayWindow = URect(UPoint(0, 0), m_displaySize);
        return;
    }
    // A one-pixel image converts the transparent palette entry into the OSD's own pixel format.
    // Its bytes are copied into a zeroed word, so bytes beyond the pixel size stay zero.
    HalPixmapImage image;
    if (!image.create(USize(1, 1), m_loaded, uint8_t(TRANSPARENT_INDEX), m_model)) return;
    uint32_t value = 0;
    std::memcpy(&value, image.data(), m_model.pixelSize());
    m_proxy->clear(zaze::ColourData(value), nullptr);
}

void Subtitler::totalRedrawNextPage() {
    m_totalRedraw = true;
    if (!m_displayed.present()) return;
    for (unsigned i = 0; i < m_displayed.regions(); ++i)
        if (Pixmap* p = getPixmap(m_displayed.region(i).regionId())) p->setModifiedRectangleToWholePixmap();
}

// Frees the CLUT slots and unbinds the pixmaps from their regions. The palettes and each region's
// last CLUT id and depth survive, and without full the displayed page does too.
void Subtitler::reset(bool full) {
    if (full) {
        m_displayed.clear();
        bEraseForNewPage = true;
    }
    for (int& s : m_slots2) s = -1;
    for (int& s : m_slots4) s = -1;
    m_slot8 = -1;
    for (unsigned i = 0; i < REGIONS; ++i) {
        m_pixmaps[i].clear();
        m_pixmapRegion[i] = -1;
    }
}

// 4-bit slot 2 starts at 32 and 4-bit slots together cover 0 to 63; 2-bit slot 14 covers 252 to
// 255. Neither class reaches the transparent index 187.
int Subtitler::slotToBase(BitsPerColour depth, unsigned slot) {
    switch (depth) {
        case EIGHT_BITS: return 0;
        case FOUR_BITS: return int(16 * slot);
        default: return int(196 + 4 * slot);
    }
}

// Each depth class is searched by itself, so one CLUT can hold a slot in several classes at once.
int Subtitler::slotForCLUT(unsigned clutId, BitsPerColour depth) const {
    switch (depth) {
        case EIGHT_BITS: return m_slot8 == int(clutId) ? 0 : -1;
        case FOUR_BITS:
            for (int s = 0; s < SLOTS_4BIT; ++s)
                if (m_slots4[s] == int(clutId)) return s;
            return -1;
        default:
            for (int s = 0; s < SLOTS_2BIT; ++s)
                if (m_slots2[s] == int(clutId)) return s;
            return -1;
    }
}

// Repeated calls give the same slot, which lets updateDecode ask once for the page's regions and
// again for each region it decodes. Slots are given back only by reset, so a second 8-bit CLUT
// gets -1 until then.
int Subtitler::assignSlotToCLUT(unsigned clutId, BitsPerColour depth) {
    int known = slotForCLUT(clutId, depth);
    if (known >= 0) return known;
    switch (depth) {
        case EIGHT_BITS:
            if (m_slot8 >= 0) return -1;
            m_slot8 = int(clutId);
            return 0;
        case FOUR_BITS:
            for (int s = 0; s < SLOTS_4BIT; ++s)
                if (m_slots4[s] < 0) {
                    m_slots4[s] = int(clutId);
                    return s;
                }
            return -1;
        default:
            // A slot whose four entries would not all fit in the palette is no slot.
            for (int s = 0; s < SLOTS_2BIT && slotToBase(TWO_BITS, unsigned(s)) + 3 <= 255; ++s)
                if (m_slots2[s] < 0) {
                    m_slots2[s] = int(clutId);
                    return s;
                }
            return -1;
    }
}

int Subtitler::findRegRef(const PCS& page, unsigned regionId) {
    for (unsigned i = 0; i < page.regions(); ++i)
        if (page.region(i).regionId() == regionId) return int(i);
    return -1;
}

Pixmap* Subtitler::getPixmap(unsigned regionId) {
    for (unsigned i = 0; i < REGIONS; ++i)
        if (m_pixmapRegion[i] == int(regionId)) return &m_pixmaps[i];
    return nullptr;
}

// Region 3 takes pixmap 3 when that is free, and region 12 takes the first free one. If region 12
// holds pixmap 0, region 0 goes elsewhere. Null means that all eight are bound to other regions.
Pixmap* Subtitler::getNewPixmap(unsigned regionId) {
    if (regionId < REGIONS && (m_pixmapRegion[regionId] < 0 || m_pixmapRegion[regionId] == int(regionId))) {
        m_pixmapRegion[regionId] = int(regionId);
        return &m_pixmaps[regionId];
    }
    // This lookup must come before the search for a free pixmap, or a region bound away from its
    // own index would get a second one.
    if (Pixmap* held = getPixmap(regionId)) return held;
    for (unsigned i = 0; i < REGIONS; ++i)
        if (m_pixmapRegion[i] < 0) {
            m_pixmapRegion[i] = int(regionId);
            return &m_pixmaps[i];
        }
    return nullptr;
}

bool Subtitler::acceptDisplay(const DisplaySet& ds) {
    // A set without a display definition is measured against the last accepted one. The work is
    // done on a local copy, so a rejected set leaves m_definedArea as it was.
    USize area = m_definedArea;
    const DDS& dds = ds.dds();
    if (dds.present()) {
        // The fields hold the size minus one: 719 means 720 pixels. A field of -1 gives 0 and is
        // turned down.
        int width = dds.displayWidth() + 1, height = dds.displayHeight() + 1;
        if (width <= 0 || height <= 0) {
            trace_output(&s_tracer, 2, 1, 0, trace_string("display definition cut short: display set dropped\n"));
            return false;
        }
        // Enlarged at most MAX_SCALE times each way: into 720 x 576 space, and onto the OSD.
        int widest = std::max(kStandardWidth, int(osdWidth())), highest = std::max(kStandardHeight, int(osdHeight()));
        // With a 1920 x 1080 OSD the display must be at least 480 x 270; with a 720 x 576 OSD, or
        // none, at least 180 x 144.
        if (int64_t(width) * MAX_SCALE < widest || int64_t(height) * MAX_SCALE < highest) {
            trace_output(&s_tracer, 2, 1, 0,
                         trace_string("display definition of %d x %d would scale beyond the OSD: display set dropped\n", width, height));
            return false;
        }
        area = USize(width, height);
        if (dds.windowFlag()) {
            int left = dds.displayWindowHorizantalPositionMinumum(), right = dds.displayWindowHorizantalPositionMaximum();
            int top = dds.displayWindowVerticalPositionMinumum(), bottom = dds.displayWindowVerticalPositionMaximum();
            // The window's maximum positions are inclusive, so a right edge equal to the width
            // already lies outside.
            if (left < 0 || top < 0 || right < left || bottom < top || right >= width || bottom >= height) {
                trace_output(&s_tracer, 2, 1, 0, trace_string("display window outside its display: display set dropped\n"));
                return false;
            }
            // The window is checked even when display definitions are not honoured, but then
            // regions are measured against the whole display.
            if (m_honourDDS) area = USize(right - left + 1, bottom - top + 1);
        }
    }
    // Until a definition has been accepted the area is 0 x 0 and region sizes are not limited
    // here.
    if (area.width > 0 && area.height > 0) {
        auto fits = [&](unsigned width, unsigned height) { return width <= unsigned(area.width) && height <= unsigned(area.height); };
        for (unsigned i = 0; i < ds.regionCount(); ++i) {
            const RCS& rcs = ds.region(i);
            // Duplicates are passed over because the pixmaps are not sized from them either.
            if (rcs.duplicate() || fits(rcs.width(), rcs.height())) continue;
            trace_output(&s_tracer, 2, 1, 0,
                         trace_string("region of %u x %u larger than its display of %d x %d: display set dropped\n", rcs.width(),
                                      rcs.height(), area.width, area.height));
            return false;
        }
        if (ds.hasPendingPage()) {
            const PCS& page = ds.pendingPage();
            for (unsigned i = 0; i < page.regions(); ++i) {
                // A page may place a region that an earlier set defined under a larger display, so
                // the pixmap kept for it is measured too.
                const Pixmap* held = getPixmap(page.region(i).regionId());
                if (held != nullptr && !fits(held->width(), held->height())) {
                    trace_output(&s_tracer, 2, 1, 0, trace_string("page region larger than its display: display set dropped\n"));
                    return false;
                }
            }
        }
    }
    m_definedArea = area;
    return true;
}

bool Subtitler::initDecode(const DisplaySet& ds) {
    reset(false);
    // The reset has just emptied the pixmaps, so the page's regions have to come with this set;
    // fewer region definitions than placements ends the decode.
    if (ds.hasPendingPage() && ds.regionCount() < ds.pendingPage().regions()) return false;
    m_cluts.reset();
    for (unsigned i = 0; i < ds.clutCount(); ++i) m_cluts.add(ds.clut(i).id());
    for (unsigned i = 0; i < ds.regionCount(); ++i) {
        const RCS& rcs = ds.region(i);
        if (rcs.duplicate()) continue;
        Pixmap* pixmap = getNewPixmap(rcs.id());
        if (pixmap == nullptr || !pixmap->init(rcs.width(), rcs.height())) return false;
        // The CLUT a region names is registered even when the set carries no definition for it.
        m_cluts.add(rcs.clutId());
    }
    return updateDecode(ds);
}

// The order matters: CLUT contents and region attributes come first, then slots, then the palette
// built from those slots, and last the pixels, which need each region's depth and palette offset.
// A false return leaves the steps already done in place.
bool Subtitler::updateDecode(const DisplaySet& ds) {
    for (unsigned i = 0; i < ds.clutCount(); ++i) m_cluts.update(ds.clut(i));
    for (unsigned i = 0; i < ds.regionCount(); ++i) {
        const RCS& rcs = ds.region(i);
        if (rcs.duplicate()) continue;
        // CLUT id and depth are kept per region id, so a page region that this set does not define
        // again still asks for the right slot below.
        m_regionClut[rcs.id()] = uint8_t(rcs.clutId());
        m_regionDepth[rcs.id()] = depthClass(rcs.depth(), m_regionDepth[rcs.id()]);
    }
    // Regions on the page get their slots before the other regions of the set, which take what is
    // left in the loop at the end. Running out is not reported here.
    if (ds.hasPendingPage()) {
        const PCS& page = ds.pendingPage();
        for (unsigned i = 0; i < page.regions(); ++i) {
            unsigned id = page.region(i).regionId();
            assignSlotToCLUT(m_regionClut[id], m_regionDepth[id]);
        }
    }
    // The palette: 2-bit CLUTs, then 4-bit CLUTs, then the 8-bit CLUT over all but index 187.
    for (int s = 0; s < SLOTS_2BIT; ++s) {
        const CLUT* clut = m_slots2[s] >= 0 ? m_cluts.get(unsigned(m_slots2[s])) : nullptr;
        if (clut == nullptr) continue;
        // The bound keeps slot 15, whose base would be 256, from writing past the palette.
        for (int i = 0; i < 4 && slotToBase(TWO_BITS, unsigned(s)) + i < 256; ++i)
            m_palette[slotToBase(TWO_BITS, unsigned(s)) + i] = toColour(clut->two[i]);
    }
    for (int s = 0; s < SLOTS_4BIT; ++s) {
        const CLUT* clut = m_slots4[s] >= 0 ? m_cluts.get(unsigned(m_slots4[s])) : nullptr;
        if (clut == nullptr) continue;
        for (int i = 0; i < 16; ++i) m_palette[slotToBase(FOUR_BITS, unsigned(s)) + i] = toColour(clut->four[i]);
    }
    // This comes last because it overwrites the entries written for the smaller CLUTs. Skipping
    // the transparent index keeps erasing independent of the broadcast colours.
    if (const CLUT* clut = m_slot8 >= 0 ? m_cluts.get(unsigned(m_slot8)) : nullptr)
        for (int i = 0; i < 256; ++i)
            if (i != TRANSPARENT_INDEX) m_palette[i] = toColour(clut->eight[i]);

    for (unsigned i = 0; i < ds.regionCount(); ++i) {
        const RCS& rcs = ds.region(i);
        Pixmap* pixmap = getPixmap(rcs.id());
        // Zero width marks a pixmap that was never given a size; such a region cannot be decoded.
        if (pixmap == nullptr || pixmap->width() == 0) return false;
        BitsPerColour depth = m_regionDepth[rcs.id()];
        pixmap->depth(depth);
        // The changed area starts afresh before the fill and the objects, as refreshScreen later
        // copies just that area.
        pixmap->resetModifiedRectangle();
        int slot = assignSlotToCLUT(m_regionClut[rcs.id()], depth);
        if (slot < 0) return false;
        // Pixmap values index the shared palette directly when drawn, so a 4-bit region in slot 2
        // works from offset 32.
        pixmap->setPaletteOffset(unsigned(slotToBase(depth, unsigned(slot))));
        if (rcs.fill()) {
            // A region carries a fill code for each depth; the one matching its current depth
            // applies.
            unsigned code = depth == TWO_BITS ? rcs.pixelCode2() : depth == FOUR_BITS ? rcs.pixelCode4() : rcs.pixelCode8();
            pixmap->fill(code);
        }
        for (unsigned n = 0; n < rcs.objects(); ++n) {
            ObjRef ref(rcs.getObjRef(n));
            const ODS* ods = ds.objects().getODS(ref.id());
            // A reference to an object that the set does not carry is passed over, and the
            // region's other objects are still placed.
            if (ods != nullptr) pixmap->placeObject(ref.x(), ref.y(), ods);
        }
    }
    return true;
}

void Subtitler::render(const DisplaySet& ds, bool shown) {
    // Drawing has to come before the page is remembered, because refreshScreen still needs the
    // previous page in m_displayed to find what to erase.
    if (shown) refreshScreen(ds);
    if (ds.hasPendingPage()) {
        const PCS& page = ds.pendingPage();
        unsigned n = std::min<unsigned>(page.size(), PAGE_COPY);
        // The length is held to the copy buffer, the segment's size and its stated length,
        // whichever is smallest. m_displayed is then set up from the copy, not from the display
        // set's own body.
        n = std::min(n, page.length());
        std::memcpy(m_pageCopy, page.body(), n);
        m_displayed.init(m_pageCopy, n, page.receiveTime());
    } else {
        m_displayed.clear();
    }
}

void Subtitler::setDisplayArea(const DisplaySet& ds) {
    const DDS& dds = ds.dds();
    // Without a definition, or when definitions are not honoured, the display size and window stay
    // as they are.
    if (!dds.present() || !m_honourDDS) return;
    m_displaySize = USize(dds.displayWidth() + 1, dds.displayHeight() + 1);
    if (dds.windowFlag()) {
        // The inclusive maximum positions become exclusive edges: 0 to 719 gives left 0 and right
        // 720.
        m_displayWindow = URect(UPoint(dds.displayWindowHorizantalPositionMinumum(), dds.displayWindowVerticalPositionMinumum()),
                                UPoint(dds.displayWindowHorizantalPositionMaximum() + 1,
                                       dds.displayWindowVerticalPositionMaximum() + 1));
    } else {
        m_displayWindow = URect(UPoint(0, 0), m_displaySize);
    }
}

void Subtitler::transformSubtitleToOSD(const URect& area, URect& osdArea, bool& identity) const {
    int ow = int(osdWidth()), oh = int(osdHeight());
    int dw = m_displaySize.width, dh = m_displaySize.height;
    // Identity speaks of the scale alone; the window offset is still added to the position.
    identity = ow == dw && oh == dh;
    URect moved = area;
    moved.Offset(m_displayWindow.TopLeft());
    if (identity || dw <= 0 || dh <= 0) {
        osdArea = moved;
        return;
    }
    // From a 1280 wide display to a 1920 wide OSD, 100 to 300 becomes 150 to 450. Edges are scaled
    // rather than widths, so areas that touch still touch after rounding. The 64-bit product keeps
    // large coordinates from overflowing.
    osdArea.left = int(int64_t(moved.left) * ow / dw);
    osdArea.right = int(int64_t(moved.right) * ow / dw);
    osdArea.top = int(int64_t(moved.top) * oh / dh);
    osdArea.bottom = int(int64_t(moved.bottom) * oh / dh);
}

// Without a proxy the OSD counts as 0 x 0, so nothing of the area is left.
void Subtitler::clipSubtitleToOSD(const URect& osdArea, URect& clippedArea, bool& clipped) const {
    clippedArea = osdArea;
    clippedArea.left = std::max(clippedArea.left, 0);
    clippedArea.top = std::max(clippedArea.top, 0);
    clippedArea.right = std::min(clippedArea.right, int(osdWidth()));
    clippedArea.bottom = std::min(clippedArea.bottom, int(osdHeight()));
    clipped = !(clippedArea == osdArea);
}

void Subtitler::blitImage(const HalPixmapImage& image, int x, int y) {
    if (m_proxy == nullptr || !image.isValid()) return;
    m_proxy->blit(x, y, image.width(), image.height(), image.width(), image.height(), image.data(), 0, 0);
}

// Erases the area's part that lies on the OSD: a region reaching past the OSD's edge leaves
// nothing of itself behind when it moves or goes.
void Subtitler::eraseArea(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0 || m_proxy == nullptr || !validDisplayArea()) return;
    URect osdArea, clippedArea;
    bool identity = false, clipped = false;
    // The arguments are display coordinates. Clipping follows the scaling, so the transparent
    // image below is made in OSD pixels and needs no scaling of its own.
    transformSubtitleToOSD(URect(UPoint(x, y), USize(width, height)), osdArea, identity);
    clipSubtitleToOSD(osdArea, clippedArea, clipped);
    if (clippedArea.IsEmpty()) return;
    HalPixmapImage image;
    if (!image.create(clippedArea.Size(), m_loaded, uint8_t(TRANSPARENT_INDEX), m_model)) return;
    blitImage(image, clippedArea.left, clippedArea.top);
}

void Subtitler::eraseArea() {
    // m_eraseArea is the union of what the last refreshScreen drew, kept in display coordinates,
    // and is mapped with the display area in force now.
    if (m_eraseArea.IsEmpty()) return;
    eraseArea(m_eraseArea.left, m_eraseArea.top, m_eraseArea.Width(), m_eraseArea.Height());
}

void Subtitler::eraseRegion(unsigned regionId, const UPoint& origin) {
    Pixmap* pixmap = getPixmap(regionId);
    if (pixmap == nullptr || pixmap->width() == 0 || origin.x > kMaxAddress || origin.y > kMaxAddress) return;
    eraseArea(origin.x, origin.y, int(pixmap->width()), int(pixmap->height()));
    // Marking the pixmap whole makes a moved region appear complete at its new place instead of
    // just its changed part.
    pixmap->setModifiedRectangleToWholePixmap();
}

void Subtitler::eraseOldAndMovedRegions(const DisplaySet& ds) {
    for (unsigned i = 0; i < m_displayed.regions(); ++i) {
        RegRef old = m_displayed.region(i);
        int now = ds.hasPendingPage() ? findRegRef(ds.pendingPage(), old.regionId()) : -1;
        if (now >= 0) {
            UPoint there = ds.pendingPage().region(unsigned(now)).Origin();
            // A region that stays at its origin is not erased: its unchanged pixels remain and the
            // changed part is drawn over them.
            if (there.x == old.Origin().x && there.y == old.Origin().y) continue;
        }
        eraseRegion(old.regionId(), old.Origin());
    }
}

void Subtitler::refreshScreen(const DisplaySet& ds) {
    m_eraseArea.Empty();
    m_view.Empty();
    // Pixels already on the OSD were made from m_loaded, so a single differing colour means
    // drawing the page's regions whole.
    bool full = m_totalRedraw || std::memcmp(m_palette, m_loaded, sizeof m_palette) != 0;
    if (full) {
        // m_loaded has to be updated before clearScreen, which takes the transparent colour from
        // it.
        std::memcpy(m_loaded, m_palette, sizeof m_loaded);
        if (m_proxy != nullptr) {
            if (m_model == zaze::ColourModel::CLUT8) m_proxy->setPalette(m_loaded);
            clearScreen();
        }
        m_totalRedraw = false;
    }
    // Erasing comes before setDisplayArea so that regions of the outgoing page are not mapped with
    // the incoming set's definition.
    if (m_displayed.present() && validDisplayArea()) eraseOldAndMovedRegions(ds);
    setDisplayArea(ds);
    if (!ds.hasPendingPage() || !validDisplayArea()) return;
    const PCS& page = ds.pendingPage();
    for (unsigned i = 0; i < page.regions(); ++i) {
        RegRef ref = page.region(i);
        Pixmap* pixmap = getPixmap(ref.regionId());
        if (pixmap == nullptr || pixmap->width() == 0) continue;
        if (full) pixmap->setModifiedRectangleToWholePixmap();
        // A region without changes is left as it stands on the OSD.
        if (!pixmap->modified()) continue;
        unsigned x0, y0, x1, y1;
        pixmap->getModifiedRectangle(x0, y0, x1, y1);
        URect local{UPoint{int(x0), int(y0)}, UPoint{int(x1), int(y1)}};
        URect area = local;
        area.Offset(ref.Origin());
        if (m_proxy == nullptr) continue;
        URect clippedArea;
        copyRegionArea(ds.dds(), *pixmap, local, area, clippedArea);
        // The two unions differ in space: m_eraseArea collects display coordinates, m_view the
        // clipped OSD coordinates.
        unite(m_eraseArea, area);
        unite(m_view, clippedArea);
    }
}

// The part local of the pixmap, at area in display coordinates, onto the OSD; clippedArea is where
// it lands.
void Subtitler::copyRegionArea(const DDS& dds, const Pixmap& pixmap, const URect& local, const URect& area, URect& clippedArea) {
    URect osdArea;
    bool identity = false, clipped = false;
    transformSubtitleToOSD(area, osdArea, identity);
    clipSubtitleToOSD(osdArea, clippedArea, clipped);
    // directCopy does not clip, so areas crossing the OSD's edge go to scaledCopy. So do scaled
    // areas on a palette OSD, because scaledCopy picks existing indices and computes no new pixel
    // values.
    if (clipped || (m_model == zaze::ColourModel::CLUT8 && !identity)) {
        scaledCopy(dds, pixmap, local, area);
    } else {
        directCopy(pixmap, local, osdArea, identity);
    }
}

// The page on screen again, whole, in the colours last loaded: the plane came back cleared.
void Subtitler::redrawDisplayedPage() {
    // m_view and m_eraseArea are left alone, as they belong to the last refreshScreen.
    if (m_proxy == nullptr || !m_displayed.present() || !validDisplayArea()) return;
    // m_loaded is used rather than m_palette, which may already hold the colours of a set that was
    // decoded but not shown.
    if (m_model == zaze::ColourModel::CLUT8) m_proxy->setPalette(m_loaded);
    const DDS remembered{};  // the display definition's size as last seen
    for (unsigned i = 0; i < m_displayed.regions(); ++i) {
        RegRef ref = m_displayed.region(i);
        const Pixmap* pixmap = getPixmap(ref.regionId());
        if (pixmap == nullptr || pixmap->width() == 0 || pixmap->height() == 0) continue;
        // The whole pixmap is taken, whatever its changed area says, since earlier drawing is gone
        // from the plane.
        URect local{UPoint{0, 0}, USize{int(pixmap->width()), int(pixmap->height())}};
        URect area = local;
        area.Offset(ref.Origin());
        URect clippedArea;
        copyRegionArea(remembered, *pixmap, local, area, clippedArea);
    }
}

void Subtitler::directCopy(const Pixmap& pixmap, const URect& local, const URect& osdArea, bool identity) {
    if (osdArea.IsEmpty()) return;
    HalPixmapImage image;
    // Skips to the part's first pixel: in a pixmap 200 wide, top 3 and left 10 give offset 610.
    // The pixmap's width is passed as the row length because the part may be narrower.
    const uint8_t* first = pixmap.data() + size_t(local.top) * pixmap.width() + local.left;
    if (!image.create(local.Size(), int(pixmap.width()), first, m_loaded, m_model)) return;
    if (identity) {
        blitImage(image, osdArea.left, osdArea.top);
        return;
    }
    std::unique_ptr<hal::AnyMutableImage> scaled(
        m_factory ? m_factory->createScaledImage(image, osdArea.Width(), osdArea.Height()) : nullptr);
    if (!scaled || !scaled->isValid() || m_proxy == nullptr) return;
    // rowlen is in bytes while blit takes pixels: 2560 bytes at 4 bytes each are 640.
    int rowPixels = scaled->rowlen() / int(m_model.pixelSize());
    m_proxy->blit(osdArea.left, osdArea.top, scaled->width(), scaled->height(), rowPixels, scaled->height(),
                  scaled->getPixels(0, 0), 0, 0);
}

// A nearest-neighbour copy into 720 x 576 space, by the display size the display definition
// signals (the field values). A definition without its size signals none: nothing is drawn.
void Subtitler::scaledCopy(const DDS& dds, const Pixmap& pixmap, const URect& local, const URect& area) {
    // The size is remembered for calls whose definition is absent, such as those from
    // redrawDisplayedPage. Negative fields become 0 and stop the copy below.
    if (dds.present()) {
        m_ddsWidth = std::max(dds.displayWidth(), 0);
        m_ddsHeight = std::max(dds.displayHeight(), 0);
    }
    int W = m_ddsWidth, H = m_ddsHeight;
    if (W <= 0 || H <= 0) return;
    // With a width field of 1279, an area 640 wide becomes 360 pixels.
    int64_t outWidth = int64_t(area.Width()) * kStandardWidth / W;
    int64_t outHeight = int64_t(area.Height()) * kStandardHeight / H;
    // Regions fit their display, whose scale is bounded: an output larger than that is none.
    if (outWidth <= 0 || outHeight <= 0 || outWidth > MAX_SCALE * kStandardWidth || outHeight > MAX_SCALE * kStandardHeight) return;
    PixelBytes indices;
    if (!indices.allocate(size_t(outWidth) * size_t(outHeight), uint8_t(TRANSPARENT_INDEX))) return;
    for (int j = 0; j < outHeight; ++j) {
        // Each output row goes back to its source row: with a height field of 719, row 100 reads
        // source row 124 below the part's top. The minimum keeps the result inside the pixmap.
        unsigned sy = std::min<unsigned>(unsigned(local.top + int(int64_t(j) * H / kStandardHeight)), pixmap.height() - 1);
        for (int i = 0; i < outWidth; ++i) {
            unsigned sx = std::min<unsigned>(unsigned(local.left + int(int64_t(i) * W / kStandardWidth)), pixmap.width() - 1);
            indices[size_t(j) * outWidth + i] = pixmap.at(sx, sy);
        }
    }
    HalPixmapImage image;
    if (!image.create(USize(int(outWidth), int(outHeight)), int(outWidth), indices.data(), m_loaded, m_model)) return;
    // The position uses the same ratio as the size: left 100 with a width field of 1279 lands at
    // 56.
    blitImage(image, int(int64_t(area.left) * kStandardWidth / W), int(int64_t(area.top) * kStandardHeight / H));
}
