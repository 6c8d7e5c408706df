#include "ivra/SocketManager.h"

#include "ivra/AnyIPSettingsPublisher.h"
#include "ivra/IPParams.h"
#include "ivra/publishers/SocketPublisher.h"
#include "porting/system/ClientNetworkFilter.h"
#include "porting/system/zaz_settings.h"
#include "porting/system/zaz_socket.h"
#include "profile/ProfileAccessors.h"
#include "utilities/QuoltTracer.h"
#include "utilities/os/zidad_debug.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace Solvane {

namespace {

QuoltTracer s_tracer("socketmanager", false);

const int kAddressFamily = 2;
const int kAddressLength = 16;
const char kVersionQuery[] = "vr_query_version";
const char kTvVersionQuery[] = "vr_query_tv_version_";
const char kTvQuery[] = "vr_query_tv";
const char kVersionNumber[] = "versionNo";

// Binds sock to any local address and the port; the port taken, or 0 (reported) on failure.
uint16_t bindAny(int sock, int port, const char* kind) {
    ZAZ_SocketAddress address;
    std::memset(&address, 0, sizeof address);
    address.family = kAddressFamily;
    address.port = ZAZ_SocketHtons(static_cast<uint16_t>(port));
    address.address = 0;
    if (ZAZ_SocketBind(sock, &address, kAddressLength) != 0) {
        ZIDAD_DebugPrintf("network remote: cannot bind %s port %d: %s; the network remote is not served\n", kind, port,
                          std::strerror(ZAZ_SocketGetLastError()));
        return 0;
    }
    int length = kAddressLength;
    if (ZAZ_SocketGetSockName(sock, &address, &length) != 0) return 0;
    return ZAZ_SocketNtohs(address.port);
}

int settingPort(int value) { return value >= 0 && value <= 0xFFFF ? value : -1; }

// Waits up to ms for the socket to be ready for events; true when it is.
bool ready(int sock, int16_t events, int ms) {
    ZAZ_PollEntry entry = {sock, events, 0};
    return ZAZ_SocketPoll(&entry, 1, ms) > 0 && (entry.revents & events) != 0;
}

void closeSocket(int& sock) {
    if (sock < 0) return;
    ZAZ_SocketCloseSocket(sock);
    sock = -1;
}

}  // namespace

SocketManager::SocketManager(SocketPublisher& publisher, AnyIPSettingsPublisher* ipSettings)
    : m_publisher(publisher),
      m_ipSettings(ipSettings),
      m_udpSocket(-1),
      m_tcpSocket(-1),
      m_udpRunning(false),
      m_mainRunning(false),
      m_lastStatus(false),
      m_protocol(-1),
      m_nodeId{0, 0, 0, 0, 0, 0},
      m_discoveryPort(0),
      m_textPort(0) {
    // Made once and kept: sendSocket may come from any thread while the manager stops.
    m_queueMutex.initialise();
    if (m_ipSettings != nullptr) m_ipSettings->registerListener(this);
}

SocketManager::~SocketManager() {
    if (m_ipSettings != nullptr) m_ipSettings->deregisterListener(this);
    terminate();
}

bool SocketManager::initialise() {
    if (Profile_GetVirtualRemoteSupportEnabled() != 0) {
        ZIDAD_DebugPrintf("network remote: the porting layer's virtual remote serves the ports; the socket manager stays idle\n");
        return false;
    }
    if (!m_queueMutex.initialise()) return false;
    closeSockets();
    int udpPort = settingPort(Profile_GetNetworkRemoteDiscoveryPort());
    int tcpPort = settingPort(Profile_GetNetworkRemoteTextPort());
    if (udpPort < 0 || tcpPort < 0) {
        ZIDAD_DebugPrintf("network remote: port settings %d and %d are not ports\n", Profile_GetNetworkRemoteDiscoveryPort(),
                          Profile_GetNetworkRemoteTextPort());
        return false;
    }
    m_udpSocket = ZAZ_SocketSocket(kAddressFamily, ZAZ_SOCKET_DGRAM, 0);
    if (m_udpSocket < 0) return false;
    uint16_t discovery = bindAny(m_udpSocket, udpPort, "UDP");
    if (discovery == 0) {
        closeSockets();
        return false;
    }
    m_tcpSocket = ZAZ_SocketSocket(kAddressFamily, ZAZ_SOCKET_STREAM, 0);
    if (m_tcpSocket < 0) {
        closeSockets();
        return false;
    }
    int32_t on = 1;
    ZAZ_SocketSetSockOpt(m_tcpSocket, ZAZ_SOCKET_LEVEL_SOCKET, ZAZ_SOCKET_SO_REUSEADDR, &on, sizeof on);
    uint16_t text = bindAny(m_tcpSocket, tcpPort, "TCP");
    if (text == 0) {
        closeSockets();
        return false;
    }
    if (ZAZ_GetNodeIdForUUID(m_nodeId) == 0) {
        ZIDAD_DebugPrintf("network remote: the box's MAC address cannot be read\n");
        closeSockets();
        return false;
    }
    {
        ZidadMutexLock lock(m_queueMutex);
        if (!m_outgoing.isInitialised() && !m_outgoing.initialise(OUTGOING_QUEUE_LENGTH)) {
            closeSockets();
            return false;
        }
    }
    char networks[256] = "";
    Profile_GetVirtualRemoteAllowedNetworks(networks, sizeof networks);
    m_allowed.reset(new ClientNetworkFilter(networks));
    m_discoveryPort.store(discovery);
    m_textPort.store(text);
    return true;
}

void SocketManager::closeSockets() {
    closeSocket(m_udpSocket);
    closeSocket(m_tcpSocket);
    m_discoveryPort.store(0);
    m_textPort.store(0);
}

bool SocketManager::startThread(ZidadThread& thread, std::atomic<bool>& running, int sock, void (*entry)(void*),
                                const char* name) {
    if (running.load()) return true;
    if (sock < 0) return false;
    thread.terminate();  // the one that ran before, if any
    running.store(true);
    if (!thread.initialise(entry, this, THREAD_STACK, THREAD_PRIORITY, name)) {
        running.store(false);
        return false;
    }
    return true;
}

bool SocketManager::startUdpThread() { return startThread(m_udpThread, m_udpRunning, m_udpSocket, udpEntry, "UDPSocketThread"); }

// The socket listens before the thread is counted as running, so that an application that
// connects once it has seen the thread run is not refused.
bool SocketManager::startMainThread() {
    std::lock_guard<std::mutex> guard(m_mainStart);
    if (m_mainRunning.load()) return true;
    if (m_tcpSocket < 0 || ZAZ_SocketListen(m_tcpSocket, 1) != 0) return false;
    return startThread(m_mainThread, m_mainRunning, m_tcpSocket, mainEntry, "MainSocketThread");
}

// The thread is woken by the shutdown and ended before its socket is closed, so that it never
// uses a descriptor the system has given to somebody else.
void SocketManager::stopUdpThread() {
    if (!m_udpRunning.exchange(false)) return;
    if (m_udpSocket >= 0) ZAZ_SocketShutdown(m_udpSocket, 2);
    m_udpThread.terminate();
    closeSocket(m_udpSocket);
}

void SocketManager::stopMainThread() {
    std::lock_guard<std::mutex> guard(m_mainStart);
    if (!m_mainRunning.exchange(false)) return;
    if (m_tcpSocket >= 0) ZAZ_SocketShutdown(m_tcpSocket, 2);
    m_mainThread.terminate();
    closeSocket(m_tcpSocket);
}

bool SocketManager::terminate() {
    stopUdpThread();
    stopMainThread();
    closeSockets();
    dropQueuedTexts();
    return true;
}

void SocketManager::dropQueuedTexts() {
    ZidadMutexLock lock(m_queueMutex);
    if (!m_outgoing.isInitialised()) return;
    ZIDAD_Message message;
    while (m_outgoing.receiveTimeout(message, 0)) delete[] reinterpret_cast<char*>(message.word[1]);
    m_outgoing.terminate();
}

void SocketManager::ipSettingsUpdated(const IPParams& params) {
    bool status = params.status != 0;
    if (status == m_lastStatus) return;
    m_lastStatus = status;
    if (!status) {
        terminate();
    } else if (initialise()) {
        startUdpThread();
    }
}

void SocketManager::setProtocol(protocol_t protocol) {
    if (m_protocol.exchange(protocol) == protocol) return;
    char text[4];
    std::snprintf(text, sizeof text, "!%d", protocol);
    m_publisher.socketMessage(m_textPort.load(), UString(text));
}

bool SocketManager::sendSocket(unsigned int port, const UString& text) {
    if (!m_mainRunning.load() || port != m_textPort.load()) return false;
    if (text.isEmpty() || text.length() > MAX_TEXT) return false;
    unsigned length = text.byteLength();
    char* copy = new char[length + 1];
    std::memcpy(copy, text.charArray(), length);
    copy[length] = '\0';
    ZIDAD_Message message = {};
    message.word[0] = length;
    message.word[1] = reinterpret_cast<uintptr_t>(copy);
    ZidadMutexLock lock(m_queueMutex);
    if (m_outgoing.isInitialised() && m_outgoing.sendTimeout(message, 0)) return true;
    delete[] copy;
    return false;
}

void SocketManager::udpEntry(void* self) { static_cast<SocketManager*>(self)->udpThread(); }

void SocketManager::mainEntry(void* self) { static_cast<SocketManager*>(self)->mainThread(); }

void SocketManager::udpThread() {
    while (m_udpRunning.load()) {
        char buffer[MAX_TEXT + 1];
        ZAZ_SocketAddress sender;
        int senderLength = kAddressLength;
        int received = ZAZ_SocketRecvFrom(m_udpSocket, buffer, MAX_TEXT, 0, &sender, &senderLength);
        if (received <= 0) continue;
        in_addr peer;
        peer.s_addr = sender.address;
        if (m_allowed == nullptr || !m_allowed->allows(peer)) continue;
        buffer[received] = '\0';
        answer(buffer, static_cast<unsigned>(received), &sender);
    }
}

void SocketManager::answer(const char* text, unsigned length, const void* senderAddress) {
    const ZAZ_SocketAddress* sender = static_cast<const ZAZ_SocketAddress*>(senderAddress);
    std::string received(text, length);
    char model[MODEL_SIZE] = "PRADIK";
    Profile_GetModel(model, sizeof model);
    model[MODEL_SIZE - 1] = '\0';
    char node[18];
    std::snprintf(node, sizeof node, "%02X-%02X-%02X-%02X-%02X-%02X", m_nodeId[0], m_nodeId[1], m_nodeId[2], m_nodeId[3],
                  m_nodeId[4], m_nodeId[5]);
    unsigned port = m_textPort.load();
    char reply[128];
    protocol_t protocol;
    bool startText = false;
    if (received == kVersionQuery) {
        std::snprintf(reply, sizeof reply, "vr_response_v2 %u %s %s", port, node, model);
        protocol = 2;
    } else if (received.find(kTvVersionQuery) != std::string::npos) {
        std::snprintf(reply, sizeof reply, "vr_tv_query_rsp %u %s %s %u", port, model, node, port);
        size_t prefix = sizeof kTvVersionQuery - 1;
        protocol = received.size() >= prefix && received.compare(prefix, std::string::npos, kVersionNumber) == 0 ? 1 : 0;
        startText = true;
    } else if (received == kTvQuery) {
        std::snprintf(reply, sizeof reply, "vr_tv_query_rsp %u", port);
        protocol = 0;
    } else {
        return;
    }
    int replyLength = static_cast<int>(std::strlen(reply));
    if (ZAZ_SocketSendTo(m_udpSocket, reply, replyLength, 0, sender) != replyLength) return;
    setProtocol(protocol);
    if (startText) startMainThread();
}

void SocketManager::mainThread() {
    while (m_mainRunning.load()) {
        ZAZ_SocketAddress peer;
        int length = kAddressLength;
        int connection = ZAZ_SocketAccept(m_tcpSocket, &peer, &length);
        if (connection < 0) {
            if (m_mainRunning.load()) ZIDAD_Sleep(WAIT_MS);
            continue;
        }
        in_addr address;
        address.s_addr = peer.address;
        if (m_allowed != nullptr && m_allowed->allows(address)) serveConnection(connection);
        ZAZ_SocketCloseSocket(connection);
    }
}

void SocketManager::serveConnection(int connection) {
    if (ready(connection, ZAZ_POLL_WRITE, WAIT_MS)) {
        ZIDAD_Message message;
        bool taken;
        {
            ZidadMutexLock lock(m_queueMutex);
            taken = m_outgoing.isInitialised() && m_outgoing.receiveTimeout(message, WAIT_MS);
        }
        if (taken) {
            char* copy = reinterpret_cast<char*>(message.word[1]);
            int length = static_cast<int>(message.word[0]);
            for (int sent = 0; sent < length;) {
                int step = ZAZ_SocketSend(connection, copy + sent, length - sent, 0);
                if (step <= 0) break;
                sent += step;
            }
            delete[] copy;
        }
    }
    if (ready(connection, ZAZ_POLL_READ, WAIT_MS)) {
        char buffer[MAX_TEXT];
        int received = ZAZ_SocketRecv(connection, buffer, MAX_TEXT, 0);
        if (received > 0) {
            if (buffer[received - 1] == '\n') --received;
            m_publisher.socketMessage(m_textPort.load(), UString(buffer, static_cast<unsigned>(received)));
        }
    }
}

}  // namespace Solvane
