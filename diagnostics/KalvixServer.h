// KalvixServer: the remote test server. An automated test tool on a PC connects over TCP and
// drives the receiver with text lines (KalvixCommandProcessor): keys, OSD grabs, test console
// commands, a restart. The server listens on all local addresses, serves one client at a time
// (a new client replaces the old) on its thread "Connection", and answers only clients of the
// allowed networks, the setting the virtual and network remotes use ("AllowedNetworks" of
// "Config/Connectivity/VirtualRemote"): any other peer is closed at once, unanswered.
//
// Replies may come from other threads too (the control API's relay, sendReply/sendData): one
// lock serialises every reply, so each leaves whole. A client that ends its lines with a carriage
// return and line feed is answered the same way from then on (data blocks stay as they are).
#ifndef DIAGNOSTICS_KALVIXSERVER_H
#define DIAGNOSTICS_KALVIXSERVER_H

#include "diagnostics/AnyKalvixReplyConnection.h"
#include "diagnostics/LineBasedBufferedSocket.h"
#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

#include <atomic>
#include <cstdint>
#include <memory>

class ClientNetworkFilter;
class UString;

class KalvixServer {
public:
    enum { LINE_SIZE = 1000, WAIT_MS = 833 };

    KalvixServer();
    // Stops the server.
    ~KalvixServer();

    // Listens on the port of all local addresses (0: a port the system chooses) and starts the
    // connection thread; false (nothing started) when the socket cannot be made, bound or listen.
    bool start(int port);
    // Ends the connection thread (within one wait) and closes the sockets.
    void stop();
    // The port listened on, 0 while stopped.
    uint16_t port() const;

    // Send to the current client; nothing while stopped or without a client.
    void sendReply(const UString& text);
    void sendData(const char* data, unsigned length);

    class Connection : public LineBasedBufferedSocket, public AnyKalvixReplyConnection, public ZidadThreadTarget {
    public:
        Connection();
        // Ends the thread and closes the sockets.
        ~Connection() override;

        // Takes the listening socket and starts the thread "Connection".
        bool initialise(int listeningSocket);
        void processLine(char* line) override;
        void sendReply(const UString& text) override;
        bool sendData(const char* data, unsigned length) override;
        void threadMain() override;

    private:
        // Accepts a client of the allowed networks; false when accepting failed.
        bool acceptClient();
        // Reads one byte of the client into the line; false when the client closed or failed.
        bool readClient();

        std::atomic<bool> m_crlfMode;
        int m_listeningSocket;
        std::atomic<bool> m_stopping;
        std::unique_ptr<ClientNetworkFilter> m_allowed;
        char m_line[LINE_SIZE];
        unsigned m_position;
        // The byte before this one was a carriage return.
        bool m_sawReturn;
        ZidadThread m_thread;
    };

private:
    KalvixServer(const KalvixServer&) = delete;
    KalvixServer& operator=(const KalvixServer&) = delete;

    std::unique_ptr<Connection> m_connection;
    uint16_t m_port;
};

#endif
