// The headend file: every delivery system, faults named with their line, and what locks where.
#include "platform/frontends/Headend.h"
#include "platform/frontends/SimulatedBroadcast.h"
#include "tests/platform/frontends/FrontendTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Feeds headend texts to the parser and checks the multiplexes, error messages and lookups that
// come out. Some tests load a Headend of their own through load(); the others go through
// SimulatedBroadcast, which keeps the current headend, its clock and its lock delay. That
// broadcast is a process-wide instance, so it is reset before and after each test. The stream
// files are written in SetUp, because a headend is accepted only when every file it names exists
// and is a transport stream.
class HeadendTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_root.path().empty());
        ASSERT_TRUE(writeSyntheticStream(m_root.broadcast("a.ts"), 100, 2000000, 10));
        ASSERT_TRUE(writeSyntheticStream(m_root.broadcast("b.ts"), 50, 1000000, 0));
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a headend names it. An 'x' is 0x78, never the sync byte 0x47 that starts a transport
        // packet.
        std::ofstream(m_root.broadcast("junk.ts")) << std::string(1000, 'x');
        SimulatedBroadcast::instance().reset();
    }
    void TearDown() override { SimulatedBroadcast::instance().reset(); }

    // Loads text as the headend file; the error when it fails, else "".
    std::string load(const std::string& text, Headend& headend) {
        // Returning the message instead of a bool lets ASSERT_EQ("", load(...)) print the fault
        // when a good headend is refused.
        std::string error;
        std::string path = m_root.writeHeadend(text);
        if (!headend.load(path, &error)) return error;
        return std::string();
    }

    // Sets the root folder before SetUp runs and removes it only after TearDown, so the files are
    // there for the whole test.
    TempRoot m_root;
};

TEST_F(HeadendTest, ReadsTheFieldsOfEachMultiplex) {
    Headend headend;
    ASSERT_EQ("", load("# the test headend\n"
                       "lock-delay-ms 40\n"
                       "T2 474000 bandwidth=8 plp=3,7,9 strength=75 quality=88 fft=32k guard=19/256 pilot=7 cell=1234 file=a.ts\n"
                       "\n"
                       "T 506000 bandwidth=7 constellation=16qam coderate=3/4 guard=1/8 fft=2k hierarchy=2 ifagc=2400 rfain=500 file=a.ts  # tail\n"
                       "C 346000 symbolrate=6900 bitrate=3000000 file=b.ts\n"
                       "S2 11778000 symbolrate=27500 polarisation=V position=19.2E file=b.ts\n"
                       "S 11778000 symbolrate=27500 polarisation=H position=30W file=" + m_root.broadcast("b.ts") + "\n",
                       headend));
    EXPECT_EQ(40, headend.lockDelayMs());
    ASSERT_EQ(5u, headend.multiplexes().size());

    const Multiplex& t2 = *headend.multiplexes()[0];
    EXPECT_EQ(DeliverySystem::T2, t2.system);
    EXPECT_EQ(3u, t2.line);
    EXPECT_EQ(474000u, t2.frequencyKHz);
    EXPECT_EQ(8u, t2.bandwidthMHz);
    EXPECT_EQ((std::vector<uint8_t>{3, 7, 9}), t2.plpIds);
    EXPECT_EQ(75u, t2.strength);
    EXPECT_EQ(88u, t2.quality);
    // The fields hold codes, not the text's values: 32k is 5 here and 2k is 0 below, guard 19/256
    // is 6 and 1/8 is 2.
    EXPECT_EQ(5u, t2.fftMode);
    EXPECT_EQ(6u, t2.guardInterval);
    // Pilot patterns are stored from zero, so pilot=7 becomes 6.
    EXPECT_EQ(6u, t2.pilotPattern);  // PP7
    EXPECT_EQ(1234u, t2.cellId);
    // -1 stands for a value the headend does not give, which keeps it apart from a real 0.
    EXPECT_EQ(-1, t2.ifAgc);
    ASSERT_NE(nullptr, t2.stream);
    EXPECT_EQ(m_root.broadcast("a.ts"), t2.stream->path());
    // Without bitrate= the stream runs at the pace of its own PCRs.
    EXPECT_TRUE(t2.stream->pacedByPcr());

    const Multiplex& t = *headend.multiplexes()[1];
    EXPECT_EQ(DeliverySystem::T, t.system);
    EXPECT_EQ(5u, t.line);
    EXPECT_EQ(7u, t.bandwidthMHz);
    EXPECT_EQ(1u, t.constellation);
    // The code rate is a code as well: 3/4 is stored as 2.
    EXPECT_EQ(2u, t.codeRate);
    EXPECT_EQ(2u, t.guardInterval);
    EXPECT_EQ(0u, t.fftMode);
    EXPECT_EQ(2u, t.hierarchy);
    EXPECT_EQ(2400, t.ifAgc);
    EXPECT_EQ(500, t.rfLevel);
    EXPECT_TRUE(t.plpIds.empty());

    const Multiplex& c = *headend.multiplexes()[2];
    EXPECT_EQ(DeliverySystem::C, c.system);
    EXPECT_EQ(6900u, c.symbolRateKsps);
    EXPECT_EQ(3000000u, c.fixedBitsPerSecond);
    // A bitrate= replaces PCR pacing with a constant rate, which the stream then reports exactly.
    EXPECT_FALSE(c.stream->pacedByPcr());
    EXPECT_DOUBLE_EQ(3000000.0, c.stream->bitsPerSecond());

    const Multiplex& s2 = *headend.multiplexes()[3];
    EXPECT_EQ(DeliverySystem::S2, s2.system);
    EXPECT_EQ('V', s2.polarisation);
    // Positions are kept in tenths of a degree, east positive and west negative: 19.2E is 192 and
    // 30W is -300.
    EXPECT_EQ(192, s2.orbitalPositionTenths);
    const Multiplex& s = *headend.multiplexes()[4];
    EXPECT_EQ('H', s.polarisation);
    EXPECT_EQ(-300, s.orbitalPositionTenths);
}

TEST_F(HeadendTest, ACableMultiplexNamesItsQamOrder) {
    Headend headend;
    ASSERT_EQ("", load("C 346000 symbolrate=6900 file=b.ts\n"
                       "C 354000 symbolrate=6875 constellation=16qam file=b.ts\n"
                       "C 362000 symbolrate=6875 constellation=32qam file=b.ts\n"
                       "C 370000 symbolrate=6111 constellation=128qam file=b.ts\n"
                       "C 378000 symbolrate=6900 constellation=256qam file=b.ts\n",
                       headend));
    std::vector<unsigned> orders;
    for (const auto& mux : headend.multiplexes()) orders.push_back(mux->constellation);
    // The code depends on the system: 16qam is 0 for cable but 1 for DVB-T, so a constellation
    // code means nothing without its system.
    EXPECT_EQ((std::vector<unsigned>{2, 0, 1, 3, 4}), orders);  // 64-QAM when not given
    // The capture range is 150 kHz and includes its edge: 362150 still finds the multiplex at
    // 362000, 362151 does not. The system has to match even at the exact frequency.
    EXPECT_EQ(headend.multiplexes()[2], headend.findNear(DeliverySystem::C, 362150));
    EXPECT_EQ(nullptr, headend.findNear(DeliverySystem::C, 362151));
    EXPECT_EQ(nullptr, headend.findNear(DeliverySystem::T, 362000));
}

// A DVB-T2 tune needs a PLP to select, so a line without plp= gets the list {0} and not an empty
// one. The lock delay stays at -1 when the file does not set it.
TEST_F(HeadendTest, ADvbT2MultiplexWithoutPlpsCarriesPlpZero) {
    Headend headend;
    ASSERT_EQ("", load("T2 474000 bandwidth=8 file=a.ts\n", headend));
    EXPECT_EQ((std::vector<uint8_t>{0}), headend.multiplexes()[0]->plpIds);
    EXPECT_EQ(-1, headend.lockDelayMs());
}

TEST_F(HeadendTest, AFaultIsReportedWithItsLine) {
    struct Case {
        const char* line;
        unsigned lineNumber;
        // Only a part of the message, so wording around it can change without touching the table.
        const char* fault;
    };
    // Each row breaks one rule. Less obvious ones: 474000 and 474100 overlap because an 8 MHz
    // channel reaches 4 MHz to each side; 2027 has no 29 February; hour 24 is refused; 2040 lies
    // past the accepted years; and two clocks in one headend have to agree.
    const Case cases[] = {
        {"T 474000 bandwith=8 file=a.ts", 2, "unknown key 'bandwith'"},
        {"X 474000 bandwidth=8 file=a.ts", 2, "unknown delivery system 'X'"},
        {"T abc bandwidth=8 file=a.ts", 2, "expected a frequency in kHz"},
        {"T 474000 bandwidth=8 stray file=a.ts", 2, "expected key=value, found 'stray'"},
        {"T 474000 file=a.ts", 2, "needs bandwidth="},
        {"T 474000 bandwidth=9 file=a.ts", 2, "bandwidth must be 5, 6, 7 or 8 MHz"},
        {"T 474000 bandwidth=8 bandwidth=7 file=a.ts", 2, "key 'bandwidth' given twice"},
        {"T 474000 bandwidth=8 plp=1 file=a.ts", 2, "key 'plp' does not apply to T"},
        {"C 346000 bandwidth=8 file=a.ts", 2, "key 'bandwidth' does not apply to C"},
        {"T2 474000 bandwidth=8 plp=1,1 file=a.ts", 2, "PLP id 1 listed twice"},
        {"T2 474000 bandwidth=8 plp=1, file=a.ts", 2, "plp must list PLP ids"},
        {"T 474000 bandwidth=8 strength=101 file=a.ts", 2, "strength must be a percentage"},
        {"T 474000 bandwidth=8 constellation=256qam file=a.ts", 2, "constellation must be one of qpsk, 16qam, 64qam"},
        {"C 346000 symbolrate=6900 constellation=qpsk file=a.ts", 2, "constellation must be one of 16qam, 32qam, 64qam, 128qam, 256qam"},
        {"C 346000 symbolrate=6900 coderate=2/3 file=a.ts", 2, "key 'coderate' does not apply to C"},
        {"T 474000 bandwidth=8", 2, "a multiplex needs file="},
        {"T 474000 bandwidth=8 file=missing.ts", 2, "missing.ts not found"},
        {"T 474000 bandwidth=8 file=junk.ts", 2, "junk.ts is not a transport stream"},
        {"S2 11778000 symbolrate=27500 file=a.ts", 2, "needs polarisation= and position="},
        {"S2 11778000 symbolrate=27500 polarisation=V position=19.2N file=a.ts", 2, "position must look like"},
        {"T 474000 bandwidth=8 ifagc=2400 file=a.ts", 2, "ifagc= and rfain= go together"},
        {"T 474000 bandwidth=8 file=a.ts\nT2 474100 bandwidth=8 file=b.ts", 3, "overlaps the multiplex of line 2"},
        {"lock-delay-ms 5000", 2, "lock-delay-ms takes one number"},
        {"T 474000 bandwidth=8 clock=yesterday file=a.ts", 2, "clock must be a UTC time such as 2026-12-14T06:00:00Z, not 'yesterday'"},
        {"T 474000 bandwidth=8 clock=2026-12-14T06:00:00 file=a.ts", 2, "clock must be a UTC time"},
        {"T 474000 bandwidth=8 clock=2026-13-14T06:00:00Z file=a.ts", 2, "clock must be a UTC time"},
        {"T 474000 bandwidth=8 clock=2027-02-29T06:00:00Z file=a.ts", 2, "clock must be a UTC time"},
        {"T 474000 bandwidth=8 clock=2026-12-14T24:00:00Z file=a.ts", 2, "clock must be a UTC time"},
        {"T 474000 bandwidth=8 clock=2040-01-01T00:00:00Z file=a.ts", 2, "clock must be a UTC time"},
        {"T 474000 bandwidth=8 clock=2026-12-14T06:00:00Z file=a.ts\nT 482000 bandwidth=8 clock=2026-12-14T07:00:00Z file=b.ts", 3,
         "clock differs from the clock of line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new object for each row, so that the check for no multiplexes cannot be met or spoilt
        // by an earlier load.
        Headend headend;
        std::string error = load(std::string("# a headend with one fault\n") + c.line + "\n", headend);
        EXPECT_NE(std::string::npos, error.find("headend " + m_root.broadcast("headend.txt") + " line " +
                                                std::to_string(c.lineNumber) + ": "))
            << error;
        EXPECT_NE(std::string::npos, error.find(c.fault)) << error;
        // A fault discards the whole file, including good lines before it, as in the rows with two
        // multiplexes.
        EXPECT_TRUE(headend.multiplexes().empty());
    }
}

TEST_F(HeadendTest, AClockStartsTheBroadcastClockAtItsTime) {
    struct Case {
        const char* text;
        int64_t utc;
    };
    // The first and last rows are edges: the epoch itself, and the last second of 2037, which
    // still fits in a signed 32-bit time. The third is a real leap day.
    const Case cases[] = {
        {"1970-01-01T00:00:00Z", 0},
        {"2026-12-14T06:00:00Z", 1797228000},
        {"2028-02-29T23:59:59Z", 1835481599},
        {"2037-12-31T23:59:59Z", 2145916799},
    };
    for (const Case& c : cases) {
        // Starts at -1, since 0 is the right answer for the first row and would hide a parser that
        // wrote nothing.
        int64_t utc = -1;
        EXPECT_TRUE(Headend::parseUtc(c.text, utc)) << c.text;
        EXPECT_EQ(c.utc, utc) << c.text;
    }

    // The synthetic stream has no tables: it is clocked, with nothing to rewrite.
    m_root.writeHeadend("T 474000 bandwidth=8 clock=2026-12-14T06:00:00Z file=a.ts\n"
                        "T 482000 bandwidth=8 file=b.ts\n"
                        "T 490000 bandwidth=8 clock=2026-12-14T06:00:00Z file=b.ts\n");
    // Two multiplexes give the same clock and the one between them gives none. That is accepted:
    // only differing clocks are a fault, and a line without one is left unclocked.
    ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(m_root.broadcast("headend.txt")));
    std::shared_ptr<const Headend> headend = SimulatedBroadcast::instance().headend();
    EXPECT_TRUE(headend->hasClock());
    EXPECT_EQ(1797228000, headend->clockUtc());
    ASSERT_EQ(3u, headend->multiplexes().size());
    ASSERT_NE(nullptr, headend->multiplexes()[0]->clockedTables);
    // The object exists because the line has a clock=, even though it found no service in the
    // stream. A null pointer, as for the next multiplex, means no clock was given.
    EXPECT_EQ(0u, headend->multiplexes()[0]->clockedTables->serviceCount());
    EXPECT_EQ(nullptr, headend->multiplexes()[1]->clockedTables);
    int64_t now = 0;
    ASSERT_TRUE(SimulatedBroadcast::instance().clock().now(now));
    // The clock runs on from its start, so the exact value is not known; an hour of room keeps a
    // slow run from failing.
    EXPECT_GE(now, 1797228000);
    EXPECT_LT(now, 1797228000 + 3600);
    // Held, it tells the time it is held at; released, it runs on from there.
    SimulatedBroadcast::instance().clock().hold(1797300000);
    // 1797300000 is 20 hours after the start, well outside the range checked above, so the clock
    // cannot have got there just by running.
    ASSERT_TRUE(SimulatedBroadcast::instance().clock().now(now));
    EXPECT_EQ(1797300000, now);
    SimulatedBroadcast::instance().clock().release();
    ASSERT_TRUE(SimulatedBroadcast::instance().clock().now(now));
    EXPECT_GE(now, 1797300000);

    // A headend without a clock stops it.
    m_root.writeHeadend("T 474000 bandwidth=8 file=a.ts\n");
    // Loading again replaces the headend and its clock. now() then returns false, so callers have
    // to check the result before they use the time.
    ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(m_root.broadcast("headend.txt")));
    EXPECT_FALSE(SimulatedBroadcast::instance().headend()->hasClock());
    EXPECT_FALSE(SimulatedBroadcast::instance().clock().now(now));
}

TEST_F(HeadendTest, AFaultyHeadendIsPrintedAndPutsNothingOnAir) {
    m_root.writeHeadend("T 474000 bandwidth=8 file=a.ts\nT 482000 bandwidth=8 file=nothing.ts\n");
    // The message goes to standard output, so the capture has to start before the load and end
    // before the text is checked.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(SimulatedBroadcast::instance().loadHeadend(m_root.broadcast("headend.txt")));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("SIMULATED BROADCAST ERROR: headend " + m_root.broadcast("headend.txt") + " line 2: ")) << out;
    EXPECT_TRUE(SimulatedBroadcast::instance().headend()->multiplexes().empty());
    // The fault can also be asked for after the load, without reading the output.
    EXPECT_NE(std::string::npos, SimulatedBroadcast::instance().lastError().find("line 2"));
}

TEST_F(HeadendTest, TheDefaultHeadendIsReadFromTheRootFolder) {
    m_root.writeHeadend("lock-delay-ms 250\nT 474000 bandwidth=8 file=a.ts\n");
    SimulatedBroadcast& broadcast = SimulatedBroadcast::instance();
    // No load is called for: after the reset in SetUp, the first request for the headend reads
    // headend.txt from the root folder. The file therefore has to be written before this line.
    ASSERT_EQ(1u, broadcast.headend()->multiplexes().size());
    EXPECT_EQ(250u, broadcast.lockDelayMs());
    // 0 is a real override meaning no delay. Only -1 takes the override away and brings back the
    // 250 of the headend.
    broadcast.setLockDelayMs(0);
    EXPECT_EQ(0u, broadcast.lockDelayMs());
    broadcast.setLockDelayMs(-1);
    EXPECT_EQ(250u, broadcast.lockDelayMs());
}

// SetUp writes streams but no headend.txt. The broadcast then prints that it cannot be read, stays
// empty and uses its built-in lock delay.
TEST_F(HeadendTest, WithoutAHeadendNothingIsOnAir) {
    testing::internal::CaptureStdout();
    EXPECT_TRUE(SimulatedBroadcast::instance().headend()->multiplexes().empty());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("cannot be read")) << out;
    EXPECT_EQ(unsigned(SimulatedBroadcast::DEFAULT_LOCK_DELAY_MS), SimulatedBroadcast::instance().lockDelayMs());
}

TEST_F(HeadendTest, ATerrestrialTuneLocksOnTheSameSystemAndBandwidthWithinTheCaptureRange) {
    Headend headend;
    ASSERT_EQ("", load("T2 474000 bandwidth=8 file=a.ts\nT 506000 bandwidth=7 file=b.ts\n", headend));
    struct Case {
        DeliverySystem system;
        uint32_t frequencyKHz;
        unsigned bandwidthMHz;
        int line;  // of the multiplex found, 0 for none
    };
    // Rows at 474150 and 473850 show that the 150 kHz range holds on both sides and includes its
    // edges; 474151 is just outside. The others have the wrong system, the wrong bandwidth or an
    // empty channel.
    const Case cases[] = {
        {DeliverySystem::T2, 474000, 8, 1},  {DeliverySystem::T2, 474150, 8, 1}, {DeliverySystem::T2, 473850, 8, 1},
        {DeliverySystem::T2, 474151, 8, 0},  {DeliverySystem::T2, 474000, 7, 0}, {DeliverySystem::T, 474000, 8, 0},
        {DeliverySystem::T, 506000, 7, 2},   {DeliverySystem::T2, 506000, 7, 0}, {DeliverySystem::T, 482000, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frequencyKHz) + " kHz " + std::to_string(c.bandwidthMHz) + " MHz " +
                     deliverySystemName(c.system));
        auto mux = headend.findTerrestrial(c.system, c.frequencyKHz, c.bandwidthMHz);
        // A null result is turned into 0, which no multiplex can have as its line, so one
        // comparison covers both found and not found.
        EXPECT_EQ(c.line, mux == nullptr ? 0 : int(mux->line));
    }
    // findSignal() asks for any energy at a frequency, whatever the system, and uses the channel
    // width instead of the capture range. 506000 with 7 MHz spans 502500 to 509500, so 509000 is
    // inside and 510000 is not.
    EXPECT_EQ(2u, headend.findSignal(509000)->line);  // within the 7 MHz channel
    EXPECT_EQ(nullptr, headend.findSignal(510000));
}

}  // namespace
