#include "platform/chip/Record.h"

#include "platform/chip/ChipResult.h"
#include "platform/chip/Demux.h"
#include "platform/chip/Dma.h"
#include "platform/chip/Recpump.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

const ZIDAD_TaskPriority kWriterPriority = 3;
// The most one write takes from the recpump.
const size_t kBatchBytes = 752 * 1024;

}  // namespace

void Record::getDefaultSettings(Settings* settings) { std::memset(settings, 0, sizeof *settings); }

void Record::getDefaultPidSettings(PidSettings* settings) {
    std::memset(settings, 0, sizeof *settings);
    settings->pidType = PID_TYPE_OTHER;
}

Record::Record()
    : m_started(false),
      m_stopping(false),
      m_file(nullptr),
      m_appended(0),
      m_taken(0),
      m_lostToFile(0),
      m_overflowing(false),
      m_failing(false),
      m_status() {
    getDefaultSettings(&m_settings);
}

Record::~Record() {
    stop();
    removeAllPidChannels();
}

void Record::getSettings(Settings* settings) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    *settings = m_settings;
}

int Record::setSettings(const Settings& settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_started) return CHIP_ERROR_BUSY;
    m_settings = settings;
    return CHIP_OK;
}

int Record::addPidChannel(PidChannel* channel, const PidSettings& settings) {
    if (channel == nullptr) return CHIP_ERROR_BAD_ARGUMENT;
    bool attach = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_channels.size() >= MAX_PID_CHANNELS) return CHIP_ERROR_BUSY;
        for (const Channel& c : m_channels) {
            if (c.channel == channel) return CHIP_ERROR_BUSY;
        }
        Channel c;
        c.channel = channel;
        c.pid = channel->pid();
        c.settings = settings;
        if (settings.index) c.indexer.reset(new PictureIndexer(settings.pidType == PID_TYPE_VIDEO, settings.codec));
        m_channels.push_back(std::move(c));
        attach = m_started;
    }
    // The demux's locks are taken outside the record's: packets arrive under them.
    if (attach) Demux::instance().attachConsumer(channel, this);
    return CHIP_OK;
}

int Record::removePidChannel(PidChannel* channel) {
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = std::find_if(m_channels.begin(), m_channels.end(), [channel](const Channel& c) { return c.channel == channel; });
        if (it != m_channels.end()) {
            m_channels.erase(it);
            found = true;
        }
    }
    if (!found) return CHIP_ERROR_BAD_ARGUMENT;
    Demux::instance().detachConsumer(channel, this);
    return CHIP_OK;
}

void Record::removeAllPidChannels() {
    std::vector<PidChannel*> channels;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Channel& c : m_channels) channels.push_back(c.channel);
        m_channels.clear();
    }
    for (PidChannel* channel : channels) Demux::instance().detachConsumer(channel, this);
}

unsigned Record::pidChannelCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<unsigned>(m_channels.size());
}

int Record::start(AnyRecordFile* file) {
    std::vector<PidChannel*> channels;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_started) return CHIP_ERROR_BUSY;
        if (file == nullptr || m_settings.recpump == nullptr) return CHIP_ERROR_BAD_ARGUMENT;
        m_settings.recpump->clear();
        m_file = file;
        m_appended = 0;
        m_taken = 0;
        m_lostToFile = 0;
        m_pendingEntries.clear();
        m_overflowing = false;
        m_failing = false;
        m_status = Status();
        m_stopping = false;
        for (Channel& c : m_channels) {
            if (c.indexer) c.indexer->reset();
            channels.push_back(c.channel);
        }
        m_started = true;
        if (!m_thread.initialise(this, 0, kWriterPriority, "record writer")) {
            m_started = false;
            m_file = nullptr;
            return CHIP_ERROR_NOT_AVAILABLE;
        }
    }
    for (PidChannel* channel : channels) Demux::instance().attachConsumer(channel, this);
    return CHIP_OK;
}

void Record::stop() {
    std::vector<PidChannel*> channels;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_started) return;
        for (const Channel& c : m_channels) channels.push_back(c.channel);
    }
    for (PidChannel* channel : channels) Demux::instance().detachConsumer(channel, this);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_wake.notify_all();
    }
    m_thread.terminate();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_started = false;
    m_file = nullptr;
}

bool Record::isStarted() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_started;
}

Record::Status Record::status() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    Status status = m_status;
    status.started = m_started;
    if (m_settings.recpump != nullptr) {
        Recpump::Status pump = m_settings.recpump->status();
        status.fifoDepth = pump.fifoDepth;
        status.fifoSize = pump.fifoSize;
        status.overflowBytes = pump.overflowBytes;
    }
    return status;
}

void Record::transportPacket(const uint8_t* packet) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_started || m_stopping || m_settings.recpump == nullptr) return;
    unsigned pid = ((packet[1] & 0x1Fu) << 8) | packet[2];
    uint64_t offset = m_appended;
    if (!m_settings.recpump->put(packet)) {
        if (!m_overflowing) {
            m_overflowing = true;
            ChipNotifier::instance().post(m_settings.overflowCallback);
        }
        return;
    }
    m_overflowing = false;
    m_appended += Recpump::PACKET_SIZE;
    for (Channel& c : m_channels) {
        if (c.pid != pid || !c.indexer) continue;
        NavigationEntry entry;
        if (c.indexer->packet(packet, offset, &entry)) m_pendingEntries.push_back(entry);
        break;
    }
    unsigned threshold = m_settings.recpump->openSettings().dataReadyThreshold;
    if (threshold != 0 && m_settings.recpump->depth() >= threshold) m_wake.notify_one();
}

bool Record::writeBatch(bool all, std::vector<uint8_t>& buffer) {
    Recpump* recpump;
    Dma* dma;
    KeySlot* keySlot;
    AnyRecordFile* file;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        recpump = m_settings.recpump;
        dma = m_settings.dma;
        keySlot = m_settings.keySlot;
        file = m_file;
    }
    size_t depth = recpump->depth();
    size_t want = std::min(depth, kBatchBytes);
    // Whole units keep every later write on a packet and a cipher block; the rest waits for
    // more, unless the recording ends.
    if (!all) want -= want % WRITE_UNIT;
    if (want == 0) return false;
    buffer.resize(want);
    size_t n = recpump->take(buffer.data(), want);
    if (n == 0) return false;
    uint64_t batchStart;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        batchStart = m_taken;
        m_taken += n;
    }
    int error = 0;
    if (dma != nullptr && keySlot != nullptr) error = dma->transfer(keySlot, buffer.data(), n) == 0 ? 0 : EIO;
    if (error == 0) error = file->writeData(buffer.data(), n);
    std::vector<NavigationEntry> entries;
    uint64_t shift;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto end = std::find_if(m_pendingEntries.begin(), m_pendingEntries.end(),
                                [&](const NavigationEntry& e) { return e.offset >= batchStart + n; });
        entries.assign(m_pendingEntries.begin(), end);
        m_pendingEntries.erase(m_pendingEntries.begin(), end);
        if (error != 0) {
            // The file goes on after the lost bytes: later entries move back by them, and the
            // entries of this batch are gone.
            m_lostToFile += n;
            entries.clear();
            ++m_status.writeErrors;
            m_status.lastError = error;
            if (!m_failing) {
                m_failing = true;
                ChipNotifier::instance().post(m_settings.errorCallback);
            }
        } else {
            m_failing = false;
        }
        shift = m_lostToFile;
    }
    for (NavigationEntry& entry : entries) entry.offset -= shift;
    if (!entries.empty() && file->writeIndex(entries.data(), entries.size()) != 0) entries.clear();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_status.bytesRecorded = file->bytesWritten();
    if (!entries.empty()) {
        m_status.entriesIndexed += entries.size();
        m_status.lastPictureTimeMs = std::max(m_status.lastPictureTimeMs, entries.back().timeMs);
    }
    return true;
}

void Record::threadMain() {
    std::vector<uint8_t> buffer;
    for (;;) {
        bool stopping;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            unsigned threshold = m_settings.recpump->openSettings().dataReadyThreshold;
            m_wake.wait_for(lock, std::chrono::milliseconds(POLL_MS), [&] {
                return m_stopping || (threshold != 0 && m_settings.recpump->depth() >= threshold);
            });
            stopping = m_stopping;
        }
        while (writeBatch(stopping, buffer)) {
        }
        if (stopping) return;
    }
}
