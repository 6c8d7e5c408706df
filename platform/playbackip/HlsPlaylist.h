// HlsPlaylist: one HLS playlist as the server sent it, read once: the segment addresses it lists
// (resolved against the playlist's own address; http and https only), the first variant of a
// master playlist, whether it is live (no "#EXT-X-ENDLIST") and the sum of its "#EXTINF"
// durations. The text itself is not kept.
//
// A text that does not begin with "#EXTM3U", or an "#EXTINF" duration that is not a number from 0
// to MAX_SEGMENT_SECONDS (a negative one, "nan", "inf", "1e300"), makes no playlist.
#ifndef PLATFORM_PLAYBACKIP_HLSPLAYLIST_H
#define PLATFORM_PLAYBACKIP_HLSPLAYLIST_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class HlsPlaylist {
public:
    // The largest playlist text read (longer answers are refused before they are read whole), and
    // the longest duration a segment may state.
    enum { MAX_BYTES = 4 << 20, MAX_SEGMENT_SECONDS = 86400 };

    HlsPlaylist();

    // Reads the text fetched from url, keeping at most maxSegments addresses; false when it is no
    // playlist.
    bool parse(const uint8_t* text, size_t length, const std::string& url, size_t maxSegments);

    const std::vector<std::string>& segments() const { return m_segments; }
    // The first variant's address (empty when none resolves); master() is true whenever the text
    // lists variants.
    const std::string& variant() const { return m_variant; }
    bool master() const { return m_master; }
    bool live() const { return m_live; }
    uint64_t durationMs() const { return m_durationMs; }

    // The milliseconds of an "#EXTINF:" value (the text after the colon, up to the comma; none is
    // 0); false when it is out of range.
    static bool readDuration(const std::string& value, uint64_t* ms);
    // A playlist line's address resolved against the playlist's by libcurl's URL parser; empty for
    // one of another scheme or one that does not parse.
    static std::string resolve(const std::string& base, const std::string& reference);

private:
    std::vector<std::string> m_segments;
    std::string m_variant;
    bool m_master;
    bool m_live;
    uint64_t m_durationMs;
};

#endif
