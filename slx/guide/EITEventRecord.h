// EITEventRecord: one stored event: its key and an owned copy of its reduced descriptor loop
// (the two header bytes, then at most 4,094 descriptor bytes), or no copy. It counts 28 bytes
// plus the copy's length towards the EIT cache's memory limit.
#ifndef SLX_EITEVENTRECORD_H
#define SLX_EITEVENTRECORD_H

#include "slx/descriptors/DescriptorList.h"
#include "slx/guide/EITEventDescriptorList.h"
#include "slx/guide/EITEventKey.h"
#include "slx/guide/EITEventParseParams.h"

class EITEventRecord {
public:
    enum : unsigned { FIXED_SIZE = 28, MAXIMUM_LOOP_LENGTH = 4094 };

    EITEventRecord() : m_loop(nullptr) {}
    explicit EITEventRecord(const EITEventKey& key) : m_key(key), m_loop(nullptr) {}
    EITEventRecord(const EITEventRecord& other);
    EITEventRecord& operator=(const EITEventRecord& other);
    ~EITEventRecord() { delete[] m_loop; }

    // Replaces the copy by the loop at bytes (header first): false, with no copy, for null, a
    // 12-bit length above 4,094 or no memory. The header bytes are copied as they stand.
    bool copyDescriptorList(const unsigned char* bytes);
    // The same; on success the key takes the parameters' state and language, on failure its
    // state becomes 0.
    bool copyDescriptorList(const unsigned char* bytes, const EITEventParseParams& params);
    // The descriptor bytes of the list (no header) get a header with their count.
    bool copyDescriptorList(const DescriptorList& list, const EITEventParseParams& params);
    // Replaces the key; the loop stays.
    void replaceKey(const EITEventKey& key) { m_key = key; }

    const EITEventKey& key() const { return m_key; }
    EITEventDescriptorList descriptors() const { return EITEventDescriptorList(m_loop); }
    unsigned size() const { return FIXED_SIZE + (m_loop != nullptr ? EITEventDescriptorList::loopLength(m_loop) + 2u : 0u); }
    static unsigned size(unsigned loopBytes) { return FIXED_SIZE + loopBytes; }

    const EITEventTimeRange& timeRange() const { return m_key.timeRange(); }
    unsigned short eventId() const { return m_key.eventId(); }
    unsigned char version() const { return m_key.version(); }
    bool isActual() const { return m_key.isActual(); }
    EventState state() const { return m_key.state(); }
    LanguageCode languageCode() const { return m_key.languageCode(); }

private:
    // Frees the copy and takes header and body (count bytes) as the new one.
    bool store(const unsigned char* header, const unsigned char* body, unsigned count);
    void settle(bool copied, const EITEventParseParams& params);

    EITEventKey m_key;
    unsigned char* m_loop;
};

#endif
