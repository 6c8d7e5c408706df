/*
 * Turns playlist text into segment addresses, a first variant, a live flag and a total duration in
 * one pass over its lines. Tag lines update this state, and a stream tag also makes the next
 * address line a variant instead of a segment. Both kinds of address are resolved through libcurl
 * and kept only when the result is http or https.
 */
#include "platform/playbackip/HlsPlaylist.h"

#include <curl/curl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

bool webAddress(const std::string& url) { return url.compare(0, 7, "http://") == 0 || url.compare(0, 8, "https://") == 0; }

bool startsWith(const std::string& line, const char* prefix) { return line.compare(0, strlen(prefix), prefix) == 0; }

}  // namespace

HlsPlaylist::HlsPlaylist() : m_master(false), m_live(true), m_durationMs(0) {}

std::string HlsPlaylist::resolve(const std::string& base, const std::string& reference) {
    CURLU* url = curl_url();
    if (url == nullptr) return std::string();
    std::string resolved;
    char* text = nullptr;
    // Setting the URL a second time on the same handle resolves a relative reference against the
    // first: seg1.ts against /a/list.m3u8 gives /a/seg1.ts.
    if (curl_url_set(url, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK && curl_url_set(url, CURLUPART_URL, reference.c_str(), 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK) {
        resolved = text;
    }
    curl_free(text);
    curl_url_cleanup(url);
    return webAddress(resolved) ? resolved : std::string();
}

bool HlsPlaylist::readDuration(const std::string& value, uint64_t* ms) {
    *ms = 0;
    // Without a comma, find gives npos and the whole value is taken; "9.5,title" becomes 9500 ms.
    std::string number = value.substr(0, value.find(','));
    const char* start = number.c_str();
    char* end = nullptr;
    double seconds = strtod(start, &end);
    if (end == start) return true;  // no number: read as 0, as before
    // Checked before any conversion: a value out of range has no millisecond count.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > MAX_SEGMENT_SECONDS) return false;
    *ms = static_cast<uint64_t>(seconds * 1000);
    return true;
}

// After a false return, entries read before the bad duration remain, so the results count only
// after true.
bool HlsPlaylist::parse(const uint8_t* text, size_t length, const std::string& url, size_t maxSegments) {
    *this = HlsPlaylist();
    const char* at = reinterpret_cast<const char*>(text);
    const char* end = at + length;
    if (length < 7 || memcmp(at, "#EXTM3U", 7) != 0) return false;
    bool variantNext = false;
    std::string line;
    // The loop runs on past maxSegments so that later durations and the end tag still count.
    while (at < end) {
        const char* newline = static_cast<const char*>(memchr(at, '\n', static_cast<size_t>(end - at)));
        const char* stop = newline != nullptr ? newline : end;
        line.assign(at, stop);
        at = newline != nullptr ? newline + 1 : end;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        if (line.empty()) continue;
        if (line[0] == '#') {
            if (startsWith(line, "#EXT-X-STREAM-INF:")) {
                variantNext = true;
                m_master = true;
            }
            if (line == "#EXT-X-ENDLIST") m_live = false;
            if (startsWith(line, "#EXTINF:")) {
                uint64_t ms = 0;
                if (!readDuration(line.substr(8), &ms)) return false;
                m_durationMs += ms;
            }
            continue;
        }
        if (variantNext) {
            // A variant that resolves to nothing leaves this empty, so the next one is tried.
            if (m_variant.empty()) m_variant = resolve(url, line);
            variantNext = false;
            continue;
        }
        // Addresses past the most kept are not resolved at all.
        if (m_segments.size() >= maxSegments) continue;
        std::string address = resolve(url, line);
        if (!address.empty()) m_segments.push_back(address);
    }
    return true;
}
