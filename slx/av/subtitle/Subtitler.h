// Subtitler: turns complete display sets into pixels on the subtitle OSD. It keeps one pixmap
// per region (at most 8) for an epoch, the CLUTs and one 256-entry palette built from them (the
// 8-bit CLUT over the whole palette, 4-bit CLUTs at 16 x slot, 2-bit CLUTs at 196 + 4 x slot;
// index 187 always transparent), and copies the changed areas of the page's regions to the OSD
// through an OSD proxy, scaled from the display definition's resolution to the OSD's. Owned and
// used by the renderer thread only.
#ifndef SLX_AV_SUBTITLE_SUBTITLER_H
#define SLX_AV_SUBTITLE_SUBTITLER_H

#include "hal/zaze/Colour.h"
#include "hal/zaze/ColourModel.h"
#include "slx/av/subtitle/CLUTList.h"
#include "slx/av/subtitle/Pixmap.h"
#include "slx/av/subtitle/SubtitleSegments.h"
#include "utilities/URect.h"
#include "utilities/USize.h"

#include <cstdint>
#include <memory>

class DisplaySet;
class OSDProxy;
namespace hal {
class Factory;
}

namespace dvbsubtitles {
// Set by a full reset: the renderer erases what is on screen before it next draws.
extern bool bEraseForNewPage;
}  // namespace dvbsubtitles

class Subtitler {
public:
    // MAX_SCALE: the most a display is enlarged each way, onto the OSD or into 720 x 576 space.
    enum { REGIONS = 8, SLOTS_2BIT = 16, SLOTS_4BIT = 4, PAGE_COPY = 50, MAX_SCALE = 4 };
    explicit Subtitler(bool honourDisplayDefinition = true);
    ~Subtitler();

    // Draws through the proxy from now on (null: through none, and the next page is drawn
    // whole); false when no graphics factory can be made for its OSD, which drops it.
    bool setOSDProxy(OSDProxy* proxy);
    // Clears the whole OSD to the transparent index; right after a show only the display size
    // returns to 720 x 576.
    void clearScreen();
    void totalRedrawNextPage();
    void reset(bool full);
    // Whether the display set's display can be drawn within bounds (false: the set is to be
    // dropped). Its display definition, when it carries one, must be whole, its window inside the
    // display, and the display no smaller than a 720th of MAX_SCALE x 720 (nor of the OSD) each
    // way; and while a display definition is in force (this set's or the last accepted), no
    // region of the set, nor one its page places, may be larger than the display (its window
    // when one is honoured). An accepted definition is the one in force from then on.
    bool acceptDisplay(const DisplaySet& displaySet);
    // The first display set of an epoch: pixmaps and CLUTs made afresh, then updateDecode.
    bool initDecode(const DisplaySet& displaySet);
    // Applies CLUT definitions, palette slots and region fills, decodes the objects.
    bool updateDecode(const DisplaySet& displaySet);
    // Draws the pending page when shown, and remembers it as the displayed page.
    void render(const DisplaySet& displaySet, bool shown);
    // Draws the displayed page whole again (after the plane came back cleared); nothing without a
    // proxy or a displayed page.
    void redrawDisplayedPage();
    void eraseArea();
    void eraseArea(int x, int y, int width, int height);
    // What was drawn last, in OSD coordinates.
    const URect& View() const { return m_view; }
    void setDisplayArea(const DisplaySet& displaySet);
    bool validDisplayArea() const { return m_displaySize.width > 0 && m_displaySize.height > 0; }
    // Display to OSD coordinates; identity when the scale is 1:1 both ways.
    void transformSubtitleToOSD(const URect& area, URect& osdArea, bool& identity) const;
    void clipSubtitleToOSD(const URect& osdArea, URect& clippedArea, bool& clipped) const;

    static int slotToBase(dvbsubtitles::BitsPerColour depth, unsigned slot);
    int slotForCLUT(unsigned clutId, dvbsubtitles::BitsPerColour depth) const;
    // The first free slot of the class for the CLUT; -1 when none is left.
    int assignSlotToCLUT(unsigned clutId, dvbsubtitles::BitsPerColour depth);
    // The index of the region in the page composition; -1 when absent.
    static int findRegRef(const PCS& page, unsigned regionId);
    Pixmap* getPixmap(unsigned regionId);
    Pixmap* getNewPixmap(unsigned regionId);

    const zaze::Colour* palette() const { return m_palette; }
    const USize& displaySize() const { return m_displaySize; }
    bool hasDisplayedPage() const { return m_displayed.present(); }

private:
    void refreshScreen(const DisplaySet& displaySet);
    void eraseOldAndMovedRegions(const DisplaySet& displaySet);
    void eraseRegion(unsigned regionId, const UPoint& origin);
    void directCopy(const Pixmap& pixmap, const URect& local, const URect& osdArea, bool identity);
    void copyRegionArea(const DDS& dds, const Pixmap& pixmap, const URect& local, const URect& area, URect& clippedArea);
    void scaledCopy(const DDS& dds, const Pixmap& pixmap, const URect& local, const URect& area);
    void blitImage(const class HalPixmapImage& image, int x, int y);
    unsigned osdWidth() const;
    unsigned osdHeight() const;

    bool m_honourDDS;
    zaze::Colour m_palette[256];
    zaze::Colour m_loaded[256];
    Pixmap m_pixmaps[REGIONS];
    int m_pixmapRegion[REGIONS];
    uint8_t m_pageCopy[PAGE_COPY];
    PCS m_displayed;
    uint8_t m_regionClut[256];
    dvbsubtitles::BitsPerColour m_regionDepth[256];
    CLUTList m_cluts;
    int m_slots2[SLOTS_2BIT];
    int m_slots4[SLOTS_4BIT];
    int m_slot8;
    std::unique_ptr<hal::Factory> m_factory;
    USize m_displaySize;
    URect m_displayWindow;
    URect m_eraseArea;
    URect m_view;
    bool m_totalRedraw;
    OSDProxy* m_proxy;
    zaze::ColourModel m_model;
    int m_ddsWidth;
    int m_ddsHeight;
    USize m_definedArea;  // what regions must fit in: the last accepted definition's (0 x 0: none yet)
};

#endif
