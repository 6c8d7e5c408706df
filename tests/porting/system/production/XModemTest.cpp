// X-Modem on the production port against lrzsz's sx and rx on the station's end of a pty pair.
#include "porting/system/zaz_serial.h"
#include "porting/system/zaz_xmodem.h"
#include "utilities/os/zidad_debug.h"
#include "tests/porting/system/production/ProductionTestSupport.h"
#include "tests/porting/system/production/SerialTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

using serialtest::PtyPair;

namespace {

using productiontest::readFile;
using productiontest::writeFile;

std::string randomBytes(size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

class XModemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(line.ready());
        ASSERT_GE(line.station(), 0);
    }
    void TearDown() override { zaz_UartShutdown(); }

    // Sends the file with sx from the station; X_Modem_Read takes it.
    int receive(const std::vector<std::string>& sender, std::vector<unsigned char>& buffer, uint32_t& received) {
        pid_t pid = serialtest::spawn(sender, line.station(), line.station());
        EXPECT_GT(pid, 0);
        int result = X_Modem_Read(buffer.data(), static_cast<uint32_t>(buffer.size()), &received);
        senderStatus = serialtest::finish(pid, result == 1 ? 60000 : 100);
        return result;
    }

    PtyPair line;
    int senderStatus = -1;
};

}  // namespace

TEST_F(XModemTest, UpdcrcAgreesWithPythonCrcHqx) {
    const size_t sizes[] = {0, 1, 9, 128, 1024};
    std::string command = "/usr/bin/python3 -c 'import binascii,sys\nfor a in sys.argv[1:]: print(binascii.crc_hqx(bytes.fromhex(a), 0))'";
    std::vector<std::string> inputs;
    for (size_t size : sizes) {
        inputs.push_back(randomBytes(size, static_cast<unsigned>(size) + 7));
        std::string hex;
        char digits[3];
        for (unsigned char byte : inputs.back()) {
            snprintf(digits, sizeof digits, "%02x", byte);
            hex += digits;
        }
        command += " '" + hex + "'";
    }
    FILE* python = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, python);
    for (const std::string& bytes : inputs) {
        unsigned expected = 0;
        ASSERT_EQ(1, fscanf(python, "%u", &expected));
        EXPECT_EQ(expected, zaz_xmodem_crc(reinterpret_cast<const unsigned char*>(bytes.data()),
                                           static_cast<uint32_t>(bytes.size())))
            << bytes.size();
    }
    pclose(python);
    EXPECT_EQ(0x31C3, zaz_xmodem_crc(reinterpret_cast<const unsigned char*>("123456789"), 9));
}

TEST_F(XModemTest, ReadTakesFilesFromSxInBothBlockSizes) {
    struct Case {
        const char* name;
        size_t size;
        bool oneK;
        uint32_t stored;
    } cases[] = {{"three 128-byte blocks", 384, false, 384},
                 {"1K blocks, the tail in 128-byte blocks", 2500, true, 2560},
                 {"short last 128-byte block", 300, false, 384}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = testRootFolder() + "/send.bin";
        std::string bytes = randomBytes(c.size, static_cast<unsigned>(c.size));
        writeFile(file, bytes);
        std::vector<std::string> sender = {"sx", "-q", "-b"};
        if (c.oneK) sender.push_back("-k");
        sender.push_back(file);
        std::vector<unsigned char> buffer(5120, 0xEE);
        uint32_t received = 0;
        ASSERT_EQ(1, receive(sender, buffer, received));
        EXPECT_EQ(0, senderStatus);
        EXPECT_EQ(c.stored, received);
        EXPECT_EQ(bytes, std::string(buffer.begin(), buffer.begin() + static_cast<long>(c.size)));
        // The sender fills its last block (sx with ^Z).
        EXPECT_EQ(0xEE, buffer[received]);
    }
}

TEST_F(XModemTest, ABlockResentAfterALostAckIsStoredOnce) {
    std::string file = testRootFolder() + "/send.bin";
    std::string bytes = randomBytes(3000, 3);
    writeFile(file, bytes);
    std::vector<unsigned char> buffer(5120, 0);
    uint32_t received = 0;
    ASSERT_EQ(1, receive({std::string(QUOLT_PRODUCTION_PEERS) + "/xmodem_relay.py", line.stationPath(), "1029", "sx", "-q", "-b",
                          "-k", file},
                         buffer, received));
    EXPECT_EQ(0, senderStatus);  // the relay turned one ACK into NAK and sx finished
    EXPECT_EQ(3072u, received);
    EXPECT_EQ(bytes, std::string(buffer.begin(), buffer.begin() + 3000));
}

TEST_F(XModemTest, ReadFailsWhenTheTransferOutgrowsTheBuffer) {
    std::string file = testRootFolder() + "/send.bin";
    writeFile(file, randomBytes(6000, 6));
    std::vector<unsigned char> buffer(5120, 0);
    uint32_t received = 0;
    EXPECT_EQ(0, receive({"sx", "-q", "-b", "-k", file}, buffer, received));
    EXPECT_EQ(0, X_Modem_Read(nullptr, 10, &received));
}

TEST_F(XModemTest, RxReceivesWhatWriteSends) {
    struct Case {
        size_t size;
        size_t blocks;
    } cases[] = {{300, 1}, {1024, 1}, {1500, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // rx writes only into its working folder.
        std::string name = "got-" + std::to_string(c.size) + ".bin";
        std::string file = testRootFolder() + "/" + name;
        pid_t pid = serialtest::spawn({"sh", "-c", "cd \"$0\" && exec rx -q -b -c \"$1\"", testRootFolder(), name},
                                      line.station(), line.station());
        ASSERT_GT(pid, 0);
        std::string bytes = randomBytes(c.size, static_cast<unsigned>(c.size));
        int result = X_Modem_Write(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
        EXPECT_EQ(0, serialtest::finish(pid));
        EXPECT_EQ(1, result);
        std::string got = readFile(file);
        ASSERT_EQ(c.blocks * 1024, got.size());
        EXPECT_EQ(bytes, got.substr(0, c.size));
        EXPECT_EQ(std::string(c.blocks * 1024 - c.size, '\0'), got.substr(c.size));
        zaz_UartFlush();
    }
}

namespace {

// One 128-byte CRC-mode frame as a sender puts it on the line.
std::string frame(unsigned char number, char fill) {
    std::string data(128, fill);
    uint16_t crc = zaz_xmodem_crc(reinterpret_cast<const unsigned char*>(data.data()), 128);
    std::string bytes;
    bytes += static_cast<char>(XMODEM_SOH);
    bytes += static_cast<char>(number);
    bytes += static_cast<char>(~number);
    bytes += data;
    bytes += static_cast<char>(crc >> 8);
    bytes += static_cast<char>(crc & 0xFF);
    return bytes;
}

// Waits on the station's end for the receiver's next request byte (after flushing it).
int nextRequest(int station) {
    std::string byte = serialtest::readBytes(station, 1, 20000);
    return byte.empty() ? -1 : static_cast<unsigned char>(byte[0]);
}

}  // namespace

TEST_F(XModemTest, ABlockOutOfSequenceCancelsTheTransfer) {
    std::vector<unsigned char> buffer(1024, 0);
    uint32_t received = 0;
    int result = -1;
    std::thread receiver([&] { result = X_Modem_Read(buffer.data(), 1024, &received); });
    int station = line.station();
    EXPECT_EQ(XMODEM_CRC_REQUEST, nextRequest(station));
    serialtest::writeAll(station, frame(1, 'a'));
    EXPECT_EQ(XMODEM_ACK, nextRequest(station));
    serialtest::writeAll(station, frame(1, 'a'));  // again, as after a lost ACK
    EXPECT_EQ(XMODEM_ACK, nextRequest(station));
    serialtest::writeAll(station, frame(3, 'c'));  // block 2 skipped
    EXPECT_EQ(XMODEM_CAN, nextRequest(station));
    receiver.join();
    EXPECT_EQ(0, result);
}

TEST_F(XModemTest, ASenderToldNakInCrcModeResendsWithAChecksum) {
    std::string bytes = randomBytes(300, 11);
    int result = -1;
    std::thread sender([&] {
        result = X_Modem_Write(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    });
    int station = line.station();
    // The start byte and the handshake's dummy header (134 bytes), then the receiver asks for CRC.
    EXPECT_EQ(134u, serialtest::readBytes(station, 134).size());
    serialtest::writeAll(station, "C");
    std::string crcBlock = serialtest::readBytes(station, 3 + 1024 + 2);
    ASSERT_EQ(1029u, crcBlock.size());
    EXPECT_EQ(XMODEM_STX, static_cast<unsigned char>(crcBlock[0]));
    EXPECT_EQ(1, crcBlock[1]);
    serialtest::writeAll(station, std::string(1, static_cast<char>(XMODEM_NAK)));
    std::string sumBlock = serialtest::readBytes(station, 3 + 1024 + 1);
    ASSERT_EQ(1028u, sumBlock.size());
    unsigned char sum = 0;
    for (size_t i = 3; i < 3 + 1024; ++i) sum = static_cast<unsigned char>(sum + static_cast<unsigned char>(sumBlock[i]));
    EXPECT_EQ(sum, static_cast<unsigned char>(sumBlock[1027]));
    EXPECT_EQ(bytes, sumBlock.substr(3, 300));
    serialtest::writeAll(station, std::string(1, static_cast<char>(XMODEM_ACK)));
    EXPECT_EQ(std::string(1, static_cast<char>(XMODEM_EOT)), serialtest::readBytes(station, 1));
    sender.join();
    EXPECT_EQ(1, result);
}

// A sender that keeps sending blocks that bring nothing new is cancelled, and debug output is on
// again after the transfer.
TEST_F(XModemTest, ASenderThatNeverGetsFurtherIsCancelled) {
    struct Case {
        const char* name;
        std::string (*block)();
    } cases[] = {
        {"bad CRC", [] {
             std::string bytes = frame(2, 'b');
             bytes.back() = static_cast<char>(bytes.back() ^ 1);
             return bytes;
         }},
        {"bad complement", [] {
             std::string bytes = frame(2, 'b');
             bytes[2] = 0;
             return bytes;
         }},
        {"the last block again", [] { return frame(1, 'a'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> buffer(1024, 0);
        uint32_t received = 0;
        int result = -1;
        std::thread receiver([&] { result = X_Modem_Read(buffer.data(), 1024, &received); });
        int station = line.station();
        EXPECT_EQ(XMODEM_CRC_REQUEST, nextRequest(station));
        serialtest::writeAll(station, frame(1, 'a'));
        int answer = nextRequest(station);
        EXPECT_EQ(XMODEM_ACK, answer);
        int blocks = 0;
        for (; blocks < 20 && answer != XMODEM_CAN && answer >= 0; ++blocks) {
            serialtest::writeAll(station, c.block());
            answer = nextRequest(station);
        }
        // Cancelled after the tenth such block that it read, within the 20 sent. Not exactly at
        // the eleventh sent: the receiver empties the line before each answer, and a loaded line
        // that brings the rest of a block after that is read as bytes that are no block, which
        // are answered without counting.
        EXPECT_EQ(XMODEM_CAN, answer);
        EXPECT_GE(blocks, 10);
        receiver.join();
        EXPECT_EQ(0, result);
        testing::internal::CaptureStdout();
        ZIDAD_DebugPrintf("debug after the transfer\n");
        EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("debug after the transfer"));
        zaz_UartFlush();
    }
}
