// Solvane::SocketManager: the network remote application's partner in the box. The application
// finds the receiver with UDP queries on the discovery port and exchanges short texts over TCP
// on the text port; received texts and protocol changes ("!0", "!1", "!2") are published through
// the control task's socket publisher, whose listeners decide what a text means, and the control
// API can queue texts for the application (sendSocket).
//
// Discovery ("UDPSocketThread") answers, each to the sender as one datagram:
//   exactly "vr_query_version"            "vr_response_v2 <text port> <MAC> <model>"; protocol 2
//   any text with "vr_query_tv_version_"  "vr_tv_query_rsp <text port> <model> <MAC> <text port>";
//                                         protocol 1 when "versionNo" follows the first 20
//                                         characters, else 0; starts the text thread
//   exactly "vr_query_tv"                 "vr_tv_query_rsp <text port>"; protocol 0
// The MAC is the box's "%02X-%02X-%02X-%02X-%02X-%02X", the model the hardware profile's (at most
// 15 characters, "PRADIK" when the profile has none). A protocol is published only when it
// changes, and only once its answer was sent.
//
// Text exchange ("MainSocketThread"): one connection at a time; each carries at most one queued
// text out (when writable within 100 ms) and one text in (when readable within 100 ms; at most
// 256 bytes, one final newline dropped), then is closed.
//
// Only peers of the allowed networks are served: the virtual remote's allowed-networks setting
// of the software profile (loopback and the box's own subnets unless set). A datagram from
// elsewhere gets no answer and changes nothing; a connection from elsewhere is closed at once,
// with nothing sent or published. The ports are settings of the software profile (4950 and 4660;
// 0 lets the system choose, and the answers then name the port taken). One owner per port: when
// the profile enables the porting layer's virtual remote, which serves the same ports, the
// manager leaves them to it and stays idle. A port that cannot be bound is reported.
//
// The manager runs while the network is up: the IP settings publisher's status flag starts it
// (sockets bound, discovery thread running) and stops it (threads ended, sockets closed, queued
// texts dropped). Until an IP settings publisher exists it stays idle.
#ifndef IVRA_SOCKETMANAGER_H
#define IVRA_SOCKETMANAGER_H

#include "ivra/AnyIPSettingsListener.h"
#include "utilities/UString.h"
#include "utilities/ZidadMessageQueue.h"
#include "utilities/ZidadMutex.h"
#include "utilities/ZidadThread.h"
#include "utilities/os/zidad_os.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class AnyIPSettingsPublisher;
class ClientNetworkFilter;
class SocketPublisher;

namespace Solvane {

class SocketManager : public AnyIPSettingsListener {
public:
    typedef int protocol_t;
    enum : unsigned {
        MAX_TEXT = 256,
        OUTGOING_QUEUE_LENGTH = 512,
        THREAD_STACK = 4096,
        WAIT_MS = 100,
        MODEL_SIZE = 16
    };
    static const ZIDAD_TaskPriority THREAD_PRIORITY = 1;

    // publisher: the control task's socket publisher. ipSettings: registered with at once; null
    // while the networking glue is not there (the manager then stays idle unless told through
    // ipSettingsUpdated).
    SocketManager(SocketPublisher& publisher, AnyIPSettingsPublisher* ipSettings);
    // Deregisters, stops whatever runs, frees the queued texts.
    ~SocketManager() override;

    // The queue mutex, both sockets bound, the node id, the outgoing queue; false at the first
    // failure, leaving nothing open. False at once when the virtual remote owns the ports.
    bool initialise();
    // Start the thread when it does not run (true when it runs); the text thread's socket
    // listens (backlog 1) first, and a refusal leaves the thread stopped.
    bool startUdpThread();
    bool startMainThread();
    // When the thread runs: end it and close its socket.
    void stopUdpThread();
    void stopMainThread();
    // Both threads stopped, both sockets closed, queued texts dropped, the mutex destroyed: true.
    bool terminate();

    // Starts (initialise, then the discovery thread) when the status flag becomes set, stops
    // (terminate) when it is cleared; the same flag again changes nothing.
    void ipSettingsUpdated(const IPParams& params) override;
    // Records the protocol and publishes "!<protocol>" when it changed.
    void setProtocol(protocol_t protocol);
    // Queues a text for the application's next connection: false unless the text thread runs,
    // the port is the text port and the text has 1 to 256 characters; else whether the queue
    // took it.
    bool sendSocket(unsigned int port, const UString& text);

    // The ports bound now (0 while closed).
    uint16_t discoveryPort() const { return m_discoveryPort.load(); }
    uint16_t textPort() const { return m_textPort.load(); }
    protocol_t protocol() const { return m_protocol.load(); }
    bool isUdpThreadRunning() const { return m_udpRunning.load(); }
    bool isMainThreadRunning() const { return m_mainRunning.load(); }

private:
    SocketManager(const SocketManager&) = delete;
    SocketManager& operator=(const SocketManager&) = delete;

    bool startThread(ZidadThread& thread, std::atomic<bool>& running, int sock, void (*entry)(void*), const char* name);
    static void udpEntry(void* self);
    static void mainEntry(void* self);
    void udpThread();
    void mainThread();
    void answer(const char* text, unsigned length, const void* sender);
    void serveConnection(int connection);
    void dropQueuedTexts();
    void closeSockets();

    SocketPublisher& m_publisher;
    AnyIPSettingsPublisher* const m_ipSettings;

    int m_udpSocket;
    int m_tcpSocket;
    std::atomic<bool> m_udpRunning;
    std::atomic<bool> m_mainRunning;
    ZidadThread m_udpThread;
    ZidadThread m_mainThread;
    std::mutex m_mainStart;  // serialises starting and stopping the text thread
    ZidadMutex m_queueMutex;
    bool m_lastStatus;
    std::atomic<protocol_t> m_protocol;
    uint8_t m_nodeId[6];
    ZidadMessageQueue m_outgoing;
    std::atomic<uint16_t> m_discoveryPort;
    std::atomic<uint16_t> m_textPort;
    std::unique_ptr<ClientNetworkFilter> m_allowed;
};

}  // namespace Solvane

#endif
