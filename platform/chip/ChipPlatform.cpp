/*
 * Builds and owns the chip's media objects and hands out plain pointers to them. The fixed ones
 * are made in the constructor and fetched without a lock; the others are made by the open, create
 * and allocate calls, which keep them in slots or sets under m_mutex. Closing takes the object out
 * under that mutex and destroys it after the mutex is released. reset() follows the same pattern:
 * it detaches objects under the lock, then deletes, stops or restores them without it.
 */
#include "platform/chip/ChipPlatform.h"

#include "platform/chip/Demux.h"
#include "platform/chip/Playpump.h"
#include "platform/chip/WavFileSink.h"

namespace {

// Takes an object out of the platform's set (under its lock) and deletes it outside the lock.
template <typename T>
void eraseAndDelete(std::mutex& mutex, std::set<T*>& objects, T* object) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A null pointer or an object already taken out is not in the set and is left alone. If
        // two threads close the same object, only the one whose erase() finds it goes on to the
        // delete.
        if (objects.erase(object) == 0) return;
    }
    delete object;
}

}  // namespace

ChipPlatform& ChipPlatform::instance() {
    // Never destroyed: decoders and their threads may still run while the process ends.
    static ChipPlatform* platform = new ChipPlatform();
    return *platform;
}

ChipPlatform::ChipPlatform()
    : m_dac(AudioOutput::DAC),
      m_spdif(AudioOutput::SPDIF),
      m_composite(VideoOutput::COMPOSITE),
      m_component(VideoOutput::COMPONENT),
      m_recordingPlayback(new RecordingPlayback(Demux::instance().playback(RECORDING_PLAYBACK_INPUT))),
      m_spdifPresent(true),
      m_analogueOutputsPresent(true),
      m_counters() {
    // These arrays are filled here and never reassigned, which is why display(), audioDecoder(),
    // audioMixer() and timebase() can read them without m_mutex.
    m_displays[0].reset(new Display(0, DISPLAY0_DEFAULT_FORMAT));
    m_displays[1].reset(new Display(1, DISPLAY1_DEFAULT_FORMAT));
    for (unsigned i = 0; i < AUDIO_DECODERS; ++i) m_audioDecoders[i].reset(new AudioDecoder(i));
    for (unsigned i = 0; i < AUDIO_MIXERS; ++i) m_mixers[i].reset(new AudioMixer(i));
    for (unsigned i = 0; i < TIMEBASES; ++i) m_timebases[i].reset(new Timebase(i));
    // The DAC's sound into a WAV file when QUOLT_AUDIO_WAV names one (else only counted, until
    // the window installs its sound).
    WavFileSink::installFromEnvironment();
    // What the transport-stream playpumps are handed, into a file when QUOLT_PLAYPUMP_CAPTURE
    // names one (for tests).
    Playpump::captureFromEnvironment();
}

void ChipPlatform::getConfiguration(Configuration* configuration) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    configuration->audioDac = const_cast<AudioOutput*>(&m_dac);
    // The presence flags only hide an output: the object exists either way, so a pointer fetched
    // earlier stays valid after the flag is cleared. Composite and component share one flag and
    // vanish together.
    configuration->spdifOutput = m_spdifPresent ? const_cast<AudioOutput*>(&m_spdif) : nullptr;
    configuration->hdmiOutput = const_cast<HdmiOutput*>(&m_hdmi);
    configuration->compositeOutput = m_analogueOutputsPresent ? const_cast<VideoOutput*>(&m_composite) : nullptr;
    configuration->componentOutput = m_analogueOutputsPresent ? const_cast<VideoOutput*>(&m_component) : nullptr;
}

VideoDecoder* ChipPlatform::videoDecoderIfOpen(unsigned index) const {
    if (index >= VIDEO_DECODERS) return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_videoDecoders[index].get();
}

void ChipPlatform::setAnalogueOutputsPresent(bool present) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_analogueOutputsPresent = present;
}

std::string ChipPlatform::getEnvironment(const char* name) const {
    // The map's key is a std::string, which must not be built from null, so null is answered
    // first. A caller cannot tell a name that is not set from one set to an empty value.
    if (name == nullptr) return std::string();
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_environment.find(name);
    return it != m_environment.end() ? it->second : std::string();
}

void ChipPlatform::setEnvironment(const std::string& name, const std::string& value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_environment[name] = value;
}

void ChipPlatform::clearEnvironment() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_environment.clear();
}

Display* ChipPlatform::display(unsigned index) { return index < DISPLAYS ? m_displays[index].get() : nullptr; }

VideoDecoder* ChipPlatform::openVideoDecoder(unsigned index) {
    if (index >= VIDEO_DECODERS) return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Later calls return the same decoder, so callers share it; no method closes one, and reset()
    // keeps it open. Test and creation are under one lock, so two first calls cannot make two
    // decoders.
    if (m_videoDecoders[index] == nullptr) m_videoDecoders[index].reset(new VideoDecoder(index));
    return m_videoDecoders[index].get();
}

AudioDecoder* ChipPlatform::audioDecoder(unsigned index) {
    return index < AUDIO_DECODERS ? m_audioDecoders[index].get() : nullptr;
}

AudioMixer* ChipPlatform::audioMixer(unsigned index) { return index < AUDIO_MIXERS ? m_mixers[index].get() : nullptr; }

Playpump* ChipPlatform::openPlaypump(unsigned index) {
    if (index >= PLAYPUMPS) return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Shared like a video decoder, and built on the demux input of the same number: index 2 gets
    // playback(2), the last one before the recording playback's input 3.
    if (m_playpumps[index] == nullptr) m_playpumps[index].reset(new Playpump(index, Demux::instance().playback(index)));
    return m_playpumps[index].get();
}

RecordingPlayback* ChipPlatform::recordingPlayback() { return m_recordingPlayback.get(); }

Recpump* ChipPlatform::openRecpump(unsigned index, const Recpump::OpenSettings& settings) {
    if (index >= RECPUMPS) return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    // A record pump is not shared: a second open is refused, and the first opener's settings stand
    // until closeRecpump() empties the slot.
    if (m_recpumps[index] != nullptr) return nullptr;
    m_recpumps[index].reset(new Recpump(index, settings));
    return m_recpumps[index].get();
}

void ChipPlatform::closeRecpump(Recpump* recpump) {
    if (recpump == nullptr) return;
    // Declared before the lock and so destroyed after it, as locals go in reverse order: the
    // pump's destructor runs with m_mutex free.
    std::unique_ptr<Recpump> closing;
    std::lock_guard<std::mutex> lock(m_mutex);
    // The index is read from the pump itself, so the pointer must be to a live pump. The slot is
    // emptied only if it holds this very pump.
    unsigned index = recpump->index();
    if (index < RECPUMPS && m_recpumps[index].get() == recpump) closing = std::move(m_recpumps[index]);
}

unsigned ChipPlatform::openRecpumps() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    unsigned n = 0;
    for (const auto& recpump : m_recpumps) n += recpump != nullptr;
    return n;
}

KeySlot* ChipPlatform::allocateKeySlot(const KeySlot::Settings& settings) {
    if (settings.engine != KeySlot::ENGINE_TRANSPORT && settings.engine != KeySlot::ENGINE_MEMORY) return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    // With 47 slots allocated this call makes the 48th; with 48 it returns null. The count and the
    // insert are under one lock, so two callers cannot both take the last place.
    if (m_keySlots.size() >= KEY_SLOTS) return nullptr;
    KeySlot* slot = new KeySlot(settings);
    m_keySlots.insert(slot);
    return slot;
}

void ChipPlatform::freeKeySlot(KeySlot* slot) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (slot == nullptr || m_keySlots.erase(slot) == 0) return;
    }
    // The demux must let go of the slot before the delete, or its PID channels would keep a
    // dangling pointer. m_mutex is already released, so it is not held during the call into the
    // demux.
    Demux::instance().clearKeySlot(slot);
    delete slot;
}

unsigned ChipPlatform::allocatedKeySlots() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<unsigned>(m_keySlots.size());
}

Dma* ChipPlatform::openDma() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_dma == nullptr) m_dma.reset(new Dma());
    return m_dma.get();
}

Timebase* ChipPlatform::timebase(unsigned index) { return index < TIMEBASES ? m_timebases[index].get() : nullptr; }

StcChannel* ChipPlatform::openStcChannel(unsigned index, const StcChannel::Settings& settings) {
    if (index >= StcChannel::CHANNELS) return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stcChannels[index] != nullptr) return nullptr;
    m_stcChannels[index].reset(new StcChannel(index, settings));
    // Counts successful opens only, and closing does not lower it: open, close, open gives 2.
    ++m_counters.stcChannelsOpened;
    return m_stcChannels[index].get();
}

void ChipPlatform::closeStcChannel(StcChannel* channel) {
    if (channel == nullptr) return;
    // Outlives the inner block that holds the lock, so the channel is destroyed with m_mutex free.
    // As in closeRecpump(), the channel must be live, since its own index picks the slot.
    std::unique_ptr<StcChannel> closing;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        unsigned index = channel->index();
        if (index >= StcChannel::CHANNELS || m_stcChannels[index].get() != channel) return;
        closing = std::move(m_stcChannels[index]);
    }
}

unsigned ChipPlatform::openStcChannels() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    unsigned n = 0;
    for (const auto& channel : m_stcChannels) n += channel != nullptr;
    return n;
}

VideoDecoderPrimer* ChipPlatform::openPrimer(VideoDecoder* decoder) {
    if (decoder == nullptr) return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    // The limit covers the primers of all decoders together: with 16 open, the next is refused
    // until one is closed.
    if (m_primers.size() >= PRIMERS) return nullptr;
    VideoDecoderPrimer* primer = new VideoDecoderPrimer(decoder);
    m_primers.insert(primer);
    return primer;
}

void ChipPlatform::closePrimer(VideoDecoderPrimer* primer) { eraseAndDelete(m_mutex, m_primers, primer); }

unsigned ChipPlatform::openPrimers() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<unsigned>(m_primers.size());
}

SyncChannel* ChipPlatform::createSyncChannel(const SyncChannel::Settings& settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    SyncChannel* channel = new SyncChannel(settings);
    m_syncChannels.insert(channel);
    ++m_counters.syncChannelsCreated;
    return channel;
}

void ChipPlatform::destroySyncChannel(SyncChannel* channel) { eraseAndDelete(m_mutex, m_syncChannels, channel); }

SyncMonitor* ChipPlatform::createSyncMonitor() {
    std::lock_guard<std::mutex> lock(m_mutex);
    SyncMonitor* monitor = new SyncMonitor();
    m_syncMonitors.insert(monitor);
    return monitor;
}

void ChipPlatform::destroySyncMonitor(SyncMonitor* monitor) { eraseAndDelete(m_mutex, m_syncMonitors, monitor); }

ChipPlatform::Counters ChipPlatform::counters() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_counters;
}

void ChipPlatform::setSpdifPresent(bool present) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_spdifPresent = present;
}

void ChipPlatform::reset() {
    // The opened objects are moved into these locals, so openPrimers() and openStcChannels() read
    // 0 as soon as the lock is released, and the destructors run without m_mutex.
    std::set<VideoDecoderPrimer*> primers;
    std::set<SyncChannel*> syncChannels;
    std::set<SyncMonitor*> monitors;
    std::unique_ptr<StcChannel> stcChannels[StcChannel::CHANNELS];
    VideoDecoder* videos[VIDEO_DECODERS] = {};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        primers.swap(m_primers);
        syncChannels.swap(m_syncChannels);
        monitors.swap(m_syncMonitors);
        for (unsigned i = 0; i < StcChannel::CHANNELS; ++i) stcChannels[i] = std::move(m_stcChannels[i]);
        // Video decoders stay open, so only their pointers are copied; these remain valid because
        // no method removes a decoder. A slot never opened gives null and is skipped below.
        for (unsigned i = 0; i < VIDEO_DECODERS; ++i) videos[i] = m_videoDecoders[i].get();
        m_spdifPresent = true;
        m_analogueOutputsPresent = true;
        m_counters = Counters();
    }
    // Each primer was built on a video decoder, so primers go before the decoders are reset.
    for (VideoDecoderPrimer* primer : primers) delete primer;
    for (VideoDecoder* video : videos) {
        if (video == nullptr) continue;
        video->reset();
        video->setSettings(VideoDecoder::Settings());
        video->setTrickRate(1000);
        video->failNextStart(0);
    }
    for (auto& decoder : m_audioDecoders) {
        decoder->stop();
        AudioDecoder::Settings settings;
        AudioDecoder::getDefaultSettings(&settings);
        decoder->setSettings(settings);
        decoder->setTrickRate(1000);
    }
    for (auto& mixer : m_mixers) mixer->reset();
    for (auto& timebase : m_timebases) timebase->reset();
    for (auto& display : m_displays) display->reset();
    m_dac.reset();
    m_spdif.reset();
    m_hdmi.reset();
    m_composite.reset();
    m_component.reset();
    m_graphics2D.reset();
    for (unsigned i = 0; i < PLAYPUMPS; ++i) {
        Playpump* playpump = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Only the pointer is read under the lock; stop() runs outside it. The playpump stays
            // open, so pointers from openPlaypump() survive the reset.
            playpump = m_playpumps[i].get();
        }
        if (playpump != nullptr) {
            playpump->stop();
            Playpump::Settings settings = Playpump::Settings();
            playpump->setSettings(settings);
        }
    }
    // The STC channels need no such loop: their unique_ptr array destroys them when reset()
    // returns, after these deletes.
    for (SyncChannel* channel : syncChannels) delete channel;
    for (SyncMonitor* monitor : monitors) delete monitor;
    // The clocks go last: decoders no longer read them.
}
