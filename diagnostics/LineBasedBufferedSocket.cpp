#include "diagnostics/LineBasedBufferedSocket.h"

#include "porting/system/zaz_socket.h"
#include "utilities/QuoltTracer.h"

#include <chrono>

namespace {

QuoltTracer s_tracer("diagnostics/LineBasedBufferedSocket", false);

}  // namespace

LineBasedBufferedSocket::LineBasedBufferedSocket() : m_clientSocket(-1), m_sendBoundMs(SEND_BOUND_MS) {}

LineBasedBufferedSocket::~LineBasedBufferedSocket() { closeClient(); }

void LineBasedBufferedSocket::queue(const char* data, unsigned length) {
    std::lock_guard<std::mutex> hold(m_lock);
    queueLocked(data, length);
}

void LineBasedBufferedSocket::queueLocked(const char* data, unsigned length) {
    if (length == 0 || m_clientSocket < 0) return;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(m_sendBoundMs.load());
    unsigned sent = 0;
    while (sent < length) {
        // The porting layer's send never raises SIGPIPE for a client gone away.
        int n = ZAZ_SocketSend(m_clientSocket, data + sent, static_cast<int>(length - sent), 0);
        if (n > 0) {
            sent += static_cast<unsigned>(n);
            continue;
        }
        long long left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (n != ZAZ_SOCKET_WOULD_BLOCK || left <= 0) {
            if (n == ZAZ_SOCKET_WOULD_BLOCK) {
                trace_output(&s_tracer, 0, 0, 0, trace_string("a reply did not leave within %d ms: the client is closed\n", m_sendBoundMs.load()));
            }
            closeClientLocked();
            return;
        }
        int writes[1] = {m_clientSocket};
        ZAZ_SocketSelect(nullptr, 0, writes, 1, nullptr, 0, static_cast<int>(left));
    }
}

void LineBasedBufferedSocket::replaceClient(int socket) {
    std::lock_guard<std::mutex> hold(m_lock);
    closeClientLocked();
    m_clientSocket = socket;
    const int32_t on = 1;
    if (socket >= 0) ZAZ_SocketIoctl(socket, ZAZ_SOCKET_FIONBIO, &on);
}

void LineBasedBufferedSocket::closeClient() {
    std::lock_guard<std::mutex> hold(m_lock);
    closeClientLocked();
}

void LineBasedBufferedSocket::shutdownClient() {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_clientSocket >= 0) ZAZ_SocketShutdown(m_clientSocket, 2);
}

void LineBasedBufferedSocket::closeClientLocked() {
    if (m_clientSocket < 0) return;
    ZAZ_SocketCloseSocket(m_clientSocket);
    m_clientSocket = -1;
}
