// ChipPlatform: the media objects of the simulated chip and their configuration: two displays with
// a main and a picture-in-picture video window each, two video decoders
// (the main one with its primers, and the picture-in-picture one), three audio decoders, two mixers, the
// audio DAC, SPDIF and HDMI outputs, playpumps, the recording playback, record pumps, key slots
// and the DMA engine, system time clocks, timebases, sync channels and the sync monitor. Objects that a real chip opens on request
// (the video decoder, playpumps, STC channels, primers, sync channels) are opened here; the others
// exist from the start. Beside the media objects: the 2D graphics engine, the GPIO lines, the
// composite and component video outputs, and the kit's environment settings ("ref_board", ...).
//
// Playpump n feeds the demux's playback input n; the recording playback uses playback input
// RECORDING_PLAYBACK_INPUT.
#ifndef PLATFORM_CHIP_CHIPPLATFORM_H
#define PLATFORM_CHIP_CHIPPLATFORM_H

#include "platform/chip/AudioDecoder.h"
#include "platform/chip/AudioMixer.h"
#include "platform/chip/AudioOutput.h"
#include "platform/chip/Display.h"
#include "platform/chip/Dma.h"
#include "platform/chip/Gpio.h"
#include "platform/chip/Graphics2D.h"
#include "platform/chip/HdmiOutput.h"
#include "platform/chip/KeySlot.h"
#include "platform/chip/Playpump.h"
#include "platform/chip/RecordingPlayback.h"
#include "platform/chip/Recpump.h"
#include "platform/chip/StcChannel.h"
#include "platform/chip/SyncChannel.h"
#include "platform/chip/SyncMonitor.h"
#include "platform/chip/Timebase.h"
#include "platform/chip/VideoDecoder.h"
#include "platform/chip/VideoDecoderPrimer.h"
#include "platform/chip/VideoOutput.h"

#include <memory>
#include <mutex>
#include <map>
#include <set>
#include <string>

class ChipPlatform {
public:
    enum {
        DISPLAYS = 2,
        VIDEO_DECODERS = 2,
        AUDIO_DECODERS = 3,
        AUDIO_MIXERS = 2,
        PLAYPUMPS = 3,
        TIMEBASES = 4,
        PRIMERS = 16,
        RECPUMPS = 3,
        KEY_SLOTS = 48,
        RECORDING_PLAYBACK_INPUT = 3
    };
    // The formats the displays start with: 1080i 50 Hz on display 0, PAL on display 1.
    enum { DISPLAY0_DEFAULT_FORMAT = 27, DISPLAY1_DEFAULT_FORMAT = 9 };

    struct Configuration {
        AudioOutput* audioDac;
        AudioOutput* spdifOutput;  // null when the board has none
        HdmiOutput* hdmiOutput;
        VideoOutput* compositeOutput;  // null when the board has none
        VideoOutput* componentOutput;  // null when the board has none
    };

    struct Counters {
        unsigned stcChannelsOpened;  // opens since the reset
        unsigned syncChannelsCreated;
    };

    static ChipPlatform& instance();

    void getConfiguration(Configuration* configuration) const;

    Display* display(unsigned index);
    Graphics2D* graphics2D() { return &m_graphics2D; }
    GpioBank& gpio() { return m_gpio; }
    // A video decoder when it has been opened, else null (opens nothing).
    VideoDecoder* videoDecoderIfOpen(unsigned index = 0) const;
    // Opened on the first call; null for an index out of range.
    VideoDecoder* openVideoDecoder(unsigned index);
    AudioDecoder* audioDecoder(unsigned index);
    AudioMixer* audioMixer(unsigned index);
    Playpump* openPlaypump(unsigned index);
    RecordingPlayback* recordingPlayback();

    // A record pump; null for an index out of range or one that is open already.
    Recpump* openRecpump(unsigned index, const Recpump::OpenSettings& settings);
    void closeRecpump(Recpump* recpump);
    unsigned openRecpumps() const;

    // A key slot of the security block; null once KEY_SLOTS are allocated.
    KeySlot* allocateKeySlot(const KeySlot::Settings& settings);
    // Frees a slot, taking it off every PID channel it descrambles.
    void freeKeySlot(KeySlot* slot);
    unsigned allocatedKeySlots() const;
    // The memory-to-memory DMA engine (one; opened on the first call).
    Dma* openDma();
    Timebase* timebase(unsigned index);

    // Null for an index out of range or one that is open already.
    StcChannel* openStcChannel(unsigned index, const StcChannel::Settings& settings);
    void closeStcChannel(StcChannel* channel);
    unsigned openStcChannels() const;

    // Null once PRIMERS are open.
    VideoDecoderPrimer* openPrimer(VideoDecoder* decoder);
    void closePrimer(VideoDecoderPrimer* primer);
    unsigned openPrimers() const;

    SyncChannel* createSyncChannel(const SyncChannel::Settings& settings);
    void destroySyncChannel(SyncChannel* channel);
    SyncMonitor* createSyncMonitor();
    void destroySyncMonitor(SyncMonitor* monitor);

    Counters counters() const;

    // Board variants (tests): a board without SPDIF output, without analogue video outputs.
    void setSpdifPresent(bool present);
    void setAnalogueOutputsPresent(bool present);
    // The kit's environment: the value of a setting, empty when not set.
    std::string getEnvironment(const char* name) const;
    void setEnvironment(const std::string& name, const std::string& value);
    void clearEnvironment();
    // Power-on state: decoders stopped and their held pictures gone, every opened object closed,
    // settings back to their defaults.
    void reset();

private:
    ChipPlatform();
    ~ChipPlatform() = delete;
    ChipPlatform(const ChipPlatform&) = delete;
    ChipPlatform& operator=(const ChipPlatform&) = delete;

    std::unique_ptr<Display> m_displays[DISPLAYS];
    std::unique_ptr<AudioDecoder> m_audioDecoders[AUDIO_DECODERS];
    std::unique_ptr<AudioMixer> m_mixers[AUDIO_MIXERS];
    std::unique_ptr<Timebase> m_timebases[TIMEBASES];
    AudioOutput m_dac;
    AudioOutput m_spdif;
    HdmiOutput m_hdmi;
    VideoOutput m_composite;
    VideoOutput m_component;
    Graphics2D m_graphics2D;
    GpioBank m_gpio;
    std::unique_ptr<RecordingPlayback> m_recordingPlayback;

    mutable std::mutex m_mutex;  // guards the fields below
    bool m_spdifPresent;
    bool m_analogueOutputsPresent;
    std::map<std::string, std::string> m_environment;
    std::unique_ptr<VideoDecoder> m_videoDecoders[VIDEO_DECODERS];
    std::unique_ptr<Playpump> m_playpumps[PLAYPUMPS];
    std::unique_ptr<StcChannel> m_stcChannels[StcChannel::CHANNELS];
    std::set<VideoDecoderPrimer*> m_primers;
    std::unique_ptr<Recpump> m_recpumps[RECPUMPS];
    std::set<KeySlot*> m_keySlots;
    std::unique_ptr<Dma> m_dma;
    std::set<SyncChannel*> m_syncChannels;
    std::set<SyncMonitor*> m_syncMonitors;
    Counters m_counters;
};

#endif
