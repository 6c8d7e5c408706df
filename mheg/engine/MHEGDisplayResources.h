// The engine's single graphics context: the drawing factory made for the host's OSD size and
// colour model over the engine palette, the on-screen draw context over the host's OSD lock, the
// renderer "mheg" that keeps the stacking order of every engine surface, the font provider of the
// selected profile, and the one place where the 720 x 576 scene space is scaled to the OSD.
// MHEGPaletteAPI gives the graphics layer the 188 colours and their blending table; MHEGBlit
// brackets the writes to display memory with the host's lock and unlock. Engine thread only.
#ifndef MHEG_ENGINE_MHEGDISPLAYRESOURCES_H
#define MHEG_ENGINE_MHEGDISPLAYRESOURCES_H

#include "hal/AnyBlit.h"
#include "hal/AnyFactory.h"
#include "hal/AnyPaletteAPI.h"
#include "hal/Pen.h"
#include "mheg/engine/MHEGPalette.h"
#include "utilities/Ratio.h"

class AnyMhegFontProvider;

class MHEGPaletteAPI : public hal::AnyPaletteAPI {
public:
    MHEGPaletteAPI();
    // Indices above 187 are taken as 187.
    zaze::Colour getColourAtIndex(unsigned char index) const override;
    unsigned char getNumberOfPaletteColours() const override { return MHEGPalette::num_mheg_colours; }
    bool isTransparent(unsigned char index) const override;
    bool isFullyTransparent(unsigned char index) const override { return index == MHEGPalette::transparent; }
    unsigned char getTransparentColourIndex() const override { return MHEGPalette::transparent; }
    unsigned char blendColours(unsigned char source, unsigned char destination) const override;
    const unsigned char* getBlendRow(unsigned char source) const override;
    unsigned char getNearestColour(const zaze::Colour& colour, zaze::Colour* out) const override;
    const hal::AnyPalette& palette() const override { return m_palette; }

    // The opaque colour (0 to 138) nearest the colour by squared distance, the lowest on a tie.
    static unsigned char nearestOpaque(int red, int green, int blue);

private:
    MHEGPalette m_palette;
};

class MHEGBlit : public hal::AnyBlit {
public:
    bool lockOsd(void** buffer, int* pitch) override;
    bool unlockOsd(const URect& changed) override;
};

class MHEGDisplayResources {
public:
    virtual ~MHEGDisplayResources();
    // Builds the blit, the palette API, the factory, the on-screen context and the renderer for
    // the host's OSD; on a failure destroys what was built and answers false.
    virtual bool initialise();
    // Deletes the font provider, the renderer, the context, the factory, the palette API and the
    // blit.
    virtual void destroy();
    virtual bool hasOsd() const { return m_width > 0 && m_height > 0; }
    virtual unsigned osdWidth() const { return m_width; }
    virtual unsigned osdHeight() const { return m_height; }
    virtual bool isJpegSupportedByHal() const { return m_factory != nullptr && m_factory->isJpegSupported(); }
    virtual bool hasVisibleSurfaces() const { return m_renderer != nullptr && m_renderer->hasVisibleSurfaces(); }
    int colourModel() const { return m_model; }
    bool isScaling() const { return m_scaling; }

    // ---- fonts ----
    // Initialises the profile's provider (null fails) with the factory and the OSD; on success
    // the previous one is deleted, on failure the new one.
    bool setFontProvider(AnyMhegFontProvider* provider);
    AnyMhegFontProvider* fontProvider() const { return m_fonts; }
    int addFont(const char* name, const unsigned char* data, unsigned length);
    bool removeFont(int index);
    int getFontIndex(const char* name) const;
    hal::AnyBitmapFont* getMhegFont(int index, int size, int style, bool downloaded);

    // ---- drawing ----
    hal::AnyRenderer* getMhegRenderer() const { return m_renderer; }
    hal::AnyFactory* factory() const { return m_factory; }
    const hal::AnyColourAPI* getColourAPI() const { return m_factory != nullptr ? m_factory->getColourAPI() : nullptr; }
    const MHEGPaletteAPI* paletteAPI() const { return m_palette; }
    hal::AnyMutableImage* createBitmapFromPng(const unsigned char* data, unsigned length);
    hal::AnyMutableImage* createBitmapFromJpeg(const unsigned char* data, unsigned length);
    // The image scaled from the frame it was authored for (by its resolution in dots per metre)
    // to the OSD at the scene position; out stays null when no copy is needed. False when a copy
    // was needed and could not be made.
    virtual bool createScaledBitmap(const hal::AnyImage& image, int x, int y, hal::AnyMutableImage*& out);
    // Surfaces at the scaled rectangle, on the renderer; null without factory or renderer.
    hal::AnySurface* createSurface(int x, int y, int width, int height);
    hal::AnySurface* createVideoSurface(int x, int y, int width, int height);
    // A drawing canvas at the scaled rectangle over an off-screen context of its size, its
    // drawing kept inside a border of the scaled width; null without factory or renderer.
    hal::AnySurface* createDynamicLineArtSurface(const hal::Pen& pen, int x, int y, int width, int height, int border);

    // ---- scene space to the OSD ----
    int scaleX(int x) const;
    int scaleY(int y) const;
    // The scaled distance from x to x + width (at most the largest integer).
    int scaleWidth(int x, int width) const;
    int scaleHeight(int y, int height) const;
    // At most 255.
    int scalePenWidth(int width) const;
    // In 1/64 degree.
    int scaleAngle(int angle) const;
    const Ratio& horizontalRatio() const { return m_horizontal; }
    const Ratio& verticalRatio() const { return m_vertical; }
    const Ratio& penRatio() const { return m_pen; }
    // Sets the ratios for an OSD of that size (initialise does this for the host's).
    void setOsdSize(unsigned width, unsigned height);

    // 1 when n is below 2, else 1 + a pseudo-random number modulo n.
    static int random(int n);

protected:
    unsigned m_width = 0, m_height = 0;

private:
    hal::AnyRenderer* m_renderer = nullptr;
    hal::AnyFactory* m_factory = nullptr;
    MHEGPaletteAPI* m_palette = nullptr;
    hal::AnyDrawContext* m_context = nullptr;
    MHEGBlit* m_blit = nullptr;
    int m_model = 0;
    AnyMhegFontProvider* m_fonts = nullptr;
    Ratio m_horizontal{1}, m_vertical{1}, m_pen{1};
    bool m_scaling = false;
};

#endif
