// AppRecordingData: the menu application's 868-byte record kept with every recording as its
// associated data: whether it plays without the PIN, whether it may be deleted, whether it was
// watched, where playback resumes, 20 bookmarks, and the programme and series CRIDs of the
// recorded event. The bytes are the stored form (native byte order, little-endian here):
//
//   0 u32 magic 0x6AC0FF in the top 24 bits, the version (0x11) in the low 8
//   4 i32 resume position (seconds)      8 u8 free to view     9 u8 deletable
//  10 u8 watched                        11 u8 reserved
//  12 20 x i32 bookmarks (0: free)      92 u32 series CRID count (may exceed the 5 stored)
//  96 5 x 128 series CRIDs             736 128 programme CRID
// 864 u8 series booked                 865 u8 split event                866 2 padding
//
// Strings are NUL-terminated and zero-padded; a CRID longer than 127 bytes is cut on a UTF-8
// character boundary.
#ifndef APP_APPRECORDINGDATA_H
#define APP_APPRECORDINGDATA_H

#include <cstdint>
#include <string>

class AppRecordingData {
public:
    enum : unsigned { SIZE = 868, BOOKMARKS = 20, SERIES_CRIDS = 5, CRID_SLOT = 128 };
    enum : uint32_t { MAGIC = 0x6AC0FF00u, MAGIC_MASK = 0xFFFFFF00u, VERSION = 0x11u };
    enum : unsigned {
        OFFSET_MAGIC = 0, OFFSET_RESUME = 4, OFFSET_FREE_TO_VIEW = 8, OFFSET_DELETABLE = 9, OFFSET_WATCHED = 10,
        OFFSET_BOOKMARKS = 12, OFFSET_SERIES_COUNT = 92, OFFSET_SERIES_CRIDS = 96, OFFSET_PROGRAMME_CRID = 736,
        OFFSET_SERIES_BOOKED = 864, OFFSET_SPLIT_EVENT = 865
    };

    // The defaults: free to view, deletable, not watched, nothing else.
    AppRecordingData() { setDefaults(); }

    void setDefaults();
    // The record kept in memory when a recording's stored record cannot be read: the PIN is
    // needed and the recording may not be deleted, until a good record is read again.
    void setProtective();
    void clear();

    bool hasMagic() const { return (magicAndVersion() & MAGIC_MASK) == MAGIC; }
    uint32_t magicAndVersion() const { return word(OFFSET_MAGIC); }
    unsigned version() const { return magicAndVersion() & 0xFFu; }
    void setMagicAndVersion(uint32_t value) { setWord(OFFSET_MAGIC, value); }

    int32_t resumePosition() const { return static_cast<int32_t>(word(OFFSET_RESUME)); }
    void setResumePosition(int32_t seconds) { setWord(OFFSET_RESUME, static_cast<uint32_t>(seconds)); }
    bool isFreeToView() const { return m_bytes[OFFSET_FREE_TO_VIEW] != 0; }
    void setFreeToView(bool free) { m_bytes[OFFSET_FREE_TO_VIEW] = free ? 1 : 0; }
    bool isDeletable() const { return m_bytes[OFFSET_DELETABLE] != 0; }
    void setDeletable(bool deletable) { m_bytes[OFFSET_DELETABLE] = deletable ? 1 : 0; }
    bool isWatched() const { return m_bytes[OFFSET_WATCHED] != 0; }
    void setWatched(bool watched) { m_bytes[OFFSET_WATCHED] = watched ? 1 : 0; }

    // Bookmarks 0 to 19; 0 outside.
    int32_t bookmark(unsigned index) const;
    void setBookmark(unsigned index, int32_t seconds);

    uint32_t seriesCridCount() const { return word(OFFSET_SERIES_COUNT); }
    void setSeriesCridCount(uint32_t count) { setWord(OFFSET_SERIES_COUNT, count); }
    // Series CRIDs 0 to 4; "" outside.
    std::string seriesCrid(unsigned index) const;
    void setSeriesCrid(unsigned index, const std::string& crid);
    std::string programmeCrid() const { return slotText(OFFSET_PROGRAMME_CRID); }
    void setProgrammeCrid(const std::string& crid) { setSlotText(OFFSET_PROGRAMME_CRID, crid); }
    bool isSeriesBooked() const { return m_bytes[OFFSET_SERIES_BOOKED] != 0; }
    void setSeriesBooked(bool booked) { m_bytes[OFFSET_SERIES_BOOKED] = booked ? 1 : 0; }
    bool isSplitEvent() const { return m_bytes[OFFSET_SPLIT_EVENT] != 0; }
    void setSplitEvent(bool split) { m_bytes[OFFSET_SPLIT_EVENT] = split ? 1 : 0; }

    // Brings a record of an older (or unknown later) version to the current one; true when it
    // changed. Versions below 2 count as watched, below 0x10 lose their bookmarks, and every
    // version but the current one loses its CRID fields and the series and split flags.
    bool upgrade();

    unsigned char* bytes() { return m_bytes; }
    const unsigned char* bytes() const { return m_bytes; }

    // The longest prefix of text that fits in limit bytes without cutting a UTF-8 character.
    static std::string cutOnCharacter(const std::string& text, std::size_t limit);

private:
    uint32_t word(unsigned offset) const;
    void setWord(unsigned offset, uint32_t value);
    std::string slotText(unsigned offset) const;
    void setSlotText(unsigned offset, const std::string& text);

    unsigned char m_bytes[SIZE];
};

#endif
