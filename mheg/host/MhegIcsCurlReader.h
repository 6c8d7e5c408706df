// MhegIcsCurlReader: the source of interaction-channel streams over the HTTP client layer. One
// thread, "MhegIcsReader", drives every transfer through one set of concurrent transfers on the
// interaction channel's shared cookie and DNS store; each fetch is an MhegIcsCurlRequest:
//
//   - a GET with "Range: bytes=<start>-" (open-ended: the request itself cuts the body at its
//     stop position and then cancels the transfer, which completes as status 1);
//   - the body goes to the sink, all or nothing per write; a sink that refuses pauses the
//     transfer until its buffer reports room for the refused bytes, which then arrive again;
//   - the response headers go to MhegIcsResponseHeaders: the content length (the total of a
//     Content-Range line wins over a Content-Length line) and the key headers;
//   - redirects are followed as the access rules allow; with the access check asked for, every
//     URL fetched, the first and each redirect's, must pass the access rules too;
//   - while the interaction channel is disabled no transfer is made and the client hears status 2.
//
// Threads: all transfer call-backs (header lines, body, completion) run on the source's thread
// with the source lock held; open, stopAt and close take the same lock, so a request is never
// deleted during its own call-back. Clients only queue work from their call-backs. The thread
// also holds the lock while it waits for the connections, but each caller first wakes that wait
// and the thread does not wait again while a caller is waiting for the lock.
#ifndef MHEG_HOST_MHEGICSCURLREADER_H
#define MHEG_HOST_MHEGICSCURLREADER_H

#include "mheg/host/AnyMhegIcsSource.h"
#include "network/CurlEasyWrapper.h"
#include "network/CurlMultiWrapper.h"
#include "slx/dsmcc/FileReference.h"
#include "utilities/BufferStatusNotifier.h"
#include "utilities/ZidadMutex.h"
#include "utilities/ZidadSemaphore.h"
#include "utilities/ZidadThread.h"

#include <atomic>

class MhegIcAccessRules;

// The header lines of each response of a request.
class MhegIcsResponseHeaders : public AnyDataSink {
public:
    enum LengthSource { None = 0, FromContentLength = 1, FromContentRange = 2 };

    MhegIcsResponseHeaders(MhegIcsXKeysHeaderParser* keys, MhegIcsXKeyLocationHeaderParser* keyLocation)
        : m_keys(keys), m_keyLocation(keyLocation) {}

    // Before the lines of each response: its redirect count, and false for one to be followed.
    void writeStart(unsigned redirectCount, bool final) override;
    unsigned write(const void* bytes, unsigned n) override;
    bool getContentLength(unsigned long long& length) const;

private:
    MhegIcsXKeysHeaderParser* m_keys;
    MhegIcsXKeyLocationHeaderParser* m_keyLocation;
    LengthSource m_lengthSource = None;
    unsigned long long m_contentLength = 0;
    unsigned m_redirectCount = 0;
    bool m_final = true;
};

class MhegIcsCurlRequest : public Curl::AnyMultiClient,
                           public Curl::AnyURLAccessPermission,
                           public AnyMhegIcsSourceRequest,
                           public AnyDataSink,
                           public quolt::AnyBufferStatusClient {
public:
    MhegIcsCurlRequest(unsigned id, const FileReference& reference, AnyMhegIcsSourceClient& client, Curl::MultiWrapper& transfers,
                       Curl::AnyCertificateProvider* certificates, Curl::AnyHttpRedirectPermission* redirects,
                       Curl::AnyURLAccessPermission* access, AnyNotifyingDataSink& sink, MhegIcsXKeysHeaderParser* keys,
                       MhegIcsXKeyLocationHeaderParser* keyLocation);
    ~MhegIcsCurlRequest() override { destroy(); }

    bool start(unsigned long long startByte);
    void stopAt(unsigned long long endByte) { m_stopPosition = endByte; }
    void destroy();

    void requestCompleted(Curl::EasyWrapper* transfer, Curl::Status status) override;
    bool allowURL(const char* url) override;
    bool allowRedirectedURL(const char*) override { return true; }
    unsigned id() const override { return m_id; }
    void writeStart(unsigned, bool) override {}
    unsigned write(const void* bytes, unsigned n) override;
    void bufferStatus(unsigned used, unsigned free) override;

    // The client's status for a finished transfer.
    static AnyMhegIcsSourceClient::Status statusOf(Curl::Status status, long responseCode);

private:
    unsigned m_id;
    quolt::BufferStatusNotifier m_notifier;
    bool m_registered = false;
    Curl::MultiWrapper& m_transfers;
    Curl::AnyCertificateProvider* m_certificates;
    Curl::AnyHttpRedirectPermission* m_redirects;
    Curl::AnyURLAccessPermission* m_access;
    AnyNotifyingDataSink& m_sink;
    AnyMhegIcsSourceClient& m_client;
    FileReference m_reference;
    Curl::EasyWrapper m_transfer;
    bool m_created = false;
    unsigned m_transferId = 0;
    bool m_started = false;
    bool m_paused = false;
    unsigned long long m_position = 0;
    unsigned long long m_stopPosition = AnyMhegIcsSource::kNoEnd;
    unsigned long long m_skip = 0;  // bytes before the start still to drop from a whole answer
    MhegIcsResponseHeaders m_headers;
};

class MhegIcsCurlReader : public AnyMhegIcsSource, public ZidadThreadTarget {
public:
    enum { kStackSize = 0x10000, kPriority = 1, kWaitForDataMs = 3000, kErrorPauseMs = 1000 };

    MhegIcsCurlReader(Curl::AnyCertificateProvider* certificates, MhegIcAccessRules& accessRules)
        : m_certificates(certificates), m_accessRules(accessRules) {}
    ~MhegIcsCurlReader() override { destroy(); }

    bool initialise();
    void destroy();
    bool startThread();
    void stopThread();
    // The longest the thread waits on quiet connections before it looks at them again.
    void setWaitForDataMs(long ms) { m_waitForDataMs = ms; }

    static bool isUrlSupported(const FileReference& reference);

    AnyMhegIcsSourceRequest* open(const FileReference& reference, unsigned long long start, unsigned long long end,
                                  AnyMhegIcsSourceClient& client, AnyNotifyingDataSink& sink, MhegIcsXKeysHeaderParser* keys,
                                  MhegIcsXKeyLocationHeaderParser* keyLocation, bool accessCheck) override;
    void stopAt(AnyMhegIcsSourceRequest* request, unsigned long long end) override;
    void close(AnyMhegIcsSourceRequest* request) override;

    void threadMain() override;

private:
    Curl::AnyCertificateProvider* m_certificates;
    MhegIcAccessRules& m_accessRules;
    ZidadThread m_thread;
    ZidadSemaphore m_wake;
    // Takes the source lock from the source's thread's wait.
    class CallerLock {
    public:
        explicit CallerLock(MhegIcsCurlReader& reader);
        ~CallerLock();

    private:
        MhegIcsCurlReader& m_reader;
    };

    ZidadMutex m_lock;
    std::atomic<int> m_callers{0};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_transfersReady{false};
    std::atomic<long> m_waitForDataMs{kWaitForDataMs};
    unsigned m_nextId = 0;
    Curl::MultiWrapper m_transfers;
};

#endif
