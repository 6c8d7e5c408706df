#include "diagnostics/LineBasedBufferedSocket.h"

#include "porting/system/zaz_socket.h"

LineBasedBufferedSocket::LineBasedBufferedSocket() : m_clientSocket(-1) {}

LineBasedBufferedSocket::~LineBasedBufferedSocket() { closeClient(); }

void LineBasedBufferedSocket::queue(const char* data, unsigned length) {
    std::lock_guard<std::mutex> hold(m_lock);
    queueLocked(data, length);
}

void LineBasedBufferedSocket::queueLocked(const char* data, unsigned length) {
    if (length == 0 || m_clientSocket < 0) return;
    unsigned sent = 0;
    while (sent < length) {
        // The porting layer's send never raises SIGPIPE for a client gone away.
        int n = ZAZ_SocketSend(m_clientSocket, data + sent, static_cast<int>(length - sent), 0);
        if (n <= 0) {
            closeClientLocked();
            return;
        }
        sent += static_cast<unsigned>(n);
    }
}

void LineBasedBufferedSocket::replaceClient(int socket) {
    std::lock_guard<std::mutex> hold(m_lock);
    closeClientLocked();
    m_clientSocket = socket;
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
