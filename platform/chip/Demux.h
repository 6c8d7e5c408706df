// Demux: the transport demultiplexer of the simulated chip. It has one input per parser band
// (parser band n carries tuner n's packets, registered with the front-end board when a channel is
// first opened on it) and playback inputs, PID channels on those inputs, and message filters that
// deliver whole sections. Call-backs of the message filters run on the demux's own call-back
// thread ("demux callbacks"), never on the thread that delivers packets, as on a real chip. The
// one exception is a filter's data-ready notice given at once (SectionFilter::OpenSettings::
// dataReadyAtOnce), which runs at the end of the delivering thread's batch and must not wait.
//
// A message filter is opened, started on a PID channel, stopped and closed here; its owner reads
// it through SectionFilter::getBuffer / readComplete. Once closeSectionFilter returns, none of
// that filter's call-backs runs any more (except when it is closed from one of its own
// call-backs), so a call-back context may be freed then.
#ifndef PLATFORM_CHIP_DEMUX_H
#define PLATFORM_CHIP_DEMUX_H

#include "platform/chip/DemuxInput.h"
#include "platform/chip/PidChannel.h"
#include "platform/chip/SectionFilter.h"
#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class Demux : private ZidadThreadTarget {
public:
    enum { PARSER_BANDS = 8, PLAYBACK_INPUTS = 4, PID_CHANNELS = 256, NO_PID = 0x2000 };
    // Results of startSectionFilter.
    enum { OK = 0, ERROR_BAD_ARGUMENT = 2 };

    static Demux& instance();

    // The input of a parser band or a playback; null beyond the chip's inputs.
    DemuxInput* parserBand(unsigned band);
    DemuxInput* playback(unsigned index);

    // Opens the PID (0 to 0x1FFF) on the input; the existing channel with one more user when it is
    // open already. Null for a bad PID or when all channels are in use.
    PidChannel* openPidChannel(DemuxInput* input, unsigned pid);
    // One user less; the channel goes with its last user, stopping any filter still started on it.
    void closePidChannel(PidChannel* channel);
    unsigned openPidChannelCount() const;
    // Gives the channel's packets (or a playpump's elementary stream) to the consumer as well;
    // false for an unknown channel. Once detachConsumer returns, the consumer is not called any
    // more. A consumer attached twice is called once.
    bool attachConsumer(PidChannel* channel, AnyPidChannelConsumer* consumer);
    void detachConsumer(PidChannel* channel, AnyPidChannelConsumer* consumer);
    // The largest backlog among the consumers of the input's channels.
    unsigned consumerBacklog(DemuxInput* input) const;
    // Tells every consumer of the input's channels that the stream jumps, and forgets what the
    // channels were reassembling (a playback seeking).
    void flushConsumers(DemuxInput* input);
    // The open channel with that index, null when none. The channel may close afterwards: a
    // caller uses it only through calls that check it again.
    PidChannel* pidChannelByIndex(unsigned index) const;

    // Descrambling: the channel's packets pass through the key slot (of the transport engine)
    // first; null takes it off. False for an unknown channel or a memory-engine slot.
    bool setKeySlot(PidChannel* channel, KeySlot* slot);
    // The slot of a channel, null when none or unknown.
    KeySlot* keySlotOf(PidChannel* channel) const;
    // Takes the slot off every channel that has it (the slot is being freed).
    void clearKeySlot(KeySlot* slot);

    // A message filter with its own ring; null when the settings give no ring.
    SectionFilter* openSectionFilter(const SectionFilter::OpenSettings& settings);
    void closeSectionFilter(SectionFilter* filter);
    // Starts the filter on the settings' PID channel with an empty ring; a filter already running
    // on that channel takes the new settings at once and keeps what its ring holds.
    // ERROR_BAD_ARGUMENT for an unknown filter or channel, or an unknown format.
    int startSectionFilter(SectionFilter* filter, const SectionFilter::StartSettings& settings);
    // Stops it; its ring empties. Nothing for a filter that is not started.
    void stopSectionFilter(SectionFilter* filter);
    unsigned openSectionFilterCount() const;

    // Returns once every call-back raised before the call has run (tests and benchmarks).
    void waitForCallbacks();
    // Whether a call-back raised so far has still to run (tests and benchmarks).
    bool callbacksPending();
    // Bytes held in the rings of all open filters, not yet read by their owners.
    unsigned heldBytes() const;

    // Closes every filter and channel and takes the inputs off the front-end board (tests).
    void reset();

private:
    friend class DemuxInput;

    Demux();
    ~Demux() = delete;
    Demux(const Demux&) = delete;
    Demux& operator=(const Demux&) = delete;

    // From the inputs: call-back events of a filter, for the call-back thread.
    void raise(SectionFilter* filter, unsigned events);
    void raise(const DemuxInput::Touched* touched, unsigned count);
    void threadMain() override;
    bool isCallbackThread() const;
    bool ensureCallbackThread();
    // Takes the filter off its channel (under its input's lock).
    void detach(SectionFilter* filter);

    std::unique_ptr<DemuxInput> m_parserBands[PARSER_BANDS];
    std::unique_ptr<DemuxInput> m_playbacks[PLAYBACK_INPUTS];

    mutable std::mutex m_mutex;  // guards the sets and the index table below; taken before an input's lock
    std::set<PidChannel*> m_channels;
    std::set<SectionFilter*> m_filters;
    bool m_indexUsed[PID_CHANNELS];
    std::mutex m_registrationMutex;  // serialises the registration of inputs with the board

    // The call-back side.
    std::mutex m_callbackMutex;  // guards the fields below and each filter's pending events
    std::condition_variable m_callbackWake;  // the call-back thread waits here for events
    std::condition_variable m_roundDone;     // closes and waitForCallbacks wait here for a round's end
    std::vector<SectionFilter*> m_pending;
    std::vector<SectionFilter*> m_inFlight;
    bool m_dispatching;
    ZidadThread m_thread;
    bool m_threadStarted;
    pthread_t m_threadId;
};

#endif
