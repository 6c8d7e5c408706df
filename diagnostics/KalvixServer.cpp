#include "diagnostics/KalvixServer.h"

#include "diagnostics/KalvixCommandProcessor.h"
#include "porting/system/ClientNetworkFilter.h"
#include "porting/system/zaz_socket.h"
#include "profile/ProfileAccessors.h"
#include "utilities/QuoltTracer.h"
#include "utilities/UString.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

QuoltTracer s_tracer("kalvixserver", false);

const int TCP_PROTOCOL = 6;
const int STREAM_SOCKET = 1;
const int THREAD_STACK = 8 * 1024;
const ZIDAD_TaskPriority THREAD_PRIORITY = 2;
const unsigned ALLOWED_NETWORKS_SIZE = 256;

}  // namespace

// ---- KalvixServer ----

KalvixServer::KalvixServer() : m_port(0), m_sendBoundMs(LineBasedBufferedSocket::SEND_BOUND_MS) {}

KalvixServer::~KalvixServer() { stop(); }

bool KalvixServer::start(int port) {
    if (m_connection != nullptr) return true;
    char networks[ALLOWED_NETWORKS_SIZE] = "";
    Profile_GetTestServerAllowedNetworks(networks, sizeof networks);
    int socket = ZAZ_SocketSocket(2, STREAM_SOCKET, TCP_PROTOCOL);
    if (socket < 0) return false;
    int reuse = 1;
    ZAZ_SocketSetSockOpt(socket, ZAZ_SOCKET_LEVEL_SOCKET, ZAZ_SOCKET_SO_REUSEADDR, &reuse, sizeof reuse);
    ZAZ_SocketAddress address = {};
    address.family = 2;
    address.port = htons(static_cast<uint16_t>(port));
    address.address = htonl(networks[0] == '\0' ? INADDR_LOOPBACK : INADDR_ANY);
    if (ZAZ_SocketBind(socket, &address, sizeof address) != 0 || ZAZ_SocketListen(socket, 1) != 0) {
        ZAZ_SocketCloseSocket(socket);
        return false;
    }
    ZAZ_SocketAddress bound = {};
    int length = sizeof bound;
    m_port = ZAZ_SocketGetSockName(socket, &bound, &length) == 0 ? ntohs(bound.port) : static_cast<uint16_t>(port);
    m_connection.reset(new Connection);
    m_connection->setSendBoundMs(m_sendBoundMs);
    if (!m_connection->initialise(socket, networks)) {
        trace_output(&s_tracer, 0, 0, 0, trace_string("the connection thread did not start\n"));
    }
    return true;
}

void KalvixServer::stop() {
    m_connection.reset();
    m_port = 0;
}

uint16_t KalvixServer::port() const { return m_port; }

void KalvixServer::setSendBoundMs(int milliseconds) {
    m_sendBoundMs = milliseconds;
    if (m_connection != nullptr) m_connection->setSendBoundMs(milliseconds);
}

void KalvixServer::sendReply(const UString& text) {
    if (m_connection != nullptr) m_connection->sendReply(text);
}

void KalvixServer::sendData(const char* data, unsigned length) {
    if (m_connection != nullptr) m_connection->sendData(data, length);
}

// ---- KalvixServer::Connection ----

KalvixServer::Connection::Connection()
    : m_crlfMode(false), m_listeningSocket(-1), m_stopping(false), m_remoteMayErase(false), m_clientMayErase(false),
      m_position(0), m_sawReturn(false) {
    m_line[0] = '\0';
}

KalvixServer::Connection::~Connection() {
    m_stopping = true;
    m_thread.terminate();
    if (m_listeningSocket >= 0) ZAZ_SocketCloseSocket(m_listeningSocket);
    closeClient();
}

bool KalvixServer::Connection::initialise(int listeningSocket, const char* networks) {
    m_listeningSocket = listeningSocket;
    // An empty setting means loopback alone here (to the filter it would mean "local", the box's
    // own subnets too).
    if (networks[0] != '\0') m_allowed.reset(new ClientNetworkFilter(networks));
    m_remoteMayErase = Profile_IsTestServerEraseAllowed() != 0;
    return m_thread.initialise(this, THREAD_STACK, THREAD_PRIORITY, "Connection");
}

void KalvixServer::Connection::processLine(char* line) {
    size_t length = std::strlen(line);
    if (length > 0 && line[length - 1] == '\r') {
        line[length - 1] = '\0';
        m_crlfMode = true;
    }
    KalvixCommandProcessor processor(*this, m_clientMayErase);
    processor.processLine(line);
}

void KalvixServer::Connection::sendReply(const UString& text) {
    const char* bytes = reinterpret_cast<const char*>(text.byteArray());
    if (!m_crlfMode) {
        queue(bytes, text.byteLength());
        return;
    }
    std::string copy;
    copy.reserve(text.byteLength() + 8);
    for (unsigned i = 0; i < text.byteLength(); ++i) {
        if (bytes[i] == '\n') copy += '\r';
        copy += bytes[i];
    }
    queue(copy.data(), static_cast<unsigned>(copy.size()));
}

// The length line and the bytes leave under one hold of the lock, so that no other reply can come
// between them.
bool KalvixServer::Connection::sendData(const char* data, unsigned length) {
    if (length == 0) return true;
    char header[16];
    int n = std::snprintf(header, sizeof header, m_crlfMode ? "%u\r\n" : "%u\n", length);
    std::lock_guard<std::mutex> hold(m_lock);
    queueLocked(header, static_cast<unsigned>(n));
    queueLocked(data, length);
    return true;
}

bool KalvixServer::Connection::acceptClient() {
    ZAZ_SocketAddress peer = {};
    int length = sizeof peer;
    int client = ZAZ_SocketAccept(m_listeningSocket, &peer, &length);
    if (client < 0) return false;
    in_addr address;
    address.s_addr = peer.address;
    bool loopback = (ntohl(peer.address) >> 24) == 127;
    if (!loopback && (m_allowed == nullptr || !m_allowed->allows(address))) {
        ZAZ_SocketCloseSocket(client);
        char text[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, &address, text, sizeof text);
        trace_output(&s_tracer, 0, 0, 0, trace_string("refused a client outside the allowed networks: %s\n", text));
        return true;
    }
    replaceClient(client);
    // Nothing of the last client carries over: its unfinished line, its line ends.
    m_position = 0;
    m_sawReturn = false;
    m_crlfMode = false;
    m_clientMayErase = loopback || m_remoteMayErase;
    return true;
}

bool KalvixServer::Connection::readClient() {
    char byte = 0;
    int got = ZAZ_SocketRecv(clientSocket(), &byte, 1, 0);
    if (got == ZAZ_SOCKET_WOULD_BLOCK) return true;
    if (got <= 0) return false;
    unsigned char c = static_cast<unsigned char>(byte);
    bool returnBefore = m_sawReturn;
    m_sawReturn = c == 13;
    if (c >= 32 && c <= 126) {
        // A line keeps its first LINE_SIZE - 1 characters; later ones overwrite the last place.
        m_line[m_position] = byte;
        if (m_position < LINE_SIZE - 1) ++m_position;
    } else if (c == 8) {
        if (m_position > 0) --m_position;
    } else if (c == 10) {
        if (m_position == 0) return true;  // a lone line feed (or CR LF) is no line
        // The line goes on with its carriage return when one came right before the line feed:
        // processLine strips it and answers in CR LF from then on.
        char line[LINE_SIZE + 1];
        std::memcpy(line, m_line, m_position);
        unsigned length = m_position;
        if (returnBefore) line[length++] = '\r';
        line[length] = '\0';
        m_position = 0;
        processLine(line);
    }
    return true;
}

void KalvixServer::Connection::threadMain() {
    bool listening = true;
    while (kalvixer_running && !m_stopping) {
        int reads[2];
        int count = 0;
        if (listening) reads[count++] = m_listeningSocket;
        int client = clientSocket();
        if (client >= 0) reads[count++] = client;
        if (count == 0) break;
        int ready = ZAZ_SocketSelect(reads, count, nullptr, 0, nullptr, 0, WAIT_MS);
        if (ready < 0) {
            if (errno == EINTR) continue;
            kalvixer_running = false;
            break;
        }
        if (ready == 0) continue;
        // The client's byte first: an accept may replace the client, and its socket number may
        // then name the new client, which has sent nothing yet.
        if (client >= 0 && reads[count - 1] == client && !readClient()) closeClient();
        if (listening && reads[0] == m_listeningSocket && !acceptClient()) {
            shutdownClient();
            listening = false;
        }
    }
}
