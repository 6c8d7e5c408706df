// VideoWindow: the video window of a display: where the decoded picture goes (its position on the
// display, the part of the picture shown and the size that part is taken from), whether it is
// visible, its stacking order, how the picture fills it (content mode), its deinterlacer and
// scaler, and the video decoder connected as its input.
#ifndef PLATFORM_CHIP_VIDEOWINDOW_H
#define PLATFORM_CHIP_VIDEOWINDOW_H

#include "platform/chip/InjectedFailure.h"

#include <mutex>

class VideoDecoder;

struct VideoRect {
    int x;
    int y;
    int width;
    int height;

    bool operator==(const VideoRect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

class VideoWindow {
public:
    enum ContentMode { CONTENT_ZOOM = 0, CONTENT_BOX = 1, CONTENT_PAN_SCAN = 2, CONTENT_FULL = 3, CONTENT_FULL_NON_LINEAR = 4 };

    struct Settings {
        bool visible;
        VideoRect position;  // on the display
        VideoRect clipRect;  // the part of the picture shown, in clipBase's coordinates
        VideoRect clipBase;
        unsigned zorder;
        int contentMode;     // ContentMode
    };

    // The deinterlacer.
    struct DeinterlaceSettings {
        bool enabled;
        bool pulldown32;  // 3:2 pull-down detection
        bool pulldown22;  // 2:2 pull-down detection
    };

    // How the scaler shares memory bandwidth: bias 1 scales before the capture; the delta is the
    // bandwidth margin between the two orders.
    struct ScalerSettings {
        int bandwidthBias;
        unsigned bandwidthDelta;
    };

    VideoWindow(unsigned display, unsigned index);

    unsigned displayIndex() const { return m_display; }
    void getSettings(Settings* settings) const;
    // CHIP_ERROR_BAD_ARGUMENT for an unknown content mode or a negative size.
    int setSettings(const Settings& settings);
    void getDeinterlaceSettings(DeinterlaceSettings* settings) const;
    int setDeinterlaceSettings(const DeinterlaceSettings& settings);

    void getScalerSettings(ScalerSettings* settings) const;
    int setScalerSettings(const ScalerSettings& settings);

    // The decoder whose pictures the window shows; CHIP_ERROR_BUSY when one is connected already.
    int addInput(VideoDecoder* decoder);
    int removeAllInputs();
    VideoDecoder* input() const;

    // Fault injection: the next setSettings fails with this code (0 none).
    void failNextSettings(int code);
    void reset();

private:
    VideoWindow(const VideoWindow&) = delete;
    VideoWindow& operator=(const VideoWindow&) = delete;

    const unsigned m_display;
    const unsigned m_index;
    mutable std::mutex m_mutex;  // guards the fields below
    Settings m_settings;
    DeinterlaceSettings m_deinterlace;
    ScalerSettings m_scaler;
    VideoDecoder* m_input;
    InjectedFailure m_failNextSettings;
};

#endif
