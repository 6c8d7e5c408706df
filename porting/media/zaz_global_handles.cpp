/*
 * Forwards requests for the shared chip objects to the ChipPlatform singleton and keeps no pointer
 * of its own; the power mode is the one piece of state held here.
 */
#include "porting/media/zaz_global_handles.h"

#include "platform/chip/ChipPlatform.h"

#include <atomic>

namespace {

// Starts as on. Being atomic, it can be set on one thread and read on another without a lock.
std::atomic<int> g_powerMode(1);

}  // namespace

Display* get_display_handle(unsigned index) { return ChipPlatform::instance().display(index); }

VideoWindow* get_window_handle(unsigned index) {
    // An index without a display gives null here instead of a call through it.
    Display* display = ChipPlatform::instance().display(index);
    return display != nullptr ? display->window(0) : nullptr;
}

VideoDecoder* get_video_decode_handle() { return ChipPlatform::instance().openVideoDecoder(0); }

AudioDecoder* get_audio_decode_handle(unsigned index) { return ChipPlatform::instance().audioDecoder(index); }

AudioMixer* get_audio_mixer_handle(unsigned index) { return ChipPlatform::instance().audioMixer(index); }

Playpump* get_playpump_handle(unsigned index) { return ChipPlatform::instance().openPlaypump(index); }

RecordingPlayback* get_playback_handle() { return ChipPlatform::instance().recordingPlayback(); }

Graphics2D* get_graphics2d_handle() { return ChipPlatform::instance().graphics2D(); }

void close_ac3_encode_handle() {}

int ZAZ_GetPowerMode() { return g_powerMode.load(); }

void zaz_set_power_mode(int mode) { g_powerMode.store(mode); }
