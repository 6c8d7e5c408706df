// The range search job on the simulated broadcast: tuner 0 of the PC product with its hubs and
// the service finder behind its proxy, multiplexes of a few services made here, and the job's
// reports taken off a queue as the control task takes them.
#include "slx/scan/AlternativeFrequencyStorage.h"
#include "slx/scan/TransportStreamListRangeSearchIterator.h"
#include "slx/selection/TerrestrialRangeSearchIterator.h"
#include "slx/selection/TerrestrialRangeSearchNITProcessor.h"
#include "tests/slx/scan/tuners/RangeSearchOnAir.h"
#include "tests/slx/acquisition/MemoryStorage.h"
#include "tests/slx/selection/tuners/TunerControlTestSupport.h"
#include "tests/support/TestCountries.h"

#include <algorithm>

namespace rangesearchjobonairtest {

namespace {

using rangesearchtest::NitEntry;
using rangesearchtest::Report;
using rangesearchtest::ReportCollector;
using rangesearchtest::scanMultiplex;

using testcountry::NORWAY, testcountry::UK;
const int STARTED = ServiceListMessage::CHANNEL_STARTED, RESULT = ServiceListMessage::CHANNEL_RESULT;

unsigned khz(int ukChannel) { return 306000 + 8000 * static_cast<unsigned>(ukChannel); }

// A tuner that seeks channel by channel over tuner 0, as a delivery system with a blind seek of
// its own does: every channel it passes without a lock is reported as in progress, a lock stops
// the seek until it is continued, and the end of the range is reported as a failed lock. Every
// other call goes to tuner 0.
class SeekingTuner : public AnyTuner, public AnyTunerObserver {
public:
    explicit SeekingTuner(AnyTuner& tuner) : m_tuner(tuner) { m_tuner.attach(*this); }
    ~SeekingTuner() override { m_tuner.detach(*this); }

    void attach(AnyTunerObserver& o) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_observers.push_back(&o);
    }
    void detach(AnyTunerObserver& o) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), &o), m_observers.end());
    }
    unsigned tunerId() const override { return m_tuner.tunerId(); }
    void currentTransportStreamAddress(TransportStreamAddress& a) const override { m_tuner.currentTransportStreamAddress(a); }
    bool getSignalInfo(const TransportStreamAddress& a, ZAZ_SignalParams& s, ZAZ_TuneToParams& t) const override {
        return m_tuner.getSignalInfo(a, s, t);
    }
    bool getSignalInfo(ZAZ_SignalParams& s, ZAZ_TuneToParams& t) const override { return m_tuner.getSignalInfo(s, t); }
    bool setCurrentTunerChannel(const TransportStreamAddress& a, bool bypass) override { return m_tuner.setCurrentTunerChannel(a, bypass); }
    void setScanningStarted(bool started) override { m_tuner.setScanningStarted(started); }

    bool seekChannel(const TransportStreamAddress& start, const TransportStreamAddress& end, const ArrayOfInt&) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seeking = true;
        m_channel = start.channelNumber();
        m_last = end.channelNumber();
        ++m_seeks;
        return m_tuner.setCurrentTunerChannel(TransportStreamAddress(m_channel), true);
    }
    bool continueSeekChannel() override { return step(); }
    bool abortSeekChannel() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seeking = false;
        return true;
    }
    int seeks() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seeks;
    }

    void lockSucceeded(const TransportStreamAddress& a, const VectorRazidud_uint8& plps, AnyTuner&) override {
        for (AnyTunerObserver* o : observers()) o->lockSucceeded(a, plps, *this);
    }
    void lockFailed(const TransportStreamAddress& a, AnyTuner&) override {
        if (!seeking()) {
            for (AnyTunerObserver* o : observers()) o->lockFailed(a, *this);
            return;
        }
        for (AnyTunerObserver* o : observers()) o->lockInProgress(a, *this);
        step();
    }
    void lockInProgress(const TransportStreamAddress&, AnyTuner&) override {}
    void lostLock(const TransportStreamAddress& a, AnyTuner&) override {
        for (AnyTunerObserver* o : observers()) o->lostLock(a, *this);
    }
    void lockSucceededAnalog(const TransportStreamAddress&, AnyTuner&) override {}
    void lockFailedAnalog(const TransportStreamAddress&, AnyTuner&) override {}

private:
    bool seeking() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seeking;
    }
    std::vector<AnyTunerObserver*> observers() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_observers;
    }
    // Moves on to the next channel of the range; past its end, the seek fails.
    bool step() {
        int channel;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_seeking) return false;
            channel = ++m_channel;
            if (channel > m_last) m_seeking = false;
        }
        if (channel > m_last) {
            for (AnyTunerObserver* o : observers()) o->lockFailed(TransportStreamAddress(m_last), *this);
            return true;
        }
        return m_tuner.setCurrentTunerChannel(TransportStreamAddress(channel), true);
    }

    AnyTuner& m_tuner;
    mutable std::mutex m_mutex;
    std::vector<AnyTunerObserver*> m_observers;
    bool m_seeking = false;
    int m_channel = 0, m_last = 0, m_seeks = 0;
};

class RangeSearchJobOnAir : public tunertest::TunerControlTest {
protected:
    void SetUp() override {
        TunerControlTest::SetUp();
        Demux::instance().reset();
    }
    void TearDown() override {
        job.reset();
        collector.reset();
        chain.reset();
        Demux::instance().reset();
        TunerControlTest::TearDown();
    }
    // Writes the multiplexes and a headend of the lines, then starts the chain.
    void broadcast(const std::vector<std::pair<std::string, rangesearchtest::Bytes>>& files, const std::string& lines) {
        for (const auto& f : files) ASSERT_TRUE(hubtest::writeFile(root.broadcast(f.first), f.second));
        std::string headend = root.writeHeadend("lock-delay-ms 0\n" + lines);
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(headend)) << SimulatedBroadcast::instance().lastError();
        chain.reset(new rangesearchtest::ScanChain());
        ASSERT_TRUE(chain->start(traits, country, &alternatives));
        collector.reset(new ReportCollector());
    }
    // Makes, initialises and starts a job over the tuner (tuner 0 unless given).
    void run(AnyRangeSearchIterator& iterator, AnyRangeSearchNITProcessor* processor, bool fullScan, bool networkScan,
             bool multipleNetworks, AnyTuner* tuner = nullptr) {
        job.reset(new RangeSearchJob(tuner != nullptr ? *tuner : *chain->air.tuner, 0, chain->proxy, *chain->nitHub, collector->queue(),
                                     iterator, processor, ArrayOfInt(), nullptr));
        ASSERT_TRUE(job->initialise());
        job->setCountry(country);
        job->start(fullScan, networkScan, false, multipleNetworks, false);
    }
    bool finish() { return collector->waitForFinish(); }

    CountryCode country = UK;
    storagetest::MemoryStorage storage;
    AlternativeFrequencyStorage alternatives{storage};
    std::unique_ptr<rangesearchtest::ScanChain> chain;
    std::unique_ptr<ReportCollector> collector;
    std::unique_ptr<RangeSearchJob> job;
};

TEST_F(RangeSearchJobOnAir, AnEmptyIteratorEndsTheScanAtOnce) {
    broadcast({{"a.ts", scanMultiplex(0x1001, 1, 2, 0x3001, {{0x1001, khz(21)}})}}, "T 474000 bandwidth=8 bitrate=1000000 file=a.ts\n");
    ArrayOfTransportStreamAddress none;
    TransportStreamListRangeSearchIterator iterator(none);
    run(iterator, nullptr, false, false, false);
    ASSERT_TRUE(finish());
    EXPECT_EQ("2", collector->statuses());
    EXPECT_FALSE(job->isRunning());
}

TEST_F(RangeSearchJobOnAir, EveryPlpOfAT2ChannelIsVisitedFromTheTunedOne) {
    broadcast({{"t2.ts", scanMultiplex(0x1001, 1, 2, 0x3001, {{0x1001, khz(21)}})}},
              "T2 474000 bandwidth=8 plp=3,1,7 bitrate=1000000 file=t2.ts\n");
    ArrayOfTransportStreamAddress addresses;
    TransportStreamAddress tuned(21);
    tuned.setPlpId(1);
    addresses.push_back(tuned);
    TransportStreamListRangeSearchIterator iterator(addresses);
    run(iterator, nullptr, false, false, false);
    ASSERT_TRUE(finish());
    EXPECT_EQ("0101012", collector->statuses());
    std::vector<unsigned> plps;
    for (const Report& r : collector->reports()) {
        if (r.status == STARTED) plps.push_back(r.address.getPlpId());
        if (r.status == RESULT) {
            EXPECT_EQ(2u, r.services) << "PLP " << r.address.getPlpId();
        }
    }
    EXPECT_EQ((std::vector<unsigned>{1, 3, 7}), plps);
}

TEST_F(RangeSearchJobOnAir, AHierarchicalChannelIsScannedAgainWithLowPriority) {
    broadcast({{"h.ts", scanMultiplex(0x2002, 10, 1, 0x3001, {{0x2002, khz(22)}})}},
              "T 482000 bandwidth=8 hierarchy=2 bitrate=1000000 file=h.ts\n");
    ArrayOfTransportStreamAddress addresses;
    addresses.push_back(TransportStreamAddress(22));
    TransportStreamListRangeSearchIterator iterator(addresses);
    run(iterator, nullptr, false, false, false);
    ASSERT_TRUE(finish());
    EXPECT_EQ("01012", collector->statuses());
    std::vector<Report> r = collector->reports();
    ASSERT_EQ(5u, r.size());
    EXPECT_FALSE(r[0].address.isLowPriority());
    EXPECT_TRUE(r[2].address.isLowPriority());
    EXPECT_TRUE(r[2].address.isHierarchical());
    EXPECT_EQ(1u, r[1].services);
    EXPECT_EQ(1u, r[3].services);
}

TEST_F(RangeSearchJobOnAir, ANetworkScanFollowsTheNitAndSkipsWhatItDoesNotList) {
    // Channel 21's NIT names 21 and 23; 22 is on air but not in the network.
    broadcast({{"a.ts", scanMultiplex(0x1001, 1, 1, 0x3001, {{0x1001, khz(21)}, {0x1003, khz(23)}})},
               {"b.ts", scanMultiplex(0x1002, 20, 1, 0x3001, {{0x1002, khz(22)}})},
               {"c.ts", scanMultiplex(0x1003, 30, 1, 0x3001, {{0x1001, khz(21)}, {0x1003, khz(23)}})}},
              "T 474000 bandwidth=8 bitrate=1000000 file=a.ts\n"
              "T 482000 bandwidth=8 bitrate=1000000 file=b.ts\n"
              "T 490000 bandwidth=8 bitrate=1000000 file=c.ts\n");
    TerrestrialRangeSearchIterator iterator(UK, false, false, false, 21, 30, NETWORK_TERRESTRIAL);
    TerrestrialRangeSearchNITProcessor processor;
    processor.setConfiguration(UK, false, false, false);
    run(iterator, &processor, false, true, false);
    ASSERT_TRUE(finish());
    EXPECT_EQ((std::vector<int>{21, 23}), collector->channels(STARTED));
    EXPECT_EQ("01012", collector->statuses());
    std::vector<Report> r = collector->reports();
    EXPECT_FALSE(r[0].networkScan);
    EXPECT_TRUE(r[2].networkScan) << "channel 23 comes from the NIT's list";
    EXPECT_TRUE(r[2].nitInUse);
    EXPECT_EQ(1u, job->getNumberOfTranspondersInNIT());
}

TEST_F(RangeSearchJobOnAir, InNorwayANetworkScanAlsoVisitsTheAlternativeFrequenciesInChannelOrder) {
    struct Case {
        CountryCode country;
        std::vector<int> visited;
    };
    const Case cases[] = {{UK, {21, 23}}, {NORWAY, {21, 23, 25, 26}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        country = c.country;
        // 21's multiplex is also broadcast on 26 and 25 (listed in that order); 23 has none.
        std::vector<NitEntry> nit = {{0x1001, khz(21), {khz(21), khz(26), khz(25)}}, {0x1003, khz(23)}};
        broadcast({{"a.ts", scanMultiplex(0x1001, 1, 1, 0x3001, nit)}, {"c.ts", scanMultiplex(0x1003, 30, 1, 0x3001, nit)}},
                  "T 474000 bandwidth=8 bitrate=1000000 file=a.ts\n"
                  "T 490000 bandwidth=8 bitrate=1000000 file=c.ts\n"
                  "T 506000 bandwidth=8 bitrate=1000000 file=a.ts\n"
                  "T 514000 bandwidth=8 bitrate=1000000 file=a.ts\n");
        TerrestrialRangeSearchIterator iterator(UK, false, false, false, 21, 30, NETWORK_TERRESTRIAL);
        TerrestrialRangeSearchNITProcessor processor;
        processor.setConfiguration(c.country, false, false, false);
        run(iterator, &processor, false, true, false);
        ASSERT_TRUE(finish());
        EXPECT_EQ(c.visited, collector->channels(STARTED));
        job.reset();
        collector.reset();
        chain.reset();
    }
}

TEST_F(RangeSearchJobOnAir, AMultipleNetworkScanResumesThePlanAfterTheFirstNetworkAndStopsAfterTheSecond) {
    // Network A on 21 and 23, network B on 25 and 26; 22 and 24 are empty, 27 is never reached.
    broadcast({{"a.ts", scanMultiplex(0x1001, 1, 1, 0x3001, {{0x1001, khz(21)}, {0x1003, khz(23)}})},
               {"c.ts", scanMultiplex(0x1003, 30, 1, 0x3001, {{0x1001, khz(21)}, {0x1003, khz(23)}})},
               {"e.ts", scanMultiplex(0x2005, 50, 1, 0x3002, {{0x2005, khz(25)}, {0x2006, khz(26)}})},
               {"f.ts", scanMultiplex(0x2006, 60, 1, 0x3002, {{0x2005, khz(25)}, {0x2006, khz(26)}})},
               {"g.ts", scanMultiplex(0x2007, 70, 1, 0x3003, {{0x2007, khz(27)}})}},
              "T 474000 bandwidth=8 bitrate=1000000 file=a.ts\n"
              "T 490000 bandwidth=8 bitrate=1000000 file=c.ts\n"
              "T 506000 bandwidth=8 bitrate=1000000 file=e.ts\n"
              "T 514000 bandwidth=8 bitrate=1000000 file=f.ts\n"
              "T 522000 bandwidth=8 bitrate=1000000 file=g.ts\n");
    TerrestrialRangeSearchIterator iterator(UK, false, false, false, 21, 30, NETWORK_TERRESTRIAL);
    TerrestrialRangeSearchNITProcessor processor;
    processor.setConfiguration(UK, false, false, false);
    run(iterator, &processor, false, true, true);
    ASSERT_TRUE(finish());
    EXPECT_EQ((std::vector<int>{21, 23, 22, 24, 25, 26}), collector->channels(STARTED));
    EXPECT_EQ(ServiceListMessage::FINISHED, collector->reports().back().status);
    size_t withServices = 0;
    for (const Report& r : collector->reports()) withServices += r.status == RESULT && r.services > 0;
    EXPECT_EQ(4u, withServices);
}

TEST_F(RangeSearchJobOnAir, ABlindSeekReportsEveryStepAndContinuesOnlyAfterALock) {
    broadcast({{"a.ts", scanMultiplex(0x1001, 1, 1, 0x3001, {{0x1001, khz(21)}})},
               {"c.ts", scanMultiplex(0x1003, 30, 2, 0x3001, {{0x1003, khz(23)}})}},
              "T 474000 bandwidth=8 bitrate=1000000 file=a.ts\n"
              "T 490000 bandwidth=8 bitrate=1000000 file=c.ts\n");
    SeekingTuner seeking(*chain->air.tuner);
    // The first address starts the seek, the second ends its range, each further one lets a
    // seek that has locked go on.
    ArrayOfTransportStreamAddress addresses;
    for (int channel : {21, 25, 25, 25}) addresses.push_back(TransportStreamAddress(channel));
    TransportStreamListRangeSearchIterator iterator(addresses);
    run(iterator, nullptr, true, false, false, &seeking);
    ASSERT_TRUE(finish());
    EXPECT_EQ(1, seeking.seeks());
    std::vector<Report> r = collector->reports();
    std::vector<std::pair<int, size_t>> results;
    for (const Report& x : r) {
        if (x.status == RESULT) results.push_back({x.address.channelNumber(), x.services});
    }
    // 21 and 23 scanned with their services, 22, 24 and 25 passed without a lock.
    EXPECT_EQ((std::vector<std::pair<int, size_t>>{{21, 1}, {22, 0}, {23, 2}, {24, 0}, {25, 0}}), results);
    EXPECT_EQ(ServiceListMessage::FINISHED, r.back().status);
}

TEST_F(RangeSearchJobOnAir, StopEndsAWaitAtOnceWithTheStatusAskedFor) {
    // The PMT never comes: the finder would report only after its own time-out.
    broadcast({{"a.ts", scanMultiplex(0x1001, 1, 1, 0x3001, {{0x1001, khz(21)}}, false)}},
              "T 474000 bandwidth=8 bitrate=1000000 file=a.ts\n");
    // The hub gives a PMT up as missing after 2 s, which settles the multiplex: on a loaded
    // machine that may come before the stop, and the job would move on to channel 22. Here the
    // hub waits for the PMT for as long as the test lasts, so that only the stop ends the wait.
    chain->air.pmtHub->setPmtTimeoutForTest(3600000);
    chain->air.tuner->attach(observer);
    for (bool reportFinished : {false, true}) {
        SCOPED_TRACE(reportFinished ? "stop(true)" : "stop(false)");
        job.reset();
        collector.reset(new ReportCollector());
        TerrestrialRangeSearchIterator iterator(UK, false, false, false, 21, 30, NETWORK_TERRESTRIAL);
        size_t locks = observer.count('l');
        run(iterator, nullptr, false, false, false);
        ASSERT_TRUE(observer.waitForCount('l', locks + 1));
        EXPECT_TRUE(job->isRunning());
        job->stop(reportFinished);
        // Well inside the 37 s the wait would otherwise last.
        ASSERT_TRUE(collector->waitForFinish(30000));
        // On a failure: each report as status@channel/services, and what the tuner told.
        std::string described;
        for (const Report& r : collector->reports()) {
            described += " " + std::to_string(r.status) + "@" + std::to_string(r.address.channelNumber()) + "/" + std::to_string(r.services);
        }
        described += "; tuner:";
        for (const tunertest::Event& e : observer.events()) described += " " + std::string(1, e.kind) + std::to_string(e.address.channelNumber());
        EXPECT_EQ(reportFinished ? "012" : "013", collector->statuses()) << described;
        EXPECT_FALSE(job->isRunning());
    }
    chain->air.tuner->detach(observer);
}

}  // namespace

}  // namespace rangesearchjobonairtest
