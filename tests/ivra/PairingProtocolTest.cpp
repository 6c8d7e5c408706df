// The factory pairing-data protocol over a socat pty pair, with a python3-serial station that
// computes its check values with zlib.crc32: the replies of the command table, the HDCP key block,
// the barcode, the debug output switched off while the protocol runs, and isDataLoading.
#include "ivra/IVRAPairingProtocol.h"
#include "ivra/IVRAPairingProtocolInterface.h"
#include "porting/system/zaz_hardware_state.h"
#include "porting/system/zaz_production_test.h"
#include "porting/system/zaz_serial.h"
#include "porting/system/zaz_system_command.h"
#include "tests/porting/system/production/SerialTestSupport.h"
#include "tests/support/NullSetTop.h"
#include "utilities/os/quolt_root.h"
#include "utilities/os/zidad_debug.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace {

std::string pairingFileBytes(const char* boxPath) {
    std::ifstream file(quoltRootPath(boxPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// What the debug output shows of the text.
std::string debugOutputOf(const char* text) {
    testing::internal::CaptureStdout();
    ZIDAD_DebugOut(text, 0);
    return testing::internal::GetCapturedStdout();
}

// The python station on the far end of the line, driven one step at a time.
class PairingStation {
public:
    explicit PairingStation(const std::string& device) {
        int toStation[2] = {-1, -1};
        int fromStation[2] = {-1, -1};
        if (pipe2(toStation, O_CLOEXEC) != 0 || pipe2(fromStation, O_CLOEXEC) != 0) return;
        m_keysFile = quoltRootPath("/station_keys.bin");
        m_pid = serialtest::spawn({"/usr/bin/python3", std::string(QUOLT_PAIRING_PEERS) + "/pairing_station.py", device, m_keysFile},
                                  toStation[0], fromStation[1]);
        close(toStation[0]);
        close(fromStation[1]);
        m_steps = toStation[1];
        m_results = fromStation[0];
    }
    ~PairingStation() {
        if (m_steps >= 0) close(m_steps);
        serialtest::finish(m_pid);
        if (m_results >= 0) close(m_results);
    }

    bool running() const { return m_pid > 0; }

    // Runs one step; "ok" or the station's complaint.
    std::string run(const std::string& step) {
        serialtest::writeAll(m_steps, step + "\n");
        std::string result;
        testsupport::waitFor(
            [&] {
                std::string got = serialtest::readBytes(m_results, 1, 100);
                result += got;
                return !result.empty() && result.back() == '\n';
            },
            180000);
        if (!result.empty() && result.back() == '\n') result.pop_back();
        return result;
    }

    std::string sentKeys() const {
        std::ifstream file(m_keysFile, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

private:
    pid_t m_pid = -1;
    int m_steps = -1;
    int m_results = -1;
    std::string m_keysFile;
};

class PairingProtocolTest : public ::testing::Test {
protected:
    void SetUp() override {
        IVRAPairingProtocol::resetCommandTable();
        ASSERT_TRUE(m_line.ready());
        ASSERT_NE(0, InitialiseUartParam(115200));
        // The box's folder of the pairing files.
        mkdir(quoltRootPath("/root").c_str(), 0755);
        mkdir(quoltRootPath("/root/rootfs_rarely_rw").c_str(), 0755);
    }
    void TearDown() override {
        m_pairing.terminatePairingDataHandler();
        zaz_UartShutdown();
        IVRAPairingProtocol::resetCommandTable();
    }

    // Waits until the handler has taken the lines sent so far and waits for the next bytes: the
    // port's read drops what came before it.
    bool listening(unsigned linesHandled) {
        return testsupport::waitFor([&] {
            IVRAPairingProtocol* protocol = m_pairing.protocol();
            return protocol != nullptr && protocol->linesHandled() == linesHandled && zaz_SerialReadListening() == 1;
        });
    }

    serialtest::PtyPair m_line;
    NullSetTop m_setTop;
    IVRAPairingProtocolInterface m_pairing{m_setTop};
};

struct PairingStep {
    const char* step;
    bool newLine;  // false for the bytes of a key block, which belong to the line before
};

void runPairingSteps(PairingStation& station, const PairingStep* steps, size_t count,
                     const std::function<bool(unsigned)>& listening) {
    unsigned lines = 0;
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(steps[i].step);
        ASSERT_TRUE(listening(lines));
        EXPECT_EQ("ok", station.run(steps[i].step));
        if (steps[i].newLine) ++lines;
    }
}

}  // namespace

TEST_F(PairingProtocolTest, CommandTableRepliesUnderProtocolType2) {
    ASSERT_TRUE(m_pairing.startPairingDataHandler(2));
    PairingStation station(m_line.stationPath());
    ASSERT_TRUE(station.running());
    const PairingStep steps[] = {
        // Rows 1 to 10 are disabled under type 2.
        {"line #serialnumber~ABC\\r\\n #*Error:Command~Failed\\r\\n", true},
        {"line #keydata\\r\\n #*Error:Command~Failed\\r\\n", true},
        {"line #nosuchcommand\\r\\n #*Error:Command~Failed\\r\\n", true},
        // Enabled rows without an action take the line silently.
        {"line #*macaddr~00:11:22:33:44:55\\r\\n -", true},
        {"line #*macaddr2~00:11:22:33:44:56\\r\\n -", true},
        {"line #*credentialslength~12~~\\r\\n -", true},
        // A missing argument is refused at once; a text of 27 characters too.
        {"line #*credentialslength\\r\\n #*Error:Command~Failed\\r\\n", true},
        {"line #*macaddr~123456789012345678901234567\\r\\n #*Error:Command~Failed\\r\\n", true},
        {"line #*credentialslength~x\\r\\n #*Error:Command~Failed\\r\\n", true},
        {"line #*credentialslength~4294967296\\r\\n #*Error:Command~Failed\\r\\n", true},
        {"line #*credentialslength~12x\\r\\n #*Error:Command~Failed\\r\\n", true},
        // HDCP lengths outside 4 to 1152 are refused before "#OK_".
        {"line #*hdcpkeyslength~0\\r\\n #*Error:Command~Failed\\r\\n", true},
        {"line #*hdcpkeyslength~3\\r\\n #*Error:Command~Failed\\r\\n", true},
        {"line #*hdcpkeyslength~1153\\r\\n #*Error:Command~Failed\\r\\n", true},
        // Barcodes: checked, wrong check value, no blank at the 15th place, a letter, unchecked.
        {"barcode 12345678901234 good #*OK_\\r\\n", true},
        {"barcode 12345678901234 bad #*Error:CRC32~Calculation\\r\\n", true},
        {"line #*barcode~123456789012345~00000000\\r\\n #*Error:Command~Failed\\r\\n", true},
        {"line #*barcode~1234567890123A~00000000\\r\\n #*Error:Command~Failed\\r\\n", true},
        {"line #*barcode\\r\\n #*Error:Command~Failed\\r\\n", true},
        {"line #*barcode2~ABCDEFGHIJKLMNOP\\r\\n #*OK_\\r\\n", true},
    };
    runPairingSteps(station, steps, sizeof steps / sizeof steps[0], [&](unsigned n) { return listening(n); });
    EXPECT_EQ("ABCDEFGHIJKLMN", pairingFileBytes(ZAZ_PRODUCT_INFO_FILE));
}

TEST_F(PairingProtocolTest, HdcpKeyBlockIsCheckedStoredAndLoadingOnlyMeanwhile) {
    ASSERT_TRUE(m_pairing.startPairingDataHandler(2));
    EXPECT_EQ("", debugOutputOf("pairing-while-running\n"));
    PairingStation station(m_line.stationPath());
    ASSERT_TRUE(station.running());
    EXPECT_FALSE(m_pairing.isDataLoading());
    ASSERT_TRUE(listening(0));
    EXPECT_EQ("ok", station.run("line #*hdcpkeyslength~1152\\r\\n #OK_\\r\\n"));
    EXPECT_TRUE(m_pairing.isDataLoading());
    ASSERT_TRUE(listening(0));
    EXPECT_EQ("ok", station.run("keys 1152 good #*OK_\\r\\n"));
    EXPECT_FALSE(m_pairing.isDataLoading());
    std::string sent = station.sentKeys();
    EXPECT_EQ(1148u, sent.size());
    EXPECT_EQ(sent, pairingFileBytes(ZAZ_HDCP_KEYS_FILE));

    // A wrong check value stores nothing.
    ASSERT_TRUE(listening(1));
    EXPECT_EQ("ok", station.run("line #*hdcpkeyslength~8\\r\\n #OK_\\r\\n"));
    ASSERT_TRUE(listening(1));
    EXPECT_EQ("ok", station.run("keys 8 bad #*Error:CRC32~Calculation\\r\\n"));
    EXPECT_FALSE(m_pairing.isDataLoading());
    EXPECT_EQ(sent, pairingFileBytes(ZAZ_HDCP_KEYS_FILE));

    // A block that stops half-way is refused once the line stays silent.
    ASSERT_TRUE(listening(2));
    EXPECT_EQ("ok", station.run("line #*hdcpkeyslength~16\\r\\n #OK_\\r\\n"));
    ASSERT_TRUE(listening(2));
    EXPECT_EQ("ok", station.run("keys 16 short #*Error:Command~Failed\\r\\n"));
    EXPECT_FALSE(m_pairing.isDataLoading());
    ASSERT_TRUE(listening(3));

    m_pairing.terminatePairingDataHandler();
    EXPECT_EQ(nullptr, m_pairing.protocol());
    EXPECT_FALSE(m_pairing.isDataLoading());
    EXPECT_EQ("pairing-after-terminate\n", debugOutputOf("pairing-after-terminate\n"));
}

TEST_F(PairingProtocolTest, RowsDisabledByType2StayDisabledForLaterHandlers) {
    ASSERT_TRUE(m_pairing.startPairingDataHandler(0));
    {
        PairingStation station(m_line.stationPath());
        ASSERT_TRUE(listening(0));
        EXPECT_EQ("ok", station.run("line #serialnumber~ABC\\r\\n -"));
        ASSERT_TRUE(listening(1));
        // Disabled at start and not enabled by type 0.
        EXPECT_EQ("ok", station.run("line #*hdcpkeyslength~8\\r\\n #*Error:Command~Failed\\r\\n"));
        ASSERT_TRUE(listening(2));
    }
    EXPECT_FALSE(m_pairing.startPairingDataHandler(2)) << "one handler at a time";
    for (int type : {2, 3}) {
        SCOPED_TRACE(type);
        m_pairing.terminatePairingDataHandler();
        ASSERT_TRUE(m_pairing.startPairingDataHandler(type));
        PairingStation station(m_line.stationPath());
        ASSERT_TRUE(listening(0));
        EXPECT_EQ("ok", station.run("line #serialnumber~ABC\\r\\n #*Error:Command~Failed\\r\\n"));
        ASSERT_TRUE(listening(1));
    }
}

TEST_F(PairingProtocolTest, LineWithoutLineEndWithinTheBufferEndsTheThread) {
    ASSERT_TRUE(m_pairing.startPairingDataHandler(0));
    PairingStation station(m_line.stationPath());
    ASSERT_TRUE(listening(0));
    serialtest::writeAll(m_line.station(), std::string(IVRAPairingProtocol::LINE_CAPACITY, 'x'));
    EXPECT_TRUE(testsupport::waitFor([&] { return zaz_SerialReadListening() == 0 && m_pairing.protocol()->linesHandled() == 0; }));
    EXPECT_TRUE(testsupport::waitFor([&] { return !m_pairing.isDataLoading() && zaz_SerialReadListening() == 0; }));
    m_pairing.terminatePairingDataHandler();
    EXPECT_EQ(nullptr, m_pairing.protocol());
}

TEST(PairingProtocolCrc, MatchesTheCrcOfZlib) {
    const unsigned char digits[] = "123456789";
    EXPECT_EQ(0xCBF43926u, IVRAPairingProtocol::crc32(digits, 9));
    EXPECT_EQ(0u, IVRAPairingProtocol::crc32(digits, 0));
}

TEST(PairingProtocolFinish, FinishDownloadRebootsWithoutReply) {
    IVRAPairingProtocol::resetCommandTable();
    IVRAPairingProtocol protocol(nullptr);
    ASSERT_TRUE(protocol.initialise(false, false));
    unsigned char wrong[] = "#*finish_downloadx\r\n";
    protocol.parseCommand(wrong);
    unsigned char finish[] = "#*finish_download   \r\n";
    EXPECT_EXIT(protocol.parseCommand(finish), testing::ExitedWithCode(ZAZ_PC_RESET_EXIT_STATUS), "");
}
