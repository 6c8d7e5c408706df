// FileBody: one file (or SSU module) fetched whole from a download carousel: its bytes and the
// closing of the carousel handle that keeps them. Bodies travel as CountedPointerOfFileBody; the
// last release destroys the body, which closes its handle.
#ifndef UPDATE_FILEBODY_H
#define UPDATE_FILEBODY_H

#include "utilities/CountedPointer.h"

#include <functional>

class FileBody {
public:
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

private:
    const unsigned char* m_data;
    unsigned long m_length;
    std::function<void()> m_close;
};

QUOLT_DECLARE_COUNTED_POINTER(CountedPointerOfFileBody, FileBody);

#endif
