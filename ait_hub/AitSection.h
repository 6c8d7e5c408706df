// One AIT section: a view over bytes someone else owns, or (after initialise) its own copy.
// Every accessor reads only inside the section's length and answers its "none" value for a byte
// beyond it, so a short or broken section never reads outside its bytes. A view made with a
// buffer size refuses (stays empty) a section whose declared length does not fit the buffer; the
// view without one trusts the declared length and is for bytes already checked.
#ifndef AIT_HUB_AITSECTION_H
#define AIT_HUB_AITSECTION_H

#include "ait_hub/AitTypes.h"

#include <cstdint>

class AitSection {
public:
    static const unsigned int kNoPid = 8192;

    AitSection();
    // A view over checked bytes: the length is the section_length plus 3.
    AitSection(unsigned int pid, const unsigned char* section);
    // A view over a buffer of bufferSize bytes; empty when the section does not fit it.
    AitSection(unsigned int pid, const unsigned char* section, unsigned int bufferSize);
    virtual ~AitSection();

    // Makes this section a private copy of other (PID, length, bytes); false when other has no
    // bytes or the copy cannot be allocated.
    bool initialise(const AitSection& other);

    unsigned int pid() const { return m_pid; }
    unsigned int tid() const { return has(1) ? m_bytes[0] : 511; }
    unsigned int tidxt() const { return has(5) ? (unsigned(m_bytes[3]) << 8) | m_bytes[4] : 0x1FFFF; }
    unsigned int version() const { return has(6) ? (m_bytes[5] >> 1) & 0x1F : 0xFFFF; }
    unsigned int currentNextIndicator() const { return has(6) ? m_bytes[5] & 1 : 0; }
    unsigned int sectionSyntaxIndicator() const { return has(2) ? m_bytes[1] >> 7 : 0; }
    unsigned int sectionNo() const { return has(7) ? m_bytes[6] : 511; }
    unsigned int lastSectionNo() const { return has(8) ? m_bytes[7] : 511; }
    unsigned char operator[](unsigned int pos) const { return pos < m_length ? m_bytes[pos] : 0; }
    unsigned int length() const { return m_length; }
    const unsigned char* body() const { return m_bytes; }
    virtual unsigned int memoryUsage() const { return m_length; }
    // The application type with the test-application flag (top bit of byte 3) kept, so a test
    // application never equals the HbbTV type 0x0010.
    unsigned int applicationType() const { return has(5) ? ((unsigned(m_bytes[3]) & 0x8F) << 8) + m_bytes[4] : 0; }
    bool ownsBytes() const { return m_ownsBytes; }

    void arrived() { m_timestamp.setToNow(); }
    const ait::Timestamp& timestamp() const { return m_timestamp; }
    bool maintainTimestamp(uint32_t maxAge, ZIDAD_Time_t now) { return m_timestamp.maintain(maxAge, now); }
    bool isCurrent(uint32_t maxAge, ZIDAD_Time_t now) { return !m_timestamp.isOlderThan(maxAge, now); }

private:
    AitSection(const AitSection&) = delete;
    AitSection& operator=(const AitSection&) = delete;
    bool has(unsigned int count) const { return m_bytes != nullptr && m_length >= count; }

    const unsigned char* m_bytes;
    uint16_t m_length;
    uint16_t m_pid;
    ait::Timestamp m_timestamp;
    bool m_ownsBytes;
};

#endif
