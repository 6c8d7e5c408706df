// Helpers of the SDT, NIT, RCT hub and time keeper tests: sections written into transport
// packets and handed to the file player's input of the simulated demux a few at a time (the
// hubs' pools hold few buffers), a tuner that only has an index, and section makers.
#ifndef TESTS_SLX_SIHUBTESTSUPPORT_H
#define TESTS_SLX_SIHUBTESTSUPPORT_H

#include "platform/chip/Demux.h"
#include "platform/chip/DemuxInput.h"
#include "porting/media/zaz_device_source.h"
#include "porting/media/zaz_section_filter.h"
#include "slx/acquisition/AnyTuner.h"
#include "slx/acquisition/SectionFilterPool.h"
#include "tests/slx/acquisition/HubTestSupport.h"
#include "tests/support/SectionBuilder.h"
#include "tests/support/TsPacketizer.h"

#include <map>
#include <string>
#include <vector>

namespace sihubtest {

using testsection::Bytes;

// The multiplex the hub tests lock.
inline const TransportStreamAddress kHere(21);
// A channel of the analogue network.
inline const TransportStreamAddress kAnalogue(5, ZAZ_Network(NETWORK_ANALOGUE));

class IndexTuner : public AnyTuner {
public:
    explicit IndexTuner(unsigned index = 0) : m_index(index) {}
    void attach(AnyTunerObserver&) override {}
    void detach(AnyTunerObserver&) override {}
    unsigned tunerId() const override { return m_index; }
    void currentTransportStreamAddress(TransportStreamAddress& address) const override { address = TransportStreamAddress(); }
    bool getSignalInfo(const TransportStreamAddress&, ZAZ_SignalParams&, ZAZ_TuneToParams&) const override { return false; }

private:
    unsigned m_index;
};

// Feeds sections into the file player's input, waiting after each until the demux, the filter
// bank and the pool hold nothing more of it (so no section is lost for want of a buffer).
class Feeder {
public:
    void feed(unsigned pid, const Bytes& section, const SectionFilterPool& pool) { feed(pid, std::vector<Bytes>{section}, pool); }
    void feed(unsigned pid, const std::vector<Bytes>& sections, const SectionFilterPool& pool) {
        auto it = m_packetizers.emplace(pid, testsupport::TsPacketizer(pid)).first;
        for (const Bytes& s : sections) {
            Bytes ts = it->second.packets({s}, false);
            Demux::instance().playback(ZAZ_PLAYBACK_INPUT_TS_PLAYER)->deliverPackets(ts.data(), static_cast<unsigned>(ts.size() / 188));
            EXPECT_TRUE(hubtest::waitFor(
                [&] {
                    Demux::instance().waitForCallbacks();
                    ZAZ_FilterBankCounters counters;
                    zaz_filter_bank_counters(&counters);
                    return Demux::instance().heldBytes() == 0 && counters.blocksInUse == 0 && pool.buffersLent() == 0;
                },
                10000));
        }
    }

private:
    std::map<unsigned, testsupport::TsPacketizer> m_packetizers;
};

inline Bytes serviceDescriptor(unsigned type, const char* provider, const char* name) {
    Bytes p = {static_cast<unsigned char>(type), static_cast<unsigned char>(std::string(provider).size())};
    p = testsection::operator+(p, testsection::text(provider));
    p.push_back(static_cast<unsigned char>(std::string(name).size()));
    p = testsection::operator+(p, testsection::text(name));
    return testsection::descriptor(0x48, p);
}

inline Bytes sdtSection(unsigned tid, unsigned tsid, unsigned onid, unsigned version, unsigned sectionNo, unsigned last,
                        const std::vector<testsection::Service>& services) {
    testsection::Header h;
    h.tid = tid;
    h.tidxt = tsid;
    h.version = version;
    h.sectionNo = sectionNo;
    h.lastSectionNo = last;
    return testsection::make(h, testsection::sdtBody(onid, services));
}

inline Bytes nitSection(unsigned tid, unsigned networkId, unsigned version, unsigned sectionNo, unsigned last, const Bytes& networkLoop,
                        const std::vector<testsection::TransportStream>& streams = {}) {
    testsection::Header h;
    h.tid = tid;
    h.tidxt = networkId;
    h.version = version;
    h.sectionNo = sectionNo;
    h.lastSectionNo = last;
    return testsection::make(h, testsection::networkBody(networkLoop, streams));
}

}  // namespace sihubtest

#endif
