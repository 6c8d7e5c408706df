/*
 * Volume and visibility changes read the chip object's settings and write them back only when
 * something differs, so repeating a request costs no write.
 */
#include "porting/media/zaz_output_volume.h"

#include "platform/chip/AudioOutput.h"
#include "platform/chip/VideoWindow.h"
#include "porting/media/zaz_audio.h"
#include "utilities/os/zidad_os.h"

#include <atomic>

namespace {

std::atomic<bool> g_settleWaits(true);

}  // namespace

bool zaz_output_apply_volume(AudioOutput* output, int volume, int reduce) {
    if (output == nullptr) return false;
    AudioOutput::Settings settings;
    output->getSettings(&settings);
    int32_t level = volume == 0 ? 0 : zaz_AudioCalculateVolume(volume);
    // The cast drops the fraction: a mapped level of 55 becomes 38.5, then 38.
    if (reduce) level = static_cast<int32_t>(level * 0.7);
    bool muted = volume == 0;
    if (settings.muted == muted && settings.leftVolume == level && settings.rightVolume == level) return true;
    settings.volumeType = AudioOutput::VOLUME_LINEAR;
    settings.muted = muted;
    settings.leftVolume = level;
    settings.rightVolume = level;
    return output->setSettings(settings) == 0;
}

std::recursive_mutex& zaz_window_settings_lock() {
    static std::recursive_mutex lock;
    return lock;
}

bool zaz_window_set_visible(VideoWindow* window, bool visible) {
    if (window == nullptr) return false;
    // Held from the read to the write back; being recursive, it also admits a caller that already
    // holds it.
    std::lock_guard<std::recursive_mutex> hold(zaz_window_settings_lock());
    VideoWindow::Settings settings;
    window->getSettings(&settings);
    if (settings.visible == visible) return true;
    settings.visible = visible;
    return window->setSettings(settings) == 0;
}

void zaz_output_settle(unsigned ms) {
    // The flag is read once per call, so turning waits off does not shorten one already begun.
    if (g_settleWaits.load()) ZIDAD_Sleep(ms);
}

void zaz_output_set_settle_waits(bool on) { g_settleWaits.store(on); }
