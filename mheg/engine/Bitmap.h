// Bitmap (class code 22): a still picture. PNG (content hook 4) and JPEG (6) are decoded by the
// graphics layer, scaled from the frame they were authored for to the OSD at their position and
// drawn into the bitmap's surface, tiled over the box when asked. MPEG-2 (2) and H.264 (7)
// I-frames go to the host's video decoder behind a video surface, placed like video (scale and
// decode offset); image-plane I-frames (5) are accepted and never loaded. Traces "mheg_bitmap".
// Engine thread only.
#ifndef MHEG_ENGINE_BITMAP_H
#define MHEG_ENGINE_BITMAP_H

#include "mheg/engine/Visible.h"

namespace hal {
class AnyImage;
class AnyMutableImage;
}  // namespace hal

// A window in scene space.
struct IframeWindow {
    int x = 0, y = 0, width = 0, height = 0;
};

class Bitmap : public Visible {
public:
    // None for a content hook the profile does not take.
    static Bitmap* create(BitmapClass* definition, Group* group);
    Root* clone() override;
    ~Bitmap() override;

    bool prepare(PrepareReason reason) override;
    bool Run() override;
    bool Stop() override;
    bool ScaleBitmap(GenericInteger* x, GenericInteger* y) override;
    bool SetBoxSize(GenericInteger* width, GenericInteger* height) override;
    bool SetData(NewContent* content) override;
    bool SetPosition(GenericInteger* x, GenericInteger* y) override;
    bool SetTransparency(GenericInteger* value) override;
    bool SetBitmapDecodeOffset(const GenericInteger& x, const GenericInteger& y) override;
    bool GetBitmapDecodeOffset(ObjectReference& x, ObjectReference& y) override;
    void ProcessDataUpdate(PrepareReason reason, bool present) override;
    void doUnload() override;
    void draw() override;
    void doActivate(bool again) override;
    void doDeactivate() override;
    hal::AnySurface* doCreateSurface() override;
    const char* className() const override { return "Bitmap"; }

    bool isIframe() const { return m_hook == 2 || m_hook == 7; }
    bool isPicture() const { return m_hook == 4 || m_hook == 6; }
    int hook() const { return m_hook; }
    int transparency() const { return m_transparency; }
    const hal::AnyImage* scaledImage() const;
    bool isLoaded() const { return m_loaded; }

    // ---- the engine's I-frame hooks ----
    static Bitmap* activeIframe() { return active_iframe; }
    static Bitmap* activeLoadedIframe();
    static bool update();
    static bool updatePosition();
    // The source and destination windows (720x576) of the I-frame for its scale, decode offset,
    // box and position.
    static void positionIframe(int scaleWidth, int scaleHeight, int offsetX, int offsetY, int width, int height, int x, int y,
                               IframeWindow& source, IframeWindow& destination);
    void positionIframe(IframeWindow& source, IframeWindow& destination) const;
    // A video's picture is showing an I-frame.
    static bool iframe_showing;

private:
    Bitmap(Group* group, int hook) : Visible(kBitmap, group), m_hook(hook) {}
    void initialize(const BitmapClass& definition);
    void loadData();
    bool loadIframe();
    void scaleBitmap();
    void releaseImages();
    bool isMpeg() const { return m_hook == 2 || m_hook == 5 || m_hook == 7; }

    int m_hook;
    int m_scale[2] = {720, 576};
    int m_offset[2] = {0, 0};
    bool m_tiling = false;
    int m_originalTransparency = 0, m_transparency = 0;
    hal::AnyMutableImage* m_decoded = nullptr;
    hal::AnyMutableImage* m_scaled = nullptr;  // a separate copy, or null
    bool m_haveScaled = false;
    int m_scaledFor[2] = {0, 0};
    bool m_positionChanged = false;
    bool m_loaded = false;

    static Bitmap* active_iframe;
    static Bitmap* active_image_plane_iframe;
};

#endif
