// The serial line over a socat pty pair: the direct device interface, the production port's ring
// and the serial-port functions of the pairing-data protocol.
#include "porting/system/zaz_serial.h"
#include "porting/system/zaz_uart.h"
#include "tests/porting/system/production/SerialTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

using serialtest::PtyPair;

namespace {

class SerialLineTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(line.ready()); ASSERT_GE(line.station(), 0); }
    void TearDown() override { zaz_UartShutdown(); }

    // Starts the production port and waits until the bytes sent by the station are in the ring.
    void startPortWith(const std::string& bytes) {
        ASSERT_NE(0, InitialiseUartParam(115200));
        serialtest::writeAll(line.station(), bytes);
    }

    PtyPair line;
};

speed_t openedSpeed(const std::string& device, unsigned baud) {
    int handle = 0;
    if (ZAZ_UartOpen(device.c_str(), baud, &handle) != 1) return static_cast<speed_t>(-1);
    termios settings{};
    tcgetattr(handle, &settings);
    speed_t speed = cfgetospeed(&settings);
    EXPECT_EQ(speed, cfgetispeed(&settings));
    EXPECT_EQ(0u, settings.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_EQ(static_cast<tcflag_t>(CS8), settings.c_cflag & CSIZE);
    EXPECT_EQ(1, settings.c_cc[VMIN]);
    EXPECT_EQ(0, ZAZ_UartClose(handle));
    return speed;
}

}  // namespace

TEST_F(SerialLineTest, OpenSetsTheSpeedOfTheTableAndRawMode) {
    struct Case {
        unsigned baud;
        speed_t speed;
    } cases[] = {{9600, B9600}, {57600, B57600}, {115200, B115200}, {230400, B230400}, {300, B300},
                 {1800, B115200}, {12345, B115200}};
    for (const Case& c : cases) EXPECT_EQ(c.speed, openedSpeed(line.device(), c.baud)) << c.baud;
}

TEST_F(SerialLineTest, DirectInterfaceReadsWritesAndReportsFailures) {
    int handle = 0;
    EXPECT_EQ(0, ZAZ_UartOpen((line.device() + ".missing").c_str(), 115200, &handle));
    EXPECT_EQ(-1, handle);
    EXPECT_EQ(-1, ZAZ_UartClose(-1));

    ASSERT_EQ(1, ZAZ_UartOpen(line.device().c_str(), 115200, &handle));
    char buffer[16] = {};
    EXPECT_EQ(0, ZAZ_UartReadTimeOut(handle, buffer, sizeof buffer, 20));  // nothing arrived
    serialtest::writeAll(line.station(), "ping");
    std::string got;
    while (got.size() < 4) {
        int n = ZAZ_UartReadTimeOut(handle, buffer, sizeof buffer, 10000);
        ASSERT_GT(n, 0);
        got.append(buffer, static_cast<size_t>(n));
    }
    EXPECT_EQ("ping", got);
    EXPECT_EQ(4, ZAZ_UartWriteTimeOut(handle, "pong", 4, 60000));
    EXPECT_EQ("pong", serialtest::readBytes(line.station(), 4));
    EXPECT_EQ(3, ZAZ_UartWrite(handle, "abc", 3));
    EXPECT_EQ("abc", serialtest::readBytes(line.station(), 3));
    EXPECT_EQ(0, ZAZ_UartClose(handle));
    EXPECT_EQ(0, ZAZ_UartWrite(handle, "x", 1));
    EXPECT_EQ(0, ZAZ_UartRead(handle, buffer, 1));
}

TEST_F(SerialLineTest, RingReadTakesWhatIsThereAndLeavesTheRingEmpty) {
    startPortWith("wxyz");
    unsigned char buffer[16] = {};
    uint32_t count = 99;
    // Asking 10 when 4 come: the wait runs out and the 4 are copied.
    EXPECT_EQ(0, zaz_UartRead(buffer, 10, &count, 1000));
    EXPECT_EQ(4u, count);
    EXPECT_EQ(0, memcmp(buffer, "wxyz", 4));
    // Now empty: t = 0 returns at once with nothing.
    EXPECT_EQ(1, zaz_UartRead(buffer, 1, &count, 0));
    EXPECT_EQ(0u, count);
}

TEST_F(SerialLineTest, RingReadAcrossTheEndOfTheRingKeepsTheOrder) {
    ASSERT_NE(0, InitialiseUartParam(115200));
    zaz_UartSetRingPositionForTest(ZAZ_UART_RING_SIZE - 2);
    serialtest::writeAll(line.station(), "ABCDEF");
    unsigned char buffer[6] = {};
    uint32_t count = 0;
    EXPECT_EQ(0, zaz_UartRead(buffer, 6, &count, 3000));
    ASSERT_EQ(6u, count);
    EXPECT_EQ(0, memcmp(buffer, "ABCDEF", 6));
}

TEST_F(SerialLineTest, SecondStartKeepsThePortAndTheTaskAndOnlyFlushes) {
    startPortWith("old");
    uint32_t count = 0;
    unsigned char buffer[8];
    // The first byte read means the other two are in the ring (or on their way behind it).
    ASSERT_EQ(0, zaz_UartRead(buffer, 1, &count, 3000));
    ASSERT_EQ('o', buffer[0]);
    std::this_thread::yield();
    ASSERT_NE(0, InitialiseUartParam(9600));
    // The flush took what had arrived; the port stayed at its first speed.
    EXPECT_EQ(1, zaz_UartRead(buffer, 3, &count, 0));
    termios settings{};
    int fd = open(line.device().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    tcgetattr(fd, &settings);
    EXPECT_EQ(static_cast<speed_t>(B115200), cfgetospeed(&settings));
    close(fd);
    serialtest::writeAll(line.station(), "new");
    EXPECT_EQ(0, zaz_UartRead(buffer, 3, &count, 3000));
    EXPECT_EQ(3u, count);
}

TEST_F(SerialLineTest, StopReadEndsAWaitingReadWithNothing) {
    ASSERT_NE(0, InitialiseUartParam(115200));
    std::atomic<int> result{-1};
    std::atomic<uint32_t> count{99};
    std::thread reader([&] {
        unsigned char buffer[4];
        uint32_t got = 0;
        result = zaz_UartRead(buffer, 4, &got, ZAZ_UART_WAIT_FOREVER);
        count = got;
    });
    // Stop until the reader has given up (a stop before its start is cleared by the read).
    ASSERT_TRUE(testsupport::waitFor([&] {
        zaz_UartStopRead();
        return result.load() != -1;
    }));
    reader.join();
    EXPECT_EQ(1, result.load());
    EXPECT_EQ(0u, count.load());
}

TEST_F(SerialLineTest, WithoutALineNothingIsReadAndStandardInputIsLeftAlone) {
    // No /dev/ttyS0 in this root: the port stays not open.
    zaz_UartShutdown();
    int pipeEnds[2];
    ASSERT_EQ(0, pipe(pipeEnds));
    int savedInput = dup(0);
    dup2(pipeEnds[0], 0);
    RootVariable root;
    root.set(testRootFolder() + "/nowhere");
    EXPECT_NE(0, InitialiseUartParam(115200));
    ASSERT_EQ(1, write(pipeEnds[1], "q", 1));
    unsigned char buffer[1];
    uint32_t count = 0;
    EXPECT_EQ(1, zaz_UartRead(buffer, 1, &count, 40));
    EXPECT_EQ(0, zaz_UartWrite(reinterpret_cast<const unsigned char*>("x"), 1, &count, 0));
    EXPECT_EQ(0u, count);
    zaz_UartShutdown();
    // The console's byte is still there for the console.
    pollfd watch{0, POLLIN, 0};
    EXPECT_EQ(1, poll(&watch, 1, 0));
    char left = 0;
    EXPECT_EQ(1, read(0, &left, 1));
    EXPECT_EQ('q', left);
    dup2(savedInput, 0);
    close(savedInput);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

TEST_F(SerialLineTest, SerialWriteSendsTextsAndNothingWhenDisabled) {
    ASSERT_NE(0, InitialiseUartParam(115200));
    EXPECT_EQ(0, ZAZ_SerialWrite("off", 0));
    ASSERT_EQ(1, ZAZ_SerialInit());
    EXPECT_EQ(1, ZAZ_SerialWrite("", 0));
    EXPECT_EQ(1, ZAZ_SerialWrite("hello", 0));
    EXPECT_EQ(1, ZAZ_SerialWrite("ab\0cd", 5));
    EXPECT_EQ(std::string("helloab\0cd", 10), serialtest::readBytes(line.station(), 10));
    ZAZ_SerialTerminate();
    EXPECT_EQ(0, ZAZ_SerialWrite("x", 1));
}

TEST_F(SerialLineTest, SerialReadCases) {
    struct Case {
        const char* name;
        std::string input;
        const char* terminator;
        uint32_t capacity;
        uint32_t timeout;
        int result;
        uint32_t received;
    } cases[] = {
        {"terminator found", std::string("AB\r\n"), "\r\n", 16, 1000, ZAZ_SERIAL_COMPLETE, 4},
        {"broken match is not a new start", std::string("\r\r\n"), "\r\n", 3, 1000, ZAZ_SERIAL_FAILED, 3},
        {"capacity without terminator", std::string(6148, 'x'), "\r\n", 6148, 1000, ZAZ_SERIAL_FAILED, 6148},
        {"no first byte", std::string(), "\r\n", 16, 20, ZAZ_SERIAL_TIMEOUT, 0},
        {"fixed size", std::string("12345"), nullptr, 5, 1000, ZAZ_SERIAL_COMPLETE, 5},
        {"fixed size runs short", std::string("12"), nullptr, 5, 1000, ZAZ_SERIAL_TIMEOUT, 2},
        {"empty terminator reads the capacity", std::string("123"), "", 3, 1000, ZAZ_SERIAL_COMPLETE, 3},
        {"capacity 0", std::string(), nullptr, 0, 1000, ZAZ_SERIAL_COMPLETE, 0},
    };
    ASSERT_NE(0, InitialiseUartParam(115200));
    ASSERT_EQ(1, ZAZ_SerialInit());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> buffer(c.capacity + 1, 0);
        uint32_t received = 77;
        int result = -1;
        std::atomic<bool> done{false};
        std::thread reader([&] {
            result = ZAZ_SerialRead(buffer.data(), c.capacity, c.terminator, c.timeout, &received);
            done = true;
        });
        // The read discards what came before it: send once it listens.
        EXPECT_TRUE(testsupport::waitFor([&] { return zaz_SerialReadListening() == 1 || done.load(); }));
        serialtest::writeAll(line.station(), c.input);
        reader.join();
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.received, received);
        EXPECT_EQ(0, memcmp(buffer.data(), c.input.data(), std::min<size_t>(c.received, c.input.size())));
        zaz_UartFlush();
    }
}

TEST_F(SerialLineTest, SerialReadWithoutWaitingFillsOnlyTheBytesThatAreThere) {
    ASSERT_NE(0, InitialiseUartParam(115200));
    ASSERT_EQ(1, ZAZ_SerialInit());
    char buffer[4] = {'.', '.', '.', '.'};
    uint32_t received = 9;
    EXPECT_EQ(ZAZ_SERIAL_FAILED, ZAZ_SerialRead(buffer, 4, nullptr, 0, &received));
    EXPECT_EQ(0u, received);
    EXPECT_EQ(0, memcmp(buffer, "....", 4));
}

TEST_F(SerialLineTest, SerialReadWhileDisabledFailsWithoutTouchingTheCount) {
    ASSERT_NE(0, InitialiseUartParam(115200));
    char buffer[4];
    uint32_t received = 42;
    EXPECT_EQ(ZAZ_SERIAL_FAILED, ZAZ_SerialRead(buffer, 4, "\n", 1000, &received));
    EXPECT_EQ(42u, received);
}

TEST_F(SerialLineTest, TerminateFromAnotherThreadEndsAWaitingSerialRead) {
    ASSERT_NE(0, InitialiseUartParam(115200));
    ASSERT_EQ(1, ZAZ_SerialInit());
    std::atomic<int> result{-1};
    std::thread reader([&] {
        char buffer[8];
        uint32_t received = 0;
        result = ZAZ_SerialRead(buffer, sizeof buffer, "\n", 0, &received);
    });
    ASSERT_TRUE(testsupport::waitFor([&] {
        ZAZ_SerialTerminate();
        return result.load() != -1;
    }));
    reader.join();
    EXPECT_EQ(ZAZ_SERIAL_FAILED, result.load());
}

// A far end that stops reading fills the line: the write gives up after its time-out and counts
// what went out instead of holding the writer (an XModem sender, say) for ever.
TEST_F(SerialLineTest, AWriteToALineNobodyReadsEndsWithWhatWentOut) {
    ASSERT_NE(0, InitialiseUartParam(115200));
    std::string bytes(60000, 'w');
    uint32_t count = 0;
    EXPECT_EQ(0, zaz_UartWrite(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                               &count, 200));
    EXPECT_GT(count, 0u);
    EXPECT_LT(count, bytes.size());
    // What went out is on the line, in order.
    std::string got = serialtest::readBytes(line.station(), count, 5000);
    EXPECT_EQ(std::string(count, 'w'), got);
}
