// A dish of two satellites through both satellite front ends: the Astra 19.2E capture on port 1
// and another stream on port 2 at the same frequency, each reached by its own committed-switch
// command; a wrong voltage or tone receives nothing; and every Ku-band transponder of the Astra
// 19.2E plans of dtv-scan-tables locks with its own symbol rate and modulation.
#include "tests/platform/frontends/FrontendTestSupport.h"
#include "tests/porting/tuners/SatelliteTestSupport.h"
#include "tests/porting/tuners/ScanTable.h"
#include "tests/porting/tuners/TunerTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

namespace {

std::string astraCapture() { return std::string(QUOLT_FIXTURES_DIR) + "/streams/astra19e-canalplus-excerpt.ts"; }
const char* const kAstraPlans[] = {"Astra-19.2E", "Astra-1KR-19.2E", "Astra-1L-19.2E", "Astra-1M-19.2E", "Astra-1N-19.2E"};
const unsigned kOtherPid = 0x1FF;

// The front ends under test: configuration, fitting, the parser band tuner 0 arrives on.
struct SatelliteFrontEnd {
    const char* configuration;
    FrontendBoard::Fitting fitting;
    unsigned parserBand;
};
const SatelliteFrontEnd kFrontEnds[] = {
    {"DVBS2_Montage", FrontendBoard::FIT_SATELLITE_DEMODULATOR, 0},
    {"DVBS2_BcmInternal", FrontendBoard::FIT_SATELLITE_CHIP, 0},
};

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SatelliteBroadcastTest : public ::testing::Test {
protected:
    void start(const SatelliteFrontEnd& frontEnd) {
        SimulatedBroadcast::instance().setLockDelayMs(0);
        zaz_tuner_set_sleep_for_test(skipWait);
        m_profiles.clear();
        ASSERT_TRUE(startConfiguration(m_profiles, frontEnd.configuration, frontEnd.fitting, 1));
        m_montage = std::string(frontEnd.configuration) == "DVBS2_Montage";
    }

    // (Re)opens tuner 0 for a transponder of the universal LNB; the Montage front end takes its
    // voltage and tone from the open record, the internal one from each tune.
    ZAZ_TunerHandle openFor(uint32_t frequencyKHz, bool vertical, DiseqcCommand* list = nullptr) {
        ZAZ_TunerHandle old = zaz_get_tuner_handle(0);
        if (old != nullptr) ZAZ_TunerClose(old);
        TunerOpenParams params = satelliteOpen(0, vertical ? 13 : 18, frequencyKHz > 11700000 ? 1 : 0, list);
        return ZAZ_TunerOpen(&params);
    }

    void load(const std::string& headend) {
        m_root.writeHeadend(headend);
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(m_root.broadcast("headend.txt"))) << SimulatedBroadcast::instance().lastError();
    }

    TempRoot m_root;
    TunerLayerReset m_reset;
    AttachedProfiles m_profiles;
    bool m_montage = false;
};

TEST_F(SatelliteBroadcastTest, EachPortOfTheSwitchReceivesItsSatellite) {
    const std::vector<uint8_t> capture = fileBytes(astraCapture());
    ASSERT_GT(capture.size(), 100u * 188);
    std::ofstream(m_root.broadcast("astra.ts"), std::ios::binary).write(reinterpret_cast<const char*>(capture.data()), std::streamsize(capture.size()));
    ASSERT_TRUE(writeSyntheticStream(m_root.broadcast("other.ts"), 200, 2000000, 10, 27000000, 0, 0, kOtherPid));
    // As the capture's NIT gives transport stream 1080: 12012 MHz, vertical, DVB-S2 QPSK, 29700 kS/s.
    load("dish port1=19.2E port2=13.0E\n"
         "S2 12012000 symbolrate=29700 polarisation=V position=19.2E modulation=qpsk coderate=5/6 file=astra.ts\n"
         "S2 12012000 symbolrate=29700 polarisation=V position=13.0E modulation=qpsk file=other.ts\n");

    for (const SatelliteFrontEnd& frontEnd : kFrontEnds) {
        SCOPED_TRACE(frontEnd.configuration);
        TunerLayerReset reset;
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(m_root.broadcast("headend.txt")));
        start(frontEnd);
        DiseqcList port1, port2;
        port1.add(committedPort(1), 15);
        port2.add(committedPort(2), 15);
        const ZAZ_TuneToParams transponder = satelliteRequest(12012000, 1, 29700, ZAZ_NETWORK_DVBS2, 3);

        {
            RegisteredSink sink(frontEnd.parserBand);
            ZAZ_TunerHandle tuner = openFor(12012000, true, port1.first());
            EXPECT_TRUE(quietTune(tuner, transponder));
            // The capture's packets, from its first on.
            ASSERT_TRUE(sink.waitFor(100, 60000));
            std::vector<uint8_t> received = sink.bytes();
            EXPECT_TRUE(std::equal(received.begin(), received.begin() + 100 * 188, capture.begin()));
        }
        {
            PidSinkOf sink(frontEnd.parserBand);
            ZAZ_TunerHandle tuner = openFor(12012000, true, port2.first());
            EXPECT_TRUE(quietTune(tuner, transponder));
            EXPECT_TRUE(sink.waitForPid(kOtherPid, 10000));
            EXPECT_EQ(Dish::PORT_2, FrontendBoard::instance().dish().feed(0).switchInput());
        }

        // The wrong voltage, or the wrong tone, receives nothing.
        ZAZ_TuneToParams wrongVoltage = transponder;
        ZAZ_TuneToParams wrongTone = transponder;
        wrongVoltage.satPolarisation = wrongVoltage.polarisation = 0;
        wrongTone.tone22kHz = 0;
        ZAZ_TunerHandle tuner = m_montage ? openFor(12012000, false, port1.first()) : openFor(12012000, true, port1.first());
        EXPECT_FALSE(quietTune(tuner, wrongVoltage));
        if (m_montage) {
            TunerOpenParams params = satelliteOpen(0, 13, 0, port1.first());
            ZAZ_TunerClose(tuner);
            tuner = ZAZ_TunerOpen(&params);
        }
        EXPECT_FALSE(quietTune(tuner, wrongTone));
        EXPECT_FALSE(ZAZ_MaintainLock(tuner));
        // The right ones again: locked.
        tuner = openFor(12012000, true, port1.first());
        EXPECT_TRUE(quietTune(tuner, transponder));
    }
}

TEST_F(SatelliteBroadcastTest, EveryKuBandTransponderOfTheAstraPlansLocks) {
    std::vector<ScanChannel> channels;
    std::set<std::pair<uint32_t, bool>> seen;
    for (const char* plan : kAstraPlans) {
        for (const ScanChannel& channel : readScanTable(std::string(QUOLT_SCAN_TABLES) + "/dvb-s/" + plan)) {
            // A universal LNB receives 10.7 to 12.75 GHz; the plans' Ka-band beams need another LNB.
            if (!channel.isSatellite() || channel.frequencyKHz() > 12750000) continue;
            if (seen.insert({channel.frequencyKHz(), channel.isVertical()}).second) channels.push_back(channel);
        }
    }
    ASSERT_GE(channels.size(), 100u);
    std::set<std::string> kinds;
    std::string headend;
    for (size_t i = 0; i < channels.size(); ++i) {
        const std::string file = "m" + std::to_string(i) + ".ts";
        ASSERT_TRUE(writeSyntheticStream(m_root.broadcast(file), 100, 2000000, 10, 27000000, 0, 0, unsigned(0x100 + i)));
        headend += headendLine(channels[i], file);
        kinds.insert(channels[i].system() + channels[i].get("MODULATION") + channels[i].get("SYMBOL_RATE"));
    }
    EXPECT_GE(kinds.size(), 5u);  // DVB-S and DVB-S2, QPSK and 8PSK, several symbol rates
    load(headend);

    for (const SatelliteFrontEnd& frontEnd : kFrontEnds) {
        SCOPED_TRACE(frontEnd.configuration);
        TunerLayerReset reset;
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(m_root.broadcast("headend.txt")));
        start(frontEnd);
        PidSinkOf sink(frontEnd.parserBand);
        ZAZ_TunerHandle tuner = nullptr;
        for (size_t i = 0; i < channels.size(); ++i) {
            SCOPED_TRACE(headendLine(channels[i], ""));
            ZAZ_TuneToParams params = planRequest(channels[i]);
            if (m_montage || tuner == nullptr) tuner = openFor(params.frequency, params.satPolarisation != 0);
            sink.clear();
            EXPECT_TRUE(quietTune(tuner, params));
            EXPECT_TRUE(sink.waitForPid(unsigned(0x100 + i), 10000));
        }
    }
}

}  // namespace
