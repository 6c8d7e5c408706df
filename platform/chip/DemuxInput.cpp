#include "platform/chip/DemuxInput.h"

#include "platform/chip/Demux.h"
#include "platform/chip/KeySlot.h"
#include "utilities/QuoltCrc.h"

#include <cstring>

namespace {

// The CRC verdict of a whole section: long-form sections and the time offset table carry a
// CRC_32 over the whole section that must leave zero; other sections have none and pass.
bool crcPasses(const unsigned char* section, unsigned length) {
    bool hasCrc = (section[1] & 0x80) != 0 || section[0] == 0x73;
    if (!hasCrc) return true;
    if (length < 7) return false;
    return Quolt_CalculateCrcValue(0xFFFFFFFFul, section, length) == 0;
}

// The packets whose headers are asked for from memory ahead of the one being read.
const unsigned HEADERS_AHEAD = 32;

// Asks for the cache line of a packet's four header bytes (two lines when they straddle one).
inline void prefetchHeader(const uint8_t* packet) {
    __builtin_prefetch(packet);
    __builtin_prefetch(packet + 3);
}

}  // namespace

// Hands the sections of one channel to the filters started on it.
class DemuxInput::Distributor : public SectionAssembler::Output {
public:
    explicit Distributor(DemuxInput& input) : m_input(input), m_channel(nullptr) {}

    void setChannel(PidChannel* channel) { m_channel = channel; }

    void section(const unsigned char* bytes, unsigned length) override {
        ++m_input.m_counters.sections;
        bool verdictKnown = false;
        bool verdict = true;
        for (SectionFilter* filter : m_channel->m_filters) {
            if (!filter->accepts(bytes, length)) continue;
            if (!verdictKnown) {
                verdict = crcPasses(bytes, length);
                verdictKnown = true;
            }
            unsigned events = filter->write(bytes, length, verdict);
            if (events != 0) m_input.touch(filter, events);
        }
    }

    void sectionTooLong() override {
        for (SectionFilter* filter : m_channel->m_filters) m_input.touch(filter, filter->noteLengthError());
    }

private:
    DemuxInput& m_input;
    PidChannel* m_channel;
};

// Hands the PES packets of one channel to its filters capturing whole PES packets.
class DemuxInput::PesDistributor : public PesAssembler::Output {
public:
    explicit PesDistributor(DemuxInput& input) : m_input(input), m_channel(nullptr) {}

    void setChannel(PidChannel* channel) { m_channel = channel; }

    void pes(const PesAssembler::Pes& pes) override {
        for (SectionFilter* filter : m_channel->m_filters) {
            if (filter->format() == SectionFilter::FORMAT_PES) m_input.touch(filter, filter->writeMessage(pes.bytes, pes.size));
        }
    }

private:
    DemuxInput& m_input;
    PidChannel* m_channel;
};

DemuxInput::DemuxInput(Demux& demux, Kind kind, unsigned number)
    : m_demux(demux), m_kind(kind), m_number(number), m_counters(), m_touchedCount(0) {
    for (unsigned pid = 0; pid < PIDS; ++pid) m_channels[pid] = nullptr;
}

DemuxInput::~DemuxInput() {}

DemuxInput::Counters DemuxInput::counters() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    Counters counters = m_counters;
    for (unsigned pid = 0; pid < PIDS; ++pid) {
        if (m_channels[pid] != nullptr) counters.continuityErrors += m_channels[pid]->m_assembler.counters().continuityErrors;
    }
    return counters;
}

void DemuxInput::resetCounters() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_counters = Counters();
}

// Remembers a filter's events of this batch (raised all at once when the batch is done, or now
// when the list is full).
void DemuxInput::touch(SectionFilter* filter, unsigned events) {
    if (events == 0) return;
    for (unsigned i = 0; i < m_touchedCount; ++i) {
        if (m_touched[i].filter == filter) {
            m_touched[i].events |= events;
            return;
        }
    }
    if (m_touchedCount == sizeof m_touched / sizeof m_touched[0]) {
        m_demux.raise(filter, events);
        return;
    }
    m_touched[m_touchedCount++] = Touched{filter, events};
}

// The payload bytes of a packet for the filters capturing every payload byte: from the first PES
// start on, until a continuity jump (which waits for the next start).
void DemuxInput::savePayload(PidChannel* channel, const uint8_t* packet) {
    unsigned control = (packet[3] >> 4) & 3;
    if ((packet[1] & 0x80) != 0 || (control & 1) == 0) return;
    unsigned offset = 4;
    bool discontinuity = false;
    if (control & 2) {
        if (packet[4] > 182) return;
        if (packet[4] > 0) discontinuity = (packet[5] & 0x80) != 0;
        offset = 5 + packet[4];
    }
    int counter = packet[3] & 0x0F;
    if (channel->m_lastCounter >= 0 && !discontinuity) {
        if (counter == channel->m_lastCounter) return;  // a repeated packet
        if (counter != ((channel->m_lastCounter + 1) & 0x0F)) channel->m_payloadStarted = false;
    }
    channel->m_lastCounter = counter;
    if (packet[1] & 0x40) channel->m_payloadStarted = true;
    if (!channel->m_payloadStarted || offset >= PACKET_SIZE) return;
    for (SectionFilter* filter : channel->m_filters) {
        if (filter->format() == SectionFilter::FORMAT_PES_SAVE_ALL) touch(filter, filter->writeMessage(packet + offset, PACKET_SIZE - offset));
    }
}

void DemuxInput::deliverPackets(const uint8_t* packets, unsigned count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Distributor distributor(*this);
    PesDistributor pesDistributor(*this);
    uint8_t clear[PACKET_SIZE];
    m_touchedCount = 0;
    m_counters.packets += count;
    // The packets come from memory, and the processor does not foresee reads at a packet's
    // stride: each header is asked for this many packets ahead of its turn, so that most packets
    // (of PIDs with no channel) cost their look-up, not a wait for memory.
    for (unsigned i = 0; i < count && i < HEADERS_AHEAD; ++i) prefetchHeader(packets + i * PACKET_SIZE);
    for (unsigned i = 0; i < count; ++i) {
        const uint8_t* packet = packets + i * PACKET_SIZE;
        if (i + HEADERS_AHEAD < count) prefetchHeader(packet + HEADERS_AHEAD * PACKET_SIZE);
        if (packet[0] != 0x47) {
            ++m_counters.syncErrors;
            continue;
        }
        unsigned pid = ((packet[1] & 0x1Fu) << 8) | packet[2];
        PidChannel* channel = m_channels[pid];
        if (channel == nullptr) continue;
        if (channel->m_keySlot != nullptr) {
            std::memcpy(clear, packet, PACKET_SIZE);
            channel->m_keySlot->processPacket(clear);
            packet = clear;
        }
        for (AnyPidChannelConsumer* consumer : channel->m_consumers) consumer->transportPacket(packet);
        if (channel->m_filters.empty()) continue;
        bool sections = false;
        bool pes = false;
        bool saveAll = false;
        for (SectionFilter* filter : channel->m_filters) {
            switch (filter->format()) {
            case SectionFilter::FORMAT_PSI: sections = true; break;
            case SectionFilter::FORMAT_PES: pes = true; break;
            case SectionFilter::FORMAT_PES_SAVE_ALL: saveAll = true; break;
            default: touch(filter, filter->writeMessage(packet, PACKET_SIZE)); break;
            }
        }
        if (sections) {
            distributor.setChannel(channel);
            channel->m_assembler.packet(packet, distributor);
        }
        if (pes) {
            pesDistributor.setChannel(channel);
            channel->m_pesAssembler.packet(packet, pesDistributor);
        }
        if (saveAll) savePayload(channel, packet);
    }
    // Raised under the input's lock, so that a filter stopped and closed meanwhile is never
    // raised after its close has cleared its events.
    if (m_touchedCount > 0) m_demux.raise(m_touched, m_touchedCount);
    m_touchedCount = 0;
}

bool DemuxInput::deliverElementaryStream(const uint8_t* data, unsigned size) {
    std::lock_guard<std::mutex> lock(m_mutex);
    bool taken = false;
    for (unsigned pid = 0; pid < PIDS; ++pid) {
        PidChannel* channel = m_channels[pid];
        if (channel == nullptr) continue;
        for (AnyPidChannelConsumer* consumer : channel->m_consumers) {
            consumer->elementaryData(data, size);
            taken = true;
        }
    }
    return taken;
}
