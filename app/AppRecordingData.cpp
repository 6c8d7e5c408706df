/*
 * Keeps a recording's fields directly in the byte array, so nothing has to be packed before
 * storing. Numbers go through word and setWord, CRIDs through slotText and setSlotText. Indexed
 * setters silently ignore an index out of range.
 */
#include "app/AppRecordingData.h"

#include <cstring>

void AppRecordingData::clear() { std::memset(m_bytes, 0, sizeof m_bytes); }

void AppRecordingData::setDefaults() {
    clear();
    setMagicAndVersion(MAGIC | VERSION);
    m_bytes[OFFSET_FREE_TO_VIEW] = 1;
    m_bytes[OFFSET_DELETABLE] = 1;
}

void AppRecordingData::setProtective() {
    setDefaults();
    m_bytes[OFFSET_FREE_TO_VIEW] = 0;
    m_bytes[OFFSET_DELETABLE] = 0;
}

uint32_t AppRecordingData::word(unsigned offset) const {
    // Copied bytewise because a char array promises no alignment for a 32-bit read.
    uint32_t value;
    std::memcpy(&value, m_bytes + offset, sizeof value);
    return value;
}

void AppRecordingData::setWord(unsigned offset, uint32_t value) { std::memcpy(m_bytes + offset, &value, sizeof value); }

int32_t AppRecordingData::bookmark(unsigned index) const {
    return index < BOOKMARKS ? static_cast<int32_t>(word(OFFSET_BOOKMARKS + 4 * index)) : 0;
}

void AppRecordingData::setBookmark(unsigned index, int32_t seconds) {
    if (index < BOOKMARKS) setWord(OFFSET_BOOKMARKS + 4 * index, static_cast<uint32_t>(seconds));
}

std::string AppRecordingData::seriesCrid(unsigned index) const {
    return index < SERIES_CRIDS ? slotText(OFFSET_SERIES_CRIDS + CRID_SLOT * index) : std::string();
}

void AppRecordingData::setSeriesCrid(unsigned index, const std::string& crid) {
    // The series CRID count is not touched; the caller sets it separately.
    if (index < SERIES_CRIDS) setSlotText(OFFSET_SERIES_CRIDS + CRID_SLOT * index, crid);
}

// A stored slot without its terminator (a foreign or damaged record) reads as its 127 bytes.
std::string AppRecordingData::slotText(unsigned offset) const {
    const char* text = reinterpret_cast<const char*>(m_bytes + offset);
    std::size_t length = 0;
    while (length < CRID_SLOT - 1 && text[length] != '\0') ++length;
    return std::string(text, length);
}

void AppRecordingData::setSlotText(unsigned offset, const std::string& text) {
    // Zeroing the whole slot also supplies the terminator, as at most 127 of its 128 bytes are
    // then written.
    std::memset(m_bytes + offset, 0, CRID_SLOT);
    const std::string kept = cutOnCharacter(text.substr(0, text.find('\0')), CRID_SLOT - 1);
    std::memcpy(m_bytes + offset, kept.data(), kept.size());
}

// With limit 127 and a three-byte character at bytes 126 to 128, text[127] is a continuation byte,
// so end steps back to 126 and the whole character is dropped.
std::string AppRecordingData::cutOnCharacter(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text;
    std::size_t end = limit;
    // Back over continuation bytes (10xxxxxx) to the lead byte of the character that would be cut.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) --end;
    return text.substr(0, end);
}

// Only the version byte decides; the magic is rewritten whatever it was, so hasMagic has to be
// asked beforehand.
bool AppRecordingData::upgrade() {
    const unsigned from = version();
    if (from == VERSION) return false;
    if (from < 2) m_bytes[OFFSET_WATCHED] = 1;
    if (from < 0x10) std::memset(m_bytes + OFFSET_BOOKMARKS, 0, 4 * BOOKMARKS);
    setWord(OFFSET_SERIES_COUNT, 0);
    // A zero first byte is enough for slotText to return an empty string; the rest of the slot
    // keeps its old bytes.
    for (unsigned slot = 0; slot < SERIES_CRIDS; ++slot) m_bytes[OFFSET_SERIES_CRIDS + CRID_SLOT * slot] = 0;
    m_bytes[OFFSET_PROGRAMME_CRID] = 0;
    m_bytes[OFFSET_SERIES_BOOKED] = 0;
    m_bytes[OFFSET_SPLIT_EVENT] = 0;
    setMagicAndVersion(MAGIC | VERSION);
    return true;
}
