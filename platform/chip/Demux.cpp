#include "platform/chip/Demux.h"

#include "platform/chip/KeySlot.h"

#include "platform/frontends/FrontendBoard.h"
#include "utilities/os/zidad_os.h"

#include <algorithm>
#include <cstring>

namespace {

const ZIDAD_TaskPriority kCallbackPriority = 4;

}  // namespace

Demux& Demux::instance() {
    // Never destroyed: packet sources and the call-back thread may still run while the process ends.
    static Demux* demux = new Demux();
    return *demux;
}

Demux::Demux() : m_dispatching(false), m_threadStarted(false), m_threadId() {
    for (unsigned i = 0; i < PARSER_BANDS; ++i) m_parserBands[i].reset(new DemuxInput(*this, DemuxInput::PARSER_BAND, i));
    for (unsigned i = 0; i < PLAYBACK_INPUTS; ++i) m_playbacks[i].reset(new DemuxInput(*this, DemuxInput::PLAYBACK, i));
    std::memset(m_indexUsed, 0, sizeof m_indexUsed);
}

DemuxInput* Demux::parserBand(unsigned band) { return band < PARSER_BANDS ? m_parserBands[band].get() : nullptr; }

DemuxInput* Demux::playback(unsigned index) { return index < PLAYBACK_INPUTS ? m_playbacks[index].get() : nullptr; }

// Opens a PID of an input, sharing the channel of that PID when it is open already. A parser
// band input puts itself on the front-end board at every open, so that it receives its tuner's
// packets again after the board was reset.
PidChannel* Demux::openPidChannel(DemuxInput* input, unsigned pid) {
    if (input == nullptr || pid >= DemuxInput::PIDS) return nullptr;
    PidChannel* channel = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::lock_guard<std::mutex> inputLock(input->m_mutex);
        channel = input->m_channels[pid];
        if (channel != nullptr) {
            ++channel->m_users;
        } else {
            unsigned index = 0;
            while (index < PID_CHANNELS && m_indexUsed[index]) ++index;
            if (index == PID_CHANNELS) return nullptr;
            m_indexUsed[index] = true;
            channel = new PidChannel(*input, pid, index);
            input->m_channels[pid] = channel;
            m_channels.insert(channel);
        }
    }
    if (input->kind() == DemuxInput::PARSER_BAND) {
        std::lock_guard<std::mutex> lock(m_registrationMutex);
        FrontendBoard::instance().registerSink(input->number(), input);
    }
    return channel;
}

void Demux::closePidChannel(PidChannel* channel) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (channel == nullptr || m_channels.count(channel) == 0) return;
    DemuxInput& input = channel->input();
    std::lock_guard<std::mutex> inputLock(input.m_mutex);
    if (--channel->m_users > 0) return;
    for (SectionFilter* filter : channel->m_filters) filter->stop();
    channel->m_filters.clear();
    input.m_channels[channel->pid()] = nullptr;
    m_indexUsed[channel->index()] = false;
    m_channels.erase(channel);
    delete channel;
}

unsigned Demux::openPidChannelCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<unsigned>(m_channels.size());
}

bool Demux::attachConsumer(PidChannel* channel, AnyPidChannelConsumer* consumer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (channel == nullptr || consumer == nullptr || m_channels.count(channel) == 0) return false;
    std::lock_guard<std::mutex> inputLock(channel->input().m_mutex);
    std::vector<AnyPidChannelConsumer*>& list = channel->m_consumers;
    if (std::find(list.begin(), list.end(), consumer) == list.end()) list.push_back(consumer);
    return true;
}

void Demux::detachConsumer(PidChannel* channel, AnyPidChannelConsumer* consumer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (channel == nullptr || m_channels.count(channel) == 0) return;
    std::lock_guard<std::mutex> inputLock(channel->input().m_mutex);
    std::vector<AnyPidChannelConsumer*>& list = channel->m_consumers;
    list.erase(std::remove(list.begin(), list.end(), consumer), list.end());
}

unsigned Demux::consumerBacklog(DemuxInput* input) const {
    if (input == nullptr) return 0;
    std::lock_guard<std::mutex> inputLock(input->m_mutex);
    unsigned backlog = 0;
    for (unsigned pid = 0; pid < DemuxInput::PIDS; ++pid) {
        const PidChannel* channel = input->m_channels[pid];
        if (channel == nullptr) continue;
        for (const AnyPidChannelConsumer* consumer : channel->m_consumers) backlog = std::max(backlog, consumer->backlogBytes());
    }
    return backlog;
}

void Demux::flushConsumers(DemuxInput* input) {
    if (input == nullptr) return;
    std::lock_guard<std::mutex> inputLock(input->m_mutex);
    for (unsigned pid = 0; pid < DemuxInput::PIDS; ++pid) {
        PidChannel* channel = input->m_channels[pid];
        if (channel == nullptr) continue;
        channel->m_assembler.reset();
        channel->m_pesAssembler.reset();
        channel->m_payloadStarted = false;
        channel->m_lastCounter = -1;
        for (AnyPidChannelConsumer* consumer : channel->m_consumers) consumer->discontinuity();
    }
}

PidChannel* Demux::pidChannelByIndex(unsigned index) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (PidChannel* channel : m_channels) {
        if (channel->index() == index) return channel;
    }
    return nullptr;
}

bool Demux::setKeySlot(PidChannel* channel, KeySlot* slot) {
    if (slot != nullptr && slot->engine() != KeySlot::ENGINE_TRANSPORT) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (channel == nullptr || m_channels.count(channel) == 0) return false;
    std::lock_guard<std::mutex> inputLock(channel->input().m_mutex);
    channel->m_keySlot = slot;
    return true;
}

KeySlot* Demux::keySlotOf(PidChannel* channel) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (channel == nullptr || m_channels.count(channel) == 0) return nullptr;
    std::lock_guard<std::mutex> inputLock(channel->input().m_mutex);
    return channel->m_keySlot;
}

void Demux::clearKeySlot(KeySlot* slot) {
    if (slot == nullptr) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (PidChannel* channel : m_channels) {
        std::lock_guard<std::mutex> inputLock(channel->input().m_mutex);
        if (channel->m_keySlot == slot) channel->m_keySlot = nullptr;
    }
}

SectionFilter* Demux::openSectionFilter(const SectionFilter::OpenSettings& settings) {
    if (settings.bufferSize < SectionFilter::ALIGNMENT) return nullptr;
    if (!ensureCallbackThread()) return nullptr;
    SectionFilter* filter = new SectionFilter(settings);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_filters.insert(filter);
    return filter;
}

// Stops and frees a filter. Its pending call-backs are dropped; one that runs at this moment is
// waited for, unless this is that call-back's own thread.
void Demux::closeSectionFilter(SectionFilter* filter) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (filter == nullptr || m_filters.count(filter) == 0) return;
        detach(filter);
        m_filters.erase(filter);
    }
    {
        std::unique_lock<std::mutex> lock(m_callbackMutex);
        m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), filter), m_pending.end());
        filter->m_pendingEvents = 0;
        filter->m_queuedForCallbacks = false;
        if (!isCallbackThread()) {
            m_roundDone.wait(lock, [&] {
                return std::find(m_inFlight.begin(), m_inFlight.end(), filter) == m_inFlight.end();
            });
        } else {
            std::replace(m_inFlight.begin(), m_inFlight.end(), filter, static_cast<SectionFilter*>(nullptr));
        }
    }
    delete filter;
}

void Demux::detach(SectionFilter* filter) {
    if (!filter->isStarted()) return;
    PidChannel* channel = filter->startSettings().pidChannel;
    if (channel == nullptr || m_channels.count(channel) == 0) {
        filter->stop();
        return;
    }
    std::lock_guard<std::mutex> inputLock(channel->input().m_mutex);
    std::vector<SectionFilter*>& list = channel->m_filters;
    list.erase(std::remove(list.begin(), list.end(), filter), list.end());
    filter->stop();
}

int Demux::startSectionFilter(SectionFilter* filter, const SectionFilter::StartSettings& settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (filter == nullptr || m_filters.count(filter) == 0) return ERROR_BAD_ARGUMENT;
    PidChannel* channel = settings.pidChannel;
    if (channel == nullptr || m_channels.count(channel) == 0 || settings.format < SectionFilter::FORMAT_PSI ||
        settings.format > SectionFilter::FORMAT_PES_SAVE_ALL) {
        return ERROR_BAD_ARGUMENT;
    }
    if (filter->isStarted() && filter->startSettings().pidChannel == channel) {
        // Already running on this channel: new settings at once, nothing in between is lost.
        std::lock_guard<std::mutex> inputLock(channel->input().m_mutex);
        filter->reprogram(settings);
        return OK;
    }
    detach(filter);
    std::lock_guard<std::mutex> inputLock(channel->input().m_mutex);
    // A channel that starts filtering waits for the next section (or PES) start.
    bool formatIsNew = true;
    for (SectionFilter* running : channel->m_filters) {
        if (running->format() == settings.format) formatIsNew = false;
    }
    if (formatIsNew) {
        if (settings.format == SectionFilter::FORMAT_PSI) channel->m_assembler.reset();
        if (settings.format == SectionFilter::FORMAT_PES) channel->m_pesAssembler.reset();
        if (settings.format == SectionFilter::FORMAT_PES_SAVE_ALL) {
            channel->m_payloadStarted = false;
            channel->m_lastCounter = -1;
        }
    }
    filter->start(settings);
    channel->m_filters.push_back(filter);
    return OK;
}

void Demux::stopSectionFilter(SectionFilter* filter) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (filter == nullptr || m_filters.count(filter) == 0) return;
    detach(filter);
}

unsigned Demux::openSectionFilterCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<unsigned>(m_filters.size());
}

void Demux::raise(SectionFilter* filter, unsigned events) {
    DemuxInput::Touched touched = {filter, events};
    raise(&touched, 1);
}

// The events of a whole batch with at most one wake-up of the call-back thread. A filter whose
// only event is data ready, with nothing of it waiting for the call-back thread, is told at once
// when its owner asks for that; what it refuses goes the ordinary way. Runs under the delivering
// input's lock, so a filter raised here is not closed meanwhile.
void Demux::raise(const DemuxInput::Touched* touched, unsigned count) {
    enum { MOST_AT_ONCE = 32 };
    bool toldAtOnce[MOST_AT_ONCE] = {};
    bool anyAtOnce = false;
    {
        std::lock_guard<std::mutex> lock(m_callbackMutex);
        for (unsigned i = 0; i < count && i < MOST_AT_ONCE; ++i) {
            const SectionFilter* filter = touched[i].filter;
            toldAtOnce[i] = touched[i].events == SectionFilter::EVENT_DATA_READY && !filter->m_queuedForCallbacks &&
                            filter->openSettings().dataReadyAtOnce.function != nullptr;
            anyAtOnce = anyAtOnce || toldAtOnce[i];
        }
    }
    unsigned left = count;
    if (anyAtOnce) {
        // The owners' receivers are woken once, after all the notices of the batch.
        ZIDAD_MessageWakeupsHold();
        for (unsigned i = 0; i < count && i < MOST_AT_ONCE; ++i) {
            if (!toldAtOnce[i]) continue;
            const SectionFilter::AtOnceCallback& notice = touched[i].filter->openSettings().dataReadyAtOnce;
            toldAtOnce[i] = notice.function(notice.context, notice.param);
            if (toldAtOnce[i]) --left;
        }
        ZIDAD_MessageWakeupsRelease();
    }
    if (left == 0) return;
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(m_callbackMutex);
        for (unsigned i = 0; i < count; ++i) {
            if (i < MOST_AT_ONCE && toldAtOnce[i]) continue;
            SectionFilter* filter = touched[i].filter;
            filter->m_pendingEvents |= touched[i].events;
            if (filter->m_queuedForCallbacks) continue;
            filter->m_queuedForCallbacks = true;
            // The call-back thread waits only while nothing is pending.
            if (m_pending.empty()) wake = true;
            m_pending.push_back(filter);
        }
    }
    // Told after the lock is let go, so that the woken thread does not run into it at once.
    if (wake) m_callbackWake.notify_one();
}

void Demux::waitForCallbacks() {
    std::unique_lock<std::mutex> lock(m_callbackMutex);
    m_roundDone.wait(lock, [this] { return m_pending.empty() && !m_dispatching; });
}

bool Demux::callbacksPending() {
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    return !m_pending.empty() || m_dispatching;
}

unsigned Demux::heldBytes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    unsigned held = 0;
    for (SectionFilter* filter : m_filters) held += filter->heldBytes();
    return held;
}

bool Demux::isCallbackThread() const { return m_threadStarted && pthread_equal(m_threadId, pthread_self()); }

bool Demux::ensureCallbackThread() {
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    if (!m_threadStarted) m_threadStarted = m_thread.initialise(this, 0, kCallbackPriority, "demux callbacks");
    return m_threadStarted;
}

// The call-back thread: hands out the events of the filters in the order they were raised, data
// ready last for each filter, without holding any lock of the demux. The messages the call-backs
// of a round post wake their receivers once, when the round's calls are done: before the round
// ends, which closeSectionFilter waits for, so the owner of a filter that closes it before it ends
// its queues keeps them alive until then.
void Demux::threadMain() {
    struct Call {
        SectionFilter::Callback callback;
        size_t filter;  // index into m_inFlight
    };
    std::vector<Call> calls;
    std::unique_lock<std::mutex> lock(m_callbackMutex);
    m_threadId = pthread_self();
    for (;;) {
        m_callbackWake.wait(lock, [this] { return !m_pending.empty(); });
        m_inFlight.swap(m_pending);
        m_pending.clear();
        calls.clear();
        for (size_t i = 0; i < m_inFlight.size(); ++i) {
            SectionFilter* filter = m_inFlight[i];
            unsigned events = filter->m_pendingEvents;
            filter->m_pendingEvents = 0;
            filter->m_queuedForCallbacks = false;
            const SectionFilter::OpenSettings& open = filter->openSettings();
            if (events & SectionFilter::EVENT_CRC_ERROR) calls.push_back(Call{open.crcError, i});
            if (events & SectionFilter::EVENT_LENGTH_ERROR) calls.push_back(Call{open.psiLengthError, i});
            if (events & SectionFilter::EVENT_PES_LENGTH_ERROR) calls.push_back(Call{open.pesLengthError, i});
            if (events & SectionFilter::EVENT_OVERFLOW) calls.push_back(Call{open.overflow, i});
            if (events & SectionFilter::EVENT_DATA_READY) calls.push_back(Call{open.dataReady, i});
        }
        m_dispatching = true;
        ZIDAD_MessageWakeupsHold();
        for (const Call& call : calls) {
            // A filter closed from an earlier call-back of this round is skipped.
            if (m_inFlight[call.filter] == nullptr || call.callback.function == nullptr) continue;
            lock.unlock();
            call.callback.function(call.callback.context, call.callback.param);
            lock.lock();
        }
        // Without the lock, which the threads delivering packets take to raise events.
        lock.unlock();
        ZIDAD_MessageWakeupsRelease();
        lock.lock();
        m_inFlight.clear();
        m_dispatching = false;
        m_roundDone.notify_all();
    }
}

void Demux::reset() {
    std::vector<SectionFilter*> filters;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        filters.assign(m_filters.begin(), m_filters.end());
    }
    for (SectionFilter* filter : filters) closeSectionFilter(filter);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (PidChannel* channel : m_channels) {
        DemuxInput& input = channel->input();
        std::lock_guard<std::mutex> inputLock(input.m_mutex);
        input.m_channels[channel->pid()] = nullptr;
        m_indexUsed[channel->index()] = false;
        delete channel;
    }
    m_channels.clear();
    std::lock_guard<std::mutex> registration(m_registrationMutex);
    for (unsigned band = 0; band < PARSER_BANDS; ++band) FrontendBoard::instance().registerSink(band, nullptr);
    for (unsigned i = 0; i < PARSER_BANDS; ++i) m_parserBands[i]->resetCounters();
    for (unsigned i = 0; i < PLAYBACK_INPUTS; ++i) m_playbacks[i]->resetCounters();
}
