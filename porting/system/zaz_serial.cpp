/*
 * Moves bytes between the serial device and its callers through one process-wide state object. A
 * background task polls the descriptor and puts received bytes into a ring, from which
 * zaz_UartRead takes them on the caller's thread, while writes go straight to the descriptor.
 * InitialiseUartParam comes first: it opens the port and starts the task, and zaz_UartShutdown
 * undoes both so that it can run again. The ZAZ_Serial functions sit on top, transferring byte by
 * byte, and depend on a separate switch that ZAZ_SerialInit sets and ZAZ_SerialTerminate clears.
 */
#include "porting/system/zaz_serial.h"

#include "porting/system/zaz_uart.h"
#include "utilities/os/quolt_root.h"
#include "utilities/os/zidad_os.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The port's "not open" value. The descriptor 0 is standard input, the console's.
const int kNotOpen = -1;
const unsigned kPollMs = 10;

// While the task loops, the indexes are split by owner: readTask moves writeIndex and the reading
// caller moves readIndex, which is why the ring needs no lock.
struct ProductionPort {
    std::atomic<int> fd{kNotOpen};
    // Exchanged to false by the InitialiseUartParam call that starts the task; zaz_UartShutdown
    // sets it back so that a later call can start a new one.
    std::atomic<bool> readTaskNotStarted{true};
    std::atomic<bool> taskRunning{false};
    // Ends a waiting zaz_UartRead, whereas shutdown below ends the read task itself.
    std::atomic<bool> stop{false};
    std::atomic<bool> shutdown{false};
    // Atomic so that two threads may touch a byte without a data race. Relaxed access is enough,
    // because the release store of writeIndex publishes the byte.
    std::atomic<unsigned char> ring[ZAZ_UART_RING_SIZE];
    std::atomic<uint32_t> writeIndex{0};
    std::atomic<uint32_t> readIndex{0};
    ZIDAD_Thread task = nullptr;
    int wake[2] = {-1, -1};  // a byte here ends the read task's wait (shutdown)
    std::mutex lifecycle;    // serialises opening, starting and shutting down
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
ProductionPort& port() {
    static ProductionPort instance;
    return instance;
}

std::atomic<uint32_t> enable_serial_operations{0};
// Set while a serial read waits for its bytes (after its flush).
std::atomic<bool> serial_read_listening{false};

// Ties the flag to a scope, so that each return path of ZAZ_SerialRead clears it.
struct Listening {
    Listening() { serial_read_listening.store(true); }
    ~Listening() { serial_read_listening.store(false); }
};

// Counts the unread bytes. Equal indexes mean an empty ring, so at most 10239 bytes can be seen as
// waiting. After a wrap, write 5 and read 10238 give 5 + 10240 - 10238 = 7.
uint32_t available(const ProductionPort& p) {
    uint32_t write = p.writeIndex.load(std::memory_order_acquire);
    uint32_t read = p.readIndex.load(std::memory_order_relaxed);
    return write >= read ? write - read : write + ZAZ_UART_RING_SIZE - read;
}

void readTask(void*) {
    ProductionPort& p = port();
    // The indexes are reset before taskRunning is set, and InitialiseUartParam waits for that
    // flag, so its caller cannot see the reset happen under a read.
    p.writeIndex.store(0, std::memory_order_release);
    p.readIndex.store(0, std::memory_order_release);
    p.taskRunning.store(true, std::memory_order_release);
    while (!p.shutdown.load(std::memory_order_acquire)) {
        // Loaded anew in each round, which is how a port opened after the task started comes into
        // use.
        int fd = p.fd.load(std::memory_order_acquire);
        pollfd watch[2] = {{p.wake[0], POLLIN, 0}, {fd, POLLIN, 0}};
        // Without an open port only the wake pipe is watched, with a poll period so that a port
        // opened later is picked up.
        int ready = poll(watch, fd == kNotOpen ? 1 : 2, fd == kNotOpen ? static_cast<int>(kPollMs) : -1);
        // The wake byte is left in the pipe: the loop condition, tested next, is what ends the
        // task.
        if (ready <= 0 || (watch[0].revents & POLLIN) != 0) continue;
        unsigned char byte;
        // Data is tried before the hang-up flags, so bytes still pending after the far end has
        // gone are taken first.
        if ((watch[1].revents & POLLIN) != 0 && read(fd, &byte, 1) == 1) {
            uint32_t write = p.writeIndex.load(std::memory_order_relaxed);
            p.ring[write].store(byte, std::memory_order_relaxed);
            // Stored after the byte with release order; a reader that sees the new index also sees
            // the byte. Index 10239 is followed by 0.
            p.writeIndex.store(write + 1 == ZAZ_UART_RING_SIZE ? 0 : write + 1, std::memory_order_release);
        } else if ((watch[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 || (watch[1].revents & POLLIN) != 0) {
            // The far end hung up (or the read failed): do not spin on the condition.
            ZIDAD_Sleep(kPollMs);
        }
    }
}

// The milliseconds length bytes take on the line (ten bits each) plus a second's margin.
std::atomic<uint32_t> line_baud{115200};
// At 115200 baud, 65535 bytes give 655350000 / 115200 = 5688 ms, plus 1000 = 6688 ms; a single
// byte rounds down to 0 and gets just the margin. The product is 64 bits wide so that a large
// length does not wrap.
uint32_t writeTimeMs(uint32_t length) {
    uint32_t baud = line_baud.load() != 0 ? line_baud.load() : 115200;
    return static_cast<uint32_t>(static_cast<uint64_t>(length) * 10u * 1000u / baud) + 1000u;
}

int openPort(uint32_t baud) {
    std::string path = quoltRootPath("/dev/ttyS0");
    // Non-blocking: the read task reads only what poll says is there, and writes wait for room
    // with a time-out of their own.
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return kNotOpen;
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) {
        close(fd);
        return kNotOpen;
    }
    // Without these modes bytes are delivered as they come instead of line by line, control
    // characters raise no signals, and input is not echoed to the sender.
    settings.c_lflag &= ~(ISIG | ICANON | ECHO);
    // The size field has to be cleared before CS8 is set, as it holds several bits. No parity
    // leaves ten bits for each byte with its start and stop bit, the figure writeTimeMs counts
    // with.
    settings.c_cflag &= ~(CSIZE | PARENB);
    settings.c_cflag |= CS8;
    speed_t speed = zaz_uart_speed(baud);
    line_baud.store(baud);
    cfsetispeed(&settings, speed);
    cfsetospeed(&settings, speed);
    tcsetattr(fd, TCSANOW, &settings);
    // The second pass starts from what the driver accepted. Raw mode also ends carriage-return
    // translation and software flow control, which would alter binary data, and input received
    // under the earlier mode is dropped.
    if (tcgetattr(fd, &settings) == 0) {
        cfmakeraw(&settings);
        tcflush(fd, TCIFLUSH);
        tcsetattr(fd, TCSANOW, &settings);
    }
    return fd;
}

bool waitsAtAll(uint32_t timeout) { return timeout >= 4; }

// Turns a time-out into a number of 10 ms polls: 10 gives 30 / 10 + 2 = 5, about 50 ms. For
// ZAZ_UART_WAIT_FOREVER the product wraps to 4294967293, which gives 429496731 polls, close to 50
// days.
uint32_t pollLimit(uint32_t timeout) { return static_cast<uint32_t>(3u * timeout) / 10u + 2u; }

}  // namespace

// The result speaks for the read task, not for the port: when the device cannot be opened the task
// still runs, and a later call tries the opening again.
int InitialiseUartParam(uint32_t baud) {
    ProductionPort& p = port();
    {
        std::lock_guard<std::mutex> hold(p.lifecycle);
        // A port that is already open keeps its speed; the baud rate of this call is then not
        // used.
        if (p.fd.load() == kNotOpen) p.fd.store(openPort(baud), std::memory_order_release);
    }
    // Runs between the two locked sections, so the lifecycle lock is not held during the flush's
    // waiting time.
    zaz_UartFlush();
    std::lock_guard<std::mutex> hold(p.lifecycle);
    if (p.readTaskNotStarted.exchange(false)) {
        p.taskRunning.store(false);
        p.shutdown.store(false);
        // The pipe has to exist before the thread starts, because readTask polls its read end from
        // the first round.
        if (pipe(p.wake) != 0) return 0;
        p.task = ZIDAD_ThreadCreate(readTask, nullptr, 1024, 3, "UartReadTask");
        if (p.task == nullptr) return 0;
        while (!p.taskRunning.load(std::memory_order_acquire)) ZIDAD_Sleep(kPollMs);
    }
    return p.task != nullptr ? 1 : 0;
}

int UARTOpen(void*) {
    InitialiseUartParam(115200);
    return 0;
}

void UARTClose(void) {}

int ZAZ_DiagnosticInitialiseUartRx(uint32_t baud) { return InitialiseUartParam(baud); }

void ZAZ_DiagnosticEnableUartRx(void) {}

int ZAZ_DiagnosticIsUartRxEnabled(void) { return 1; }

// Returns what is there when the wait ends, so a result of 0 can come with fewer bytes than asked
// for; the count tells how many.
int zaz_UartRead(unsigned char* destination, uint32_t length, uint32_t* count, uint32_t timeout) {
    ProductionPort& p = port();
    // Cleared on entry, so a stop request acts on a read in progress and does not carry over to
    // the next one.
    p.stop.store(false, std::memory_order_release);
    if (count != nullptr) *count = 0;
    if (destination == nullptr || count == nullptr) return 1;
    if (waitsAtAll(timeout)) {
        uint32_t limit = pollLimit(timeout);
        // Does not sleep at all when enough bytes are already waiting. A length above 10239 can
        // never be met and waits out the whole limit.
        for (uint32_t polls = 0; available(p) < length;) {
            ZIDAD_Sleep(kPollMs);
            if (++polls >= limit) break;
            if (p.stop.load(std::memory_order_acquire)) return 1;
        }
    }
    // Covers a stop that arrives during the last poll, and the path that does not wait.
    if (p.stop.load(std::memory_order_acquire)) return 1;
    uint32_t n = available(p);
    if (n > length) n = length;
    uint32_t read = p.readIndex.load(std::memory_order_relaxed);
    for (uint32_t i = 0; i < n; ++i) {
        destination[i] = p.ring[read].load(std::memory_order_relaxed);
        read = read + 1 == ZAZ_UART_RING_SIZE ? 0 : read + 1;
    }
    // Published once after the copying, so the bytes count as unread until all of them are in the
    // destination.
    p.readIndex.store(read, std::memory_order_release);
    *count = n;
    return n > 0 ? 0 : 1;
}

int zaz_UartWrite(const unsigned char* data, uint32_t length, uint32_t* count, uint32_t timeout) {
    int fd = port().fd.load(std::memory_order_acquire);
    if (data == nullptr || length == 0 || count == nullptr) return 0;
    if (fd == kNotOpen) {
        *count = 0;
        return 0;
    }
    // A line whose far end stops reading must not hold the writer for ever: the port is
    // non-blocking and the write waits for room only until its time-out (or, for 0, the time the
    // bytes take at the line's speed plus a second) and then reports what went out.
    uint32_t total = length & 0xFFFFu;
    uint32_t limitMs = timeout != 0 ? timeout : writeTimeMs(total);
    ZIDAD_Time_t start = ZIDAD_Time();
    uint32_t done = 0;
    while (done < total) {
        ssize_t put = write(fd, data + done, total - done);
        // The driver may take part of the data; the loop goes on with the rest.
        if (put > 0) {
            done += static_cast<uint32_t>(put);
            continue;
        }
        if (put < 0 && errno == EINTR) continue;
        // A full line (EAGAIN) falls through to the wait below, while other errors end the write
        // with the count reached so far.
        if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
        // Measured from the start of the call, so partial progress does not extend the time-out.
        uint32_t spent = ZIDAD_TimeSubtract(ZIDAD_Time(), start);
        if (spent >= limitMs) break;
        pollfd watch{fd, POLLOUT, 0};
        poll(&watch, 1, static_cast<int>(limitMs - spent));
    }
    *count = done;
    return 0;
}

// Empties the system's queue first and then the ring, byte by byte, until a read finds nothing.
// That last read waits its five polls, which also catches bytes the task was still moving.
void zaz_UartFlush(void) {
    int fd = port().fd.load(std::memory_order_acquire);
    if (fd == kNotOpen) return;
    tcflush(fd, TCIFLUSH);
    unsigned char byte;
    uint32_t count = 0;
    do {
        zaz_UartRead(&byte, 1, &count, 10);
    } while (count > 0);
}

int zaz_UartStartRead(uint32_t, uint32_t, uint32_t) { return 0; }

int zaz_UartStopRead(void) {
    port().stop.store(true, std::memory_order_release);
    return 0;
}

int uartSendBytes(const unsigned char* data, uint32_t length, uint32_t* count) {
    if (count == nullptr) return 0;
    *count = 0;
    zaz_UartWrite(data, length, count, 0);
    return *count > 0 ? 1 : 0;
}

int uartReceiveBytes(unsigned char* destination, uint32_t length, uint32_t* count, uint32_t timeout) {
    if (count == nullptr) return 0;
    *count = 0;
    zaz_UartRead(destination, length, count, timeout);
    return *count > 0 ? 1 : 0;
}

// Takes the same lock as InitialiseUartParam, so that starting and stopping cannot overlap.
// Calling it with nothing open or running just resets the state.
void zaz_UartShutdown(void) {
    ProductionPort& p = port();
    std::lock_guard<std::mutex> hold(p.lifecycle);
    if (p.task != nullptr) {
        // Set before the wake byte is written, so that the woken task finds the flag when it tests
        // its loop condition.
        p.shutdown.store(true, std::memory_order_release);
        char byte = 0;
        if (write(p.wake[1], &byte, 1) != 1) {
            // The task still sees the shutdown flag at its next poll period or byte.
        }
        ZIDAD_ThreadDelete(p.task);
        p.task = nullptr;
    }
    // The descriptors are closed after the thread is dealt with, because readTask polls both the
    // pipe and the port.
    for (int& end : p.wake) {
        if (end >= 0) close(end);
        end = -1;
    }
    int fd = p.fd.exchange(kNotOpen);
    if (fd != kNotOpen) close(fd);
    p.writeIndex.store(0);
    p.readIndex.store(0);
    p.stop.store(false);
    p.taskRunning.store(false);
    p.readTaskNotStarted.store(true);
    enable_serial_operations.store(0);
}

// Equal indexes leave the ring empty at the new place. From 10238, for instance, the third byte
// lands at index 0.
void zaz_UartSetRingPositionForTest(uint32_t position) {
    ProductionPort& p = port();
    position %= ZAZ_UART_RING_SIZE;
    p.readIndex.store(position, std::memory_order_release);
    p.writeIndex.store(position, std::memory_order_release);
}

int ZAZ_SerialInit(void) {
    enable_serial_operations.store(1);
    return 1;
}

int ZAZ_SerialTerminate(void) {
    zaz_UartStopRead();
    enable_serial_operations.store(0);
    return 1;
}

// The result tells whether the functions stayed enabled, not how many bytes went out, since the
// count of each write is not looked at.
int ZAZ_SerialWrite(const char* data, uint32_t length) {
    if (enable_serial_operations.load() == 0) return 0;
    if (data == nullptr) return 0;
    if (length == 0) {
        length = static_cast<uint32_t>(strlen(data));
        if (length == 0) return 1;
    }
    for (uint32_t i = 0; i < length; ++i) {
        // Tested between bytes so that ZAZ_SerialTerminate on another thread ends a long
        // transmission early.
        if (i > 0 && enable_serial_operations.load() == 0) return 0;
        uint32_t count = 0;
        zaz_UartWrite(reinterpret_cast<const unsigned char*>(data) + i, 1, &count, 0);
    }
    return 1;
}

int ZAZ_SerialRead(char* buffer, uint32_t capacity, const char* terminator, uint32_t timeout,
                   uint32_t* received) {
    // Comes before the switch is tested, so even a call that then fails has discarded the pending
    // input.
    zaz_UartFlush();
    if (enable_serial_operations.load() == 0) return ZAZ_SERIAL_FAILED;
    if (buffer == nullptr || received == nullptr) return ZAZ_SERIAL_FAILED;
    *received = 0;
    Listening listening;
    unsigned char* bytes = reinterpret_cast<unsigned char*>(buffer);
    if (terminator != nullptr && terminator[0] != '\0') {
        size_t matched = 0;
        size_t terminatorLength = strlen(terminator);
        for (uint32_t i = 0; i < capacity; ++i) {
            if (enable_serial_operations.load() == 0) return ZAZ_SERIAL_FAILED;
            // Just the first byte is bound by the time-out; once a message has begun, its other
            // bytes are waited for without practical limit.
            uint32_t wait = i == 0 && timeout != 0 ? timeout : ZAZ_UART_WAIT_FOREVER;
            uint32_t count = 0;
            zaz_UartRead(bytes + i, 1, &count, wait);
            if (count == 0) {
                if (i == 0 && timeout != 0) return ZAZ_SERIAL_TIMEOUT;
                return ZAZ_SERIAL_FAILED;  // stopped (disabled) while waiting
            }
            ++*received;
            matched = bytes[i] == static_cast<unsigned char>(terminator[matched]) ? matched + 1 : 0;
            if (matched == terminatorLength) return ZAZ_SERIAL_COMPLETE;
        }
        // The buffer filled up before the terminator was complete; received then equals the
        // capacity.
        return ZAZ_SERIAL_FAILED;
    }
    // Without a terminator the time-out applies anew to each byte, so the whole read may take up
    // to capacity times as long.
    if (timeout != 0) {
        for (uint32_t i = 0; i < capacity; ++i) {
            if (enable_serial_operations.load() == 0) return ZAZ_SERIAL_FAILED;
            uint32_t count = 0;
            zaz_UartRead(bytes + i, 1, &count, timeout);
            if (count == 0) return enable_serial_operations.load() == 0 ? ZAZ_SERIAL_FAILED : ZAZ_SERIAL_TIMEOUT;
            ++*received;
        }
        return *received == capacity ? ZAZ_SERIAL_COMPLETE : ZAZ_SERIAL_FAILED;
    }
    // Time-out 0 makes one pass of capacity tries, none of which waits.
    for (uint32_t i = 0; i < capacity; ++i) {
        if (enable_serial_operations.load() == 0) return ZAZ_SERIAL_FAILED;
        uint32_t count = 0;
        zaz_UartRead(bytes + i, 1, &count, 0);
        *received += count;
    }
    return *received == capacity ? ZAZ_SERIAL_COMPLETE : ZAZ_SERIAL_FAILED;
}

int zaz_SerialReadListening(void) { return serial_read_listening.load() ? 1 : 0; }
