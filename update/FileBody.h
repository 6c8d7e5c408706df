// FileBody: one file (or SSU module) fetched whole from a download carousel: its bytes and the
// closing of the carousel handle that keeps them. Bodies travel as CountedPointerOfFileBody; the
// last release destroys the body, which closes its handle.
//
// open() fetches one synchronously, polling the DSM-CC engine: one open at a time, an attempt
// every ATTEMPT_MS (each standing for 3 s of the time budget), ended early by abortOpen(), by the
// worker stopping, or by an error other than "still arriving" (0) or, for the first
// MAX_NO_GATEWAY_ATTEMPTS attempts, "no service gateway yet" (7000). Trace module "OAD".
#ifndef UPDATE_FILEBODY_H
#define UPDATE_FILEBODY_H

#include "utilities/CountedPointer.h"

#include <functional>

class AnyModuleBlockReceiver;
class AnyOadDsmccEngine;
class DownloadServiceProcessor;
class FileBody;

QUOLT_DECLARE_COUNTED_POINTER(CountedPointerOfFileBody, FileBody);

class FileBody {
public:
    enum : unsigned { SECONDS_PER_ATTEMPT = 3, ATTEMPT_MS = 3000, MAX_NO_GATEWAY_ATTEMPTS = 11 };

    // The bytes stay valid until close runs (from the destructor; none for bytes owned elsewhere).
    FileBody(const unsigned char* data, unsigned long length, std::function<void()> close = nullptr)
        : m_data(data), m_length(length), m_close(std::move(close)) {}
    ~FileBody() {
        if (m_close) m_close();
    }
    FileBody(const FileBody&) = delete;
    FileBody& operator=(const FileBody&) = delete;

    const unsigned char* body() const { return m_data; }
    unsigned long length() const { return m_length; }

    // The named file of the download carousel, or null. The engine is the given one, else the
    // worker's; the body closes its handle through the engine it was opened on. isSsuModule tells
    // whether the last attempt was answered by an SSU data carousel.
    static CountedPointerOfFileBody open(DownloadServiceProcessor* worker, AnyOadDsmccEngine* engine, const char* name,
                                         unsigned budgetSeconds, bool& isSsuModule, AnyModuleBlockReceiver* receiver);
    // Ends an open in progress at its next wait; an open begun later is not affected.
    static void abortOpen();
    // Ends an open in progress as abortOpen does; the next open's caller resumes the machinery.
    static void terminate();
    // The wait between two attempts (ATTEMPT_MS unless changed; tests shorten it).
    static void setAttemptIntervalMs(unsigned ms);

private:
    const unsigned char* m_data;
    unsigned long m_length;
    std::function<void()> m_close;
};

#endif
