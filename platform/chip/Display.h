// Display: one of the chip's two displays (0 the HD display behind HDMI, 1 the standard-definition
// display behind SCART) with its video windows (the main one, and the picture-in-picture window
// over it, hidden until it is shown), its video format, aspect ratio and background
// colour, its VBI settings with the last wide-screen signalling (WSS) code written and Macrovision,
// the video outputs it drives, and its graphics: a frame buffer surface shown over the video,
// scaled from its clip rectangle into its position on the display, with a global alpha.
//
// A frame buffer handed over is shown from the next vertical sync, the chip's display refresh
// (ChipClock): the display then calls its frame-buffer call-back on the refresh thread (or on the
// thread that advances a stopped clock). The call-back must not block.
//
// Video format codes and their sizes:
//   1 NTSC, 2 NTSC-J, 4 PAL-M, 19 480p: 720 x 480
//   5 PAL-N, 7 PAL-Nc, 9 PAL-B/G/I, 16 SECAM, 21 576p, 13 576i 50 Hz (digital), 25 576p 50 Hz
//   (digital): 720 x 576
//   26 1080i 60 Hz, 27 1080i 50 Hz, 32 1080p 50 Hz: 1920 x 1080
//   30 720p 60 Hz, 31 720p 50 Hz, 35 720p 25 Hz: 1280 x 720
#ifndef PLATFORM_CHIP_DISPLAY_H
#define PLATFORM_CHIP_DISPLAY_H

#include "platform/chip/ChipClock.h"
#include "platform/chip/ChipNotifier.h"
#include "platform/chip/InjectedFailure.h"
#include "platform/chip/VideoWindow.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class Surface;
class VideoOutput;

class Display : private ChipClock::AnyRefreshListener {
public:
    enum AspectRatio { ASPECT_4X3 = 1, ASPECT_16X9 = 2 };

    struct Settings {
        unsigned format;  // video format code
        int aspectRatio;  // AspectRatio
        uint32_t backgroundColour;  // A8R8G8B8, drawn where neither video nor graphics cover
    };

    struct VbiSettings {
        bool wssEnabled;
        bool macrovisionEnabled;
    };

    struct GraphicsSettings {
        bool enabled;
        uint8_t alpha;      // applied to the whole frame buffer
        VideoRect position;  // on the display
        VideoRect clip;      // the part of the frame buffer shown
        unsigned horizontalFilter;  // scaling filters: 1 or 2
        unsigned verticalFilter;
        ChipCallback frameBufferCallback;  // a frame buffer handed over is on screen
    };

    // The size of a video format; false for a code the chip does not have.
    static bool formatSize(unsigned format, unsigned* width, unsigned* height);

    Display(unsigned index, unsigned defaultFormat);

    unsigned index() const { return m_index; }
    // Window 0, the main video; window 1, the picture-in-picture window.
    VideoWindow* window(unsigned index) { return index == 0 ? m_window.get() : index == 1 ? m_pipWindow.get() : nullptr; }

    void getSettings(Settings* settings) const;
    // CHIP_ERROR_BAD_ARGUMENT for an unknown format.
    int setSettings(const Settings& settings);
    void getVbiSettings(VbiSettings* settings) const;
    int setVbiSettings(const VbiSettings& settings);
    // Writes a WSS code; CHIP_ERROR_NOT_STARTED while WSS is not enabled.
    int setWss(unsigned code);
    // The last code written (-1 none).
    int lastWss() const;

    void getGraphicsSettings(GraphicsSettings* settings) const;
    // CHIP_ERROR_BAD_ARGUMENT for a negative or empty rectangle, a filter other than 1 or 2.
    int setGraphicsSettings(const GraphicsSettings& settings);
    // Shown from the next vertical sync; null takes the graphics off at the next sync.
    int setGraphicsFramebuffer(Surface* surface);
    // The frame buffer on screen and the one waiting for the sync (null when none).
    Surface* shownFramebuffer() const;
    Surface* pendingFramebuffer() const;
    unsigned framebuffersHandedOver() const;
    // How many times the graphics went from enabled to disabled.
    unsigned graphicsDisables() const;

    // Video outputs (HDMI, composite, component); adding one twice, or removing one that is not
    // there, is CHIP_ERROR_BAD_ARGUMENT.
    int addOutput(VideoOutput* output);
    int removeOutput(VideoOutput* output);
    int removeAllOutputs();
    bool hasOutput(const VideoOutput* output) const;

    // Macrovision type: 0 none, 1 to 4 the copy-protection types.
    int setMacrovision(int type);
    int macrovisionType() const;

    void failNextSettings(int code);
    void failNextGraphicsSettings(int code);
    void failNextMacrovision(int code);
    void reset();

private:
    uint64_t refresh(uint64_t now) override;

    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    const unsigned m_index;
    const unsigned m_defaultFormat;
    std::unique_ptr<VideoWindow> m_window;
    std::unique_ptr<VideoWindow> m_pipWindow;
    mutable std::mutex m_mutex;  // guards the fields below
    Settings m_settings;
    VbiSettings m_vbi;
    int m_wss;
    InjectedFailure m_failNextSettings;
    InjectedFailure m_failNextGraphics;
    InjectedFailure m_failNextMacrovision;
    GraphicsSettings m_graphics;
    Surface* m_shown;
    Surface* m_pending;
    bool m_hasPending;
    unsigned m_handedOver;
    unsigned m_graphicsDisables;
    bool m_listening;  // registered for the vertical sync
    std::vector<VideoOutput*> m_outputs;
    int m_macrovision;
};

#endif
