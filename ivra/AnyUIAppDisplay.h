// AnyUIAppDisplay: the UI application client as the UI framework draws through it: rendering the
// UI surfaces into the held OSD, full-screen refreshes, the OSD palette and position, and the
// drawing objects it owns (renderer "ui", graphics factory, palette API). Implemented by
// UIAppClient; its resource requests are the AnyResourceManagerInterface beside it.
#ifndef IVRA_ANYUIAPPDISPLAY_H
#define IVRA_ANYUIAPPDISPLAY_H

#include "hal/zaze/ColourModel.h"
#include "ivra/IVRAPaletteResource.h"

namespace hal {
class AnyFactory;
class AnyPaletteAPI;
class Renderer;
}  // namespace hal

class AnyUIAppDisplay {
public:
    // While the client holds the OSD, renders the UI surfaces (render(false)); then applies a
    // pending video position request. Its result is that of the position request.
    virtual bool updateVisibleContent() = 0;
    virtual void refreshFullScreenOSD() = 0;
    // Re-applies the stored palette when the OSD is CLUT8.
    virtual bool setPalette() = 0;
    // Stores the palette (entries beyond its count become 0,0,0,0), applies it to the palette
    // API and refreshes the whole OSD.
    virtual bool setPalette(const IVRAPaletteResource& palette) = 0;
    virtual IVRAPaletteResource getPalette() = 0;
    // While the client holds the OSD, scales the whole OSD to the whole output; false otherwise.
    virtual bool setOsdPosition() = 0;

    // The drawing objects, null before the client's system resources are allocated.
    virtual hal::Renderer* renderer() = 0;
    virtual hal::AnyFactory* factory() = 0;
    virtual hal::AnyPaletteAPI* paletteAPI() = 0;
    virtual unsigned osdWidth() const = 0;
    virtual unsigned osdHeight() const = 0;
    virtual zaze::ColourModel osdColourModel() const = 0;
    virtual ~AnyUIAppDisplay() {}
};

#endif
