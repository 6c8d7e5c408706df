/*
 * Opens serial devices in raw mode and does plain or time-limited reads and writes on the
 * descriptor it hands to the caller. The timed calls wait with poll for a single readiness event
 * and then pass on to the plain read or write, so their limit covers the wait and not the transfer
 * itself. The caller owns the handle from a successful open until it gives it to the close call.
 */
#include "porting/system/zaz_uart.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

// The termios speed constants need not equal the baud number, so each rate is mapped by name
// instead of being cast.
speed_t zaz_uart_speed(unsigned baud) {
    switch (baud) {
        case 0: return B0;
        case 50: return B50;
        case 75: return B75;
        case 110: return B110;
        case 134: return B134;
        case 150: return B150;
        case 200: return B200;
        case 300: return B300;
        case 600: return B600;
        case 1200: return B1200;
        case 2400: return B2400;
        case 4800: return B4800;
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 115200: return B115200;
        case 230400: return B230400;
        default: return B115200;
    }
}

int ZAZ_UartOpen(const char* path, unsigned baud, int* handle) {
    if (handle != nullptr) *handle = -1;
    if (path == nullptr || handle == nullptr) return 0;
    int fd = open(path, O_RDWR | O_NOCTTY);
    if (fd < 0) return 0;
    termios settings{};
    bool ok = tcflush(fd, TCOFLUSH) == 0 && tcgetattr(fd, &settings) == 0;
    if (ok) {
        settings.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
        settings.c_oflag &= ~OPOST;
        settings.c_cflag &= ~(CSIZE | PARENB | CSTOPB);
        settings.c_cflag |= CS8 | CREAD | CLOCAL;
        settings.c_lflag &= ~(ISIG | ICANON | ECHO | ECHONL | IEXTEN);
        // A plain read blocks until at least one byte is there and then returns what has arrived;
        // a caller that must not hang uses the timed read.
        settings.c_cc[VMIN] = 1;
        settings.c_cc[VTIME] = 0;
        settings.c_cc[VSUSP] = _POSIX_VDISABLE;
        speed_t speed = zaz_uart_speed(baud);
        // The settings apply at once, and the flush after them drops bytes that came in under the
        // old settings.
        ok = cfsetispeed(&settings, speed) == 0 && cfsetospeed(&settings, speed) == 0 &&
             tcsetattr(fd, TCSANOW, &settings) == 0 && tcflush(fd, TCIFLUSH) == 0;
    }
    if (!ok) {
        close(fd);
        return 0;
    }
    *handle = fd;
    return 1;
}

int ZAZ_UartClose(int handle) {
    if (handle == -1) return -1;
    return close(handle);
}

int ZAZ_UartRead(int handle, void* buffer, unsigned size) {
    if (handle < 0 || buffer == nullptr) return 0;
    // Only the low 16 bits count: 65537 asks for 1 byte, and 65536 for none, which returns 0 just
    // as a failure does.
    ssize_t got = read(handle, buffer, size & 0xFFFFu);
    return got > 0 ? static_cast<int>(got) : 0;
}

int ZAZ_UartReadTimeOut(int handle, void* buffer, unsigned size, unsigned timeoutMs) {
    if (handle < 0 || buffer == nullptr) return -1;
    pollfd watch{handle, POLLIN, 0};
    // poll takes a signed int and waits without end on a negative one, so larger limits are cut to
    // 0x7FFFFFFF.
    int ready = poll(&watch, 1, static_cast<int>(timeoutMs > 0x7FFFFFFFu ? 0x7FFFFFFFu : timeoutMs));
    if (ready < 0) return -1;  // interrupted by a signal, or the wait itself failed
    if (ready == 0) return 0;
    if ((watch.revents & POLLIN) == 0) return -1;  // error or hang-up without data
    return ZAZ_UartRead(handle, buffer, size);
}

int ZAZ_UartWrite(int handle, const void* data, unsigned length) {
    if (handle < 0 || data == nullptr) return 0;
    ssize_t put = write(handle, data, length & 0xFFFFu);
    return put > 0 ? static_cast<int>(put) : 0;
}

int ZAZ_UartWriteTimeOut(int handle, const void* data, unsigned length, unsigned timeoutMs) {
    if (handle < 0 || data == nullptr) return 0;
    if (timeoutMs > ZAZ_UART_MAX_WRITE_WAIT_MS) timeoutMs = ZAZ_UART_MAX_WRITE_WAIT_MS;
    pollfd watch{handle, POLLOUT, 0};
    int ready = poll(&watch, 1, static_cast<int>(timeoutMs));
    if (ready <= 0 || (watch.revents & POLLOUT) == 0) return 0;
    // Being writable does not promise room for everything; the count returned may be smaller than
    // length.
    return ZAZ_UartWrite(handle, data, length);
}
