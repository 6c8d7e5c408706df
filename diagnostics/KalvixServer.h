// KalvixServer: the remote test server. An automated test tool on a PC connects over TCP and
// drives the receiver with text lines (KalvixCommandProcessor): keys, OSD grabs, test console
// commands, a restart. It is a tool of the factory and the test station: it listens on loopback
// alone unless the software profile names client networks for it ("AllowedNetworks" of
// "Config/Test/TestServer"); then it listens on all local addresses and answers loopback and
// those networks, and any other peer is closed at once, unanswered. Commands that erase stored
// data or restart the box (KalvixCommandProcessor) run only for a loopback client unless the
// profile allows them ("EraseAndRestart" of the same section).
//
// It serves one client at a time (a new client replaces the old) on its thread "Connection"; each
// connection starts clean (no line left over from the last client, LF replies). A reply that
// cannot leave within the send bound (a client that does not read) ends that client's connection,
// and the next waiting client is taken.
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

    // Listens on the port (0: a port the system chooses) of loopback, or of all local addresses
    // when the profile names client networks, and starts the connection thread; false (nothing
    // started) when the socket cannot be made, bound or listen.
    bool start(int port);
    // Ends the connection thread (within one wait) and closes the sockets.
    void stop();
    // The port listened on, 0 while stopped.
    uint16_t port() const;
    // The send bound of the connections (LineBasedBufferedSocket::SEND_BOUND_MS unless set).
    void setSendBoundMs(int milliseconds);

    // Send to the current client; nothing while stopped or without a client.
    void sendReply(const UString& text);
    void sendData(const char* data, unsigned length);

    class Connection : public LineBasedBufferedSocket, public AnyKalvixReplyConnection, public ZidadThreadTarget {
    public:
        Connection();
        // Ends the thread and closes the sockets.
        ~Connection() override;

        // Takes the listening socket and starts the thread "Connection"; networks are the
        // profile's client networks beside loopback (empty: loopback alone).
        bool initialise(int listeningSocket, const char* networks);
        void processLine(char* line) override;
        void sendReply(const UString& text) override;
        bool sendData(const char* data, unsigned length) override;
        void threadMain() override;

    private:
        // Accepts a client of loopback or the allowed networks, its connection starting clean;
        // false when accepting failed.
        bool acceptClient();
        // Reads one byte of the client into the line; false when the client closed or failed.
        bool readClient();

        std::atomic<bool> m_crlfMode;
        int m_listeningSocket;
        std::atomic<bool> m_stopping;
        // The profile's client networks; null when it names none (loopback alone).
        std::unique_ptr<ClientNetworkFilter> m_allowed;
        // Whether the profile lets clients other than loopback erase stored data or restart.
        bool m_remoteMayErase;
        // Whether the current client may run the commands that erase stored data or restart.
        std::atomic<bool> m_clientMayErase;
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
    int m_sendBoundMs;
};

#endif
