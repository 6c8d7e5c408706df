// The UI client's display as the framework draws through it, with a graphics factory whose plain
// surfaces keep the commands handed to them (uiwidgetstest::RecordingSurface): everything is the
// client's own (renderer, palette, OSD, images, fonts), only the surfaces it makes record. A test
// reads the retained commands on the UI thread (the texts through drawntexts::of).
#ifndef TESTS_UI_FRAMEWORK_SRC_RECORDINGDISPLAY_H
#define TESTS_UI_FRAMEWORK_SRC_RECORDINGDISPLAY_H

#include "hal/AnyFactory.h"
#include "ivra/AnyUIAppDisplay.h"
#include "tests/ui_framework_src/RecordingSurface.h"

#include <memory>
#include <new>

namespace uiwidgetstest {

// Every call goes to the factory below, but plain surfaces are made recording (as hal::Factory
// makes them, over the same renderer).
class RecordingFactoryLayer : public hal::AnyFactory {
public:
    // The layer keeps a reference and owns nothing, so the factory below has to outlive it. It is
    // handed the factory by reference, so a missing factory has to be dealt with before this
    // point, as RecordingDisplay's constructor does.
    explicit RecordingFactoryLayer(hal::AnyFactory& below) : m_below(below) {}
    hal::AnyRenderer* createRenderer(const char* name, hal::AnyDrawContext& context) override {
        return m_below.createRenderer(name, context);
    }
    // Draw contexts pass through unchanged because the recording sits one level up, in the
    // surface: RecordingSurface notes a command once hal::Surface has accepted it, and drawing
    // then goes on through the usual contexts.
    hal::AnyDrawContext* createOnScreenDrawContext(hal::AnyBlit& blit, bool pixelBlending) override {
        return m_below.createOnScreenDrawContext(blit, pixelBlending);
    }
    hal::AnyDrawContext* createOffScreenDrawContext(int width, int height) override {
        return m_below.createOffScreenDrawContext(width, height);
    }
    hal::AnySurface* createSurface(hal::AnyRenderer& renderer, int x, int y, int width, int height) override {
        // This is the one call that does not reach the factory below. RecordingSurface derives
        // from hal::Surface and takes the same arguments, so it draws like a plain surface over
        // the given renderer. With std::nothrow a failed allocation gives null instead of an
        // exception. The layer keeps no pointer to the surface.
        return new (std::nothrow) RecordingSurface(renderer, x, y, width, height);
    }
    hal::AnySurface* createVideoSurface(hal::AnyRenderer& renderer, int x, int y, int width, int height) override {
        // Video surfaces stay whatever the factory below makes. If that is not a RecordingSurface,
        // recorded() gives null for it and drawntexts::of skips its texts.
        return m_below.createVideoSurface(renderer, x, y, width, height);
    }
    hal::AnyMutableImage* createPngImage(const unsigned char* data, unsigned int length) override {
        return m_below.createPngImage(data, length);
    }
    hal::AnyMutableImage* createPngImage(const unsigned char* data, unsigned int length, hal::ImageFrameCallback callback,
                                         void* first, void* second) override {
        return m_below.createPngImage(data, length, callback, first, second);
    }
    // The images came from the factory below, so their handles must go back to that same factory;
    // the layer holds no record of them. The same goes for destroyGifImage.
    void destroyPngImage(void* handle) override { m_below.destroyPngImage(handle); }
    bool isJpegSupported() override { return m_below.isJpegSupported(); }
    hal::AnyMutableImage* createJpegImage(const unsigned char* data, unsigned int length) override {
        return m_below.createJpegImage(data, length);
    }
    hal::AnyMutableImage* createGifImage(const unsigned char* data, unsigned int length, hal::ImageFrameCallback callback,
                                         void* first, void* second) override {
        return m_below.createGifImage(data, length, callback, first, second);
    }
    void destroyGifImage(void* handle) override { m_below.destroyGifImage(handle); }
    hal::AnyMutableImage* createOfflineImage(const unsigned char* data, unsigned int length) override {
        return m_below.createOfflineImage(data, length);
    }
    hal::AnyMutableImage* createScaledImage(const hal::AnyImage& image, int width, int height) override {
        return m_below.createScaledImage(image, width, height);
    }
    hal::AnyBitmapFont* createMhegFont(int fontNumber, const hal::AnyFontCharacterFilter& filter) override {
        return m_below.createMhegFont(fontNumber, filter);
    }
    // All three overloads are forwarded one by one: overriding a single one would hide the others
    // from callers that use this class's own type.
    hal::AnyBitmapFont* createBitmapFont(int fontNumber) override { return m_below.createBitmapFont(fontNumber); }
    hal::AnyBitmapFont* createBitmapFont(const unsigned char* data) override { return m_below.createBitmapFont(data); }
    hal::AnyBitmapFont* createBitmapFont(const unsigned char* data, unsigned long length) override {
        return m_below.createBitmapFont(data, length);
    }
    hal::AnyBitmapFont* createFreetypeFont(const unsigned char* info, const unsigned char* data, unsigned int length) override {
        return m_below.createFreetypeFont(info, data, length);
    }
    hal::AnyBitmapFont* createFreetypeFont(const unsigned char* data, unsigned long length, int width, int height,
                                           bool greyscale, bool hinting, const hal::AnyFontCharacterFilter& filter) override {
        return m_below.createFreetypeFont(data, length, width, height, greyscale, hinting, filter);
    }
    hal::AnyBitmapFont* createMhegFreetypeFont(const unsigned char* data, unsigned long length, unsigned char size,
                                               unsigned outputWidth, unsigned outputHeight, bool greyscale, bool hinting,
                                               bool wide, bool useFaceMetrics, const hal::AnyFontCharacterFilter& filter) override {
        return m_below.createMhegFreetypeFont(data, length, size, outputWidth, outputHeight, greyscale, hinting, wide,
                                              useFaceMetrics, filter);
    }
    const hal::AnyColourAPI* getColourAPI() const override { return m_below.getColourAPI(); }
    hal::AnyMutableImage* convertImage(hal::AnyMutableImage* image) override { return m_below.convertImage(image); }

private:
    // Not owned; it must stay valid for as long as anything calls the layer.
    hal::AnyFactory& m_below;
};

// The display of a started client (its drawing objects already made), its factory layered.
class RecordingDisplay : public AnyUIAppDisplay {
public:
    explicit RecordingDisplay(AnyUIAppDisplay& client) : m_client(client) {
        // The client's factory is read once, here. If the client has none yet, m_factory stays
        // empty and factory() answers null for the whole life of this display, even if the client
        // makes one later. If the client replaced its factory, the layer would still point at the
        // old one.
        if (client.factory() != nullptr) m_factory.reset(new RecordingFactoryLayer(*client.factory()));
    }
    // The forwards act on the client itself and not on a copy: a palette set through this display
    // is the client's palette from then on, and getPalette() reads it back from there.
    bool updateVisibleContent() override { return m_client.updateVisibleContent(); }
    void refreshFullScreenOSD() override { m_client.refreshFullScreenOSD(); }
    bool setPalette() override { return m_client.setPalette(); }
    bool setPalette(const IVRAPaletteResource& palette) override { return m_client.setPalette(palette); }
    IVRAPaletteResource getPalette() override { return m_client.getPalette(); }
    bool setOsdPosition() override { return m_client.setOsdPosition(); }
    // Recording surfaces are built over this same renderer, so what they draw ends up where the
    // client's own drawing does.
    hal::Renderer* renderer() override { return m_client.renderer(); }
    // The one answer that differs from the client's. The pointer belongs to this display and is
    // valid only while the display lives; it is null when the client had no factory at
    // construction.
    hal::AnyFactory* factory() override { return m_factory.get(); }
    hal::AnyPaletteAPI* paletteAPI() override { return m_client.paletteAPI(); }
    unsigned osdWidth() const override { return m_client.osdWidth(); }
    unsigned osdHeight() const override { return m_client.osdHeight(); }
    zaze::ColourModel osdColourModel() const override { return m_client.osdColourModel(); }

private:
    // Not owned; the client has to outlive this display, since nearly every call goes to it.
    AnyUIAppDisplay& m_client;
    std::unique_ptr<RecordingFactoryLayer> m_factory;
};

}  // namespace uiwidgetstest

#endif
