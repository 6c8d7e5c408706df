// IFileBody: one file downloaded from an update server, read whole into memory. Destroying it
// closes the file, frees the bytes and deletes the downloaded file. Trace module "tulve".
//
// open() runs one download at a time: up to 3 attempts, 3 s apart, ended early by abortOpen()
// or when the worker stops. A file larger than the caller's limit is refused unread.
#ifndef UPDATE_IFILEBODY_H
#define UPDATE_IFILEBODY_H

#include "utilities/CountedPointer.h"

#include <memory>
#include <string>

class IDownloadServiceProcessor;
class IFileBody;

QUOLT_DECLARE_COUNTED_POINTER(CountedPointerOfIFileBody, IFileBody);

class IFileBody {
public:
    enum { ATTEMPTS = 3, RETRY_MS = 3000 };

    ~IFileBody();
    IFileBody(const IFileBody&) = delete;
    IFileBody& operator=(const IFileBody&) = delete;

    // The file of the server, or null.
    static CountedPointerOfIFileBody open(IDownloadServiceProcessor* worker, const char* name, int serverIndex,
                                          unsigned long maxSize);
    // Ends an open in progress (its next wait or attempt).
    static void abortOpen();
    // Ends the machinery: opens after it fail at once until resumed by the next open's caller.
    static void terminate();

    // One download: true always; error 0 when the file was downloaded and read, else 1.
    bool fileOpen(int serverIndex, const char* name, int& error, unsigned long maxSize);
    // The bytes and their number.
    const unsigned char* body() const { return m_bytes.get(); }
    unsigned long length() const { return m_length; }

private:
    IFileBody() = default;

    std::unique_ptr<unsigned char[]> m_bytes;
    unsigned long m_length = 0;
    std::string m_localPath;
};

#endif
