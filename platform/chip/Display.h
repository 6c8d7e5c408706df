// Display: one of the chip's two displays (0 the HD display behind HDMI, 1 the standard-definition
// display behind SCART) with its video window, its video format and aspect ratio, and its VBI
// settings with the last wide-screen signalling (WSS) code written.
//
// Video format codes and their sizes:
//   1 NTSC, 2 NTSC-J, 4 PAL-M, 19 480p: 720 x 480
//   5 PAL-N, 7 PAL-Nc, 9 PAL-B/G/I, 16 SECAM, 21 576p: 720 x 576
//   26 1080i 60 Hz, 27 1080i 50 Hz: 1920 x 1080
//   30 720p 60 Hz, 31 720p 50 Hz, 35 720p 25 Hz: 1280 x 720
#ifndef PLATFORM_CHIP_DISPLAY_H
#define PLATFORM_CHIP_DISPLAY_H

#include "platform/chip/VideoWindow.h"

#include <memory>
#include "platform/chip/InjectedFailure.h"

#include <mutex>

class Display {
public:
    enum AspectRatio { ASPECT_4X3 = 1, ASPECT_16X9 = 2 };

    struct Settings {
        unsigned format;  // video format code
        int aspectRatio;  // AspectRatio
    };

    struct VbiSettings {
        bool wssEnabled;
    };

    // The size of a video format; false for a code the chip does not have.
    static bool formatSize(unsigned format, unsigned* width, unsigned* height);

    Display(unsigned index, unsigned defaultFormat);

    unsigned index() const { return m_index; }
    VideoWindow* window(unsigned index) { return index == 0 ? m_window.get() : nullptr; }

    void getSettings(Settings* settings) const;
    // CHIP_ERROR_BAD_ARGUMENT for an unknown format.
    int setSettings(const Settings& settings);
    void getVbiSettings(VbiSettings* settings) const;
    int setVbiSettings(const VbiSettings& settings);
    // Writes a WSS code; CHIP_ERROR_NOT_STARTED while WSS is not enabled.
    int setWss(unsigned code);
    // The last code written (-1 none).
    int lastWss() const;

    void failNextSettings(int code);
    void reset();

private:
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    const unsigned m_index;
    const unsigned m_defaultFormat;
    std::unique_ptr<VideoWindow> m_window;
    mutable std::mutex m_mutex;  // guards the fields below
    Settings m_settings;
    VbiSettings m_vbi;
    int m_wss;
    InjectedFailure m_failNextSettings;
};

#endif
