// VideoOutput: a video output connector of the chip that a display drives: HDMI's video, the
// composite (CVBS) output or the component output. The component output has settings of its own
// (its colour type and a flag to re-lock its sync, which the SCART switching rewrites).
#ifndef PLATFORM_CHIP_VIDEOOUTPUT_H
#define PLATFORM_CHIP_VIDEOOUTPUT_H

#include <mutex>

class VideoOutput {
public:
    enum Kind { HDMI = 0, COMPOSITE = 1, COMPONENT = 2 };

    struct Settings {
        unsigned type;  // component: 0 YPrPb, 1 RGB
        bool resync;    // component: re-lock the sync on the next frame
    };

    explicit VideoOutput(Kind kind) : m_kind(kind) { reset(); }

    Kind kind() const { return m_kind; }
    void getSettings(Settings* settings) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        *settings = m_settings;
    }
    int setSettings(const Settings& settings) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_settings = settings;
        ++m_settingsWrites;
        return 0;
    }
    unsigned settingsWrites() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_settingsWrites;
    }
    void reset() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_settings = Settings{1, false};
        m_settingsWrites = 0;
    }

private:
    VideoOutput(const VideoOutput&) = delete;
    VideoOutput& operator=(const VideoOutput&) = delete;

    const Kind m_kind;
    mutable std::mutex m_mutex;  // guards the fields below
    Settings m_settings;
    unsigned m_settingsWrites;
};

#endif
