#include "hbb_solvane_src/HbbSolvaneAVOutputControl.h"

#include "ivra/IVRAControlInterface.h"
#include "porting/media/zaz_video.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("hbb_solvane_src/avoutput", false);

enum { kScreenWidth = 720, kScreenHeight = 576 };

}  // namespace

IVRARect HbbSolvaneAVOutputControl::fitFiveByFour(const HBB_DisplayWindow& window) {
    const unsigned x = unsigned(window.x);
    const unsigned y = unsigned(window.y);
    const unsigned width = unsigned(window.width);
    const unsigned height = unsigned(window.height);
    unsigned boxWidth = width;
    unsigned boxHeight = height;
    if (height != 0 && double(width) / double(height) == 1.25) {
        trace_output(&s_tracer, 4, 1, 0, trace_string("%s %d, Already 5/4\n", __FILE__, __LINE__));
    } else {
        const unsigned h4 = unsigned(double(width) / 5.0 * 4.0);
        if (height < h4) {
            const unsigned w5 = (height / 4) * 5;
            if (width >= w5) {
                boxWidth = w5;
                boxHeight = (height / 4) * 4;
            }
        } else {
            boxHeight = h4;
        }
    }
    const unsigned left = x + width / 2 - boxWidth / 2;
    const unsigned top = y + height / 2 - boxHeight / 2;
    return IVRARect(int(left), int(top), int(left + boxWidth), int(top + boxHeight));
}

bool HbbSolvaneAVOutputControl::setVideoPosition(const HBB_DisplayWindow& window) {
    const IVRARect destination = fitFiveByFour(window);
    if (destination.width() == 0 || destination.height() == 0) return false;
    const IVRARect source(0, 0, kScreenWidth, kScreenHeight);
    m_control.setVideoScalingEnabled(destination.width() >= kScreenWidth || destination.height() >= kScreenHeight);
    return m_control.setVideoPosition(source, destination);
}

HBB_DisplayWindow HbbSolvaneAVOutputControl::getVideoPosition() {
    IVRARect source;
    IVRARect destination;
    if (!m_control.getVideoPosition(source, destination)) return HBB_DisplayWindow{0, 0, 0, 0};
    return HBB_DisplayWindow{destination.topLeft().x, destination.topLeft().y, destination.width(), destination.height()};
}

int HbbSolvaneAVOutputControl::getVideoAspectRatio() {
    ZAZ_VideoAspectRatio ratio = ZAZ_VideoAspectRatio(-1);
    if (!m_control.getVideoAspectRatio(ratio)) return -1;
    return int(ratio) >= 0 && int(ratio) <= 4 ? int(ratio) : -1;
}

int HbbSolvaneAVOutputControl::setVolumeLevel(int level) { return m_control.setVolume(unsigned(level)) ? 1 : 0; }

int HbbSolvaneAVOutputControl::getVolumeLevel() { return int(m_control.getVolume()); }

int HbbSolvaneAVOutputControl::setVideoVisible(bool visible) {
    return (visible ? m_control.showVideo() : m_control.hideVideo()) ? 1 : 0;
}

void HbbSolvaneAVOutputControl::allocateAvResources() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_resources;
}

void HbbSolvaneAVOutputControl::releaseAvResources() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_resources > 0) --m_resources;
        if (m_resources > 0) return;
    }
    setVideoPosition(HBB_DisplayWindow{0, 0, kScreenWidth, kScreenHeight});
}

unsigned HbbSolvaneAVOutputControl::resourceCount() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_resources;
}
