// LineBasedBufferedSocket: the client side of a line-oriented TCP service. It holds the client
// socket and sends whole texts on it: a send goes on after each partial send until all bytes are
// out; a send that fails, or that cannot put all its bytes out within the send bound (a client
// that does not read its replies), drops the rest and closes the client, so that such a client
// holds up nobody for longer than the bound. The client socket is non-blocking. Complete lines
// received are handed to processLine by the owner's reading loop.
//
// Sends come from any thread: one lock (m_lock) guards the client socket and serialises the
// sends, so the bytes of two texts never interleave. The reading thread is the only one that
// replaces or closes the client, and does so under the lock.
#ifndef DIAGNOSTICS_LINEBASEDBUFFEREDSOCKET_H
#define DIAGNOSTICS_LINEBASEDBUFFEREDSOCKET_H

#include <atomic>
#include <mutex>

class LineBasedBufferedSocket {
public:
    LineBasedBufferedSocket();
    virtual ~LineBasedBufferedSocket();

    enum { SEND_BOUND_MS = 10000 };

    // One complete line received (without its line feed).
    virtual void processLine(char* line) = 0;

    // The longest one text may take to leave (SEND_BOUND_MS unless set; tests shorten it).
    void setSendBoundMs(int milliseconds) { m_sendBoundMs = milliseconds; }

protected:
    // Sends the bytes on the client socket under the lock; nothing for a zero length or without a
    // client.
    void queue(const char* data, unsigned length);
    // The same with the lock already held by the caller (through m_lock).
    void queueLocked(const char* data, unsigned length);

    // Makes the socket the client (non-blocking from then on), closing any previous one.
    void replaceClient(int socket);
    // Closes the client socket, if any.
    void closeClient();
    // Shuts the client down in both directions, if any (it stays open until closeClient).
    void shutdownClient();
    // The client socket (-1 when none). Read on the reading thread without the lock.
    int clientSocket() const { return m_clientSocket; }

    std::mutex m_lock;

private:
    LineBasedBufferedSocket(const LineBasedBufferedSocket&) = delete;
    LineBasedBufferedSocket& operator=(const LineBasedBufferedSocket&) = delete;

    void closeClientLocked();

    int m_clientSocket;
    std::atomic<int> m_sendBoundMs;
};

#endif
