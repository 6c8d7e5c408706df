/*
 * Fetches a media resource over HTTP or HTTPS with libcurl, works out what it holds and passes it
 * to a playback engine. sessionOpen gathers data in m_data, either joined playlist segments or the
 * head of a background download; sessionSetup describes it; sessionStart or sessionStartLive hands
 * it on. m_state enforces that order, so one of these calls made out of turn returns
 * RESULT_BAD_STATE. Requests share configure and perform and differ in their write call-back,
 * which fills a plain vector or a StreamingDownload. m_mutex is held wherever m_playback, m_stc
 * and m_info change, because getStatus reads them from other threads.
 */
#include "platform/playbackip/PlaybackIp.h"

#include "platform/chip/ContainerPlaybackFile.h"
#include "platform/chip/Playpump.h"
#include "platform/chip/RecordingPlayback.h"
#include "platform/chip/StcChannel.h"
#include "platform/chip/VideoStreamInfo.h"
#include "platform/playbackip/HlsPlaylist.h"
#include "platform/playbackip/StreamingDownload.h"
#include "platform/playbackip/StreamingPlaybackFile.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <sstream>

namespace {

// Shared by the whole process, in milliseconds. The 1000 stands until sessionStart meets an MP4
// file with at least two random-access points.
std::atomic<uint32_t> g_mp4Distance(1000);

// The test connection: set before any session opens and cleared after the last one.
int (*g_testConnect)(void* context) = nullptr;
void* g_testConnectContext = nullptr;

// A negative descriptor becomes CURL_SOCKET_BAD, which makes libcurl give up the connection; no
// HTTP status exists then, so the fetch ends as RESULT_NO_CONNECTION.
curl_socket_t openTestSocket(void*, curlsocktype, struct curl_sockaddr*) {
    int fd = g_testConnect(g_testConnectContext);
    return fd >= 0 ? fd : CURL_SOCKET_BAD;
}

// The test socket arrives connected, so libcurl has to be told to skip its own connect step.
int testSocketConnected(void*, curl_socket_t, curlsocktype) { return CURL_SOCKOPT_ALREADY_CONNECTED; }

// Where fetch collects an answer. tooBig tells a refusal over the limit apart from a broken
// transfer, since libcurl reports an error for both.
struct Sink {
    std::vector<uint8_t>* out;
    size_t limit;
    bool tooBig;
};

// Returning fewer bytes than were offered makes libcurl abort the transfer. The size is checked
// before the insert, so out stays within the limit: with a limit of 100 and 90 bytes held, a piece
// of 16 is refused whole and the 90 remain.
size_t writeBody(char* data, size_t size, size_t count, void* user) {
    Sink* sink = static_cast<Sink*>(user);
    size_t bytes = size * count;
    if (sink->out->size() + bytes > sink->limit) {
        sink->tooBig = true;
        return 0;
    }
    sink->out->insert(sink->out->end(), data, data + bytes);
    return bytes;
}

// The answer of a fetch into a streaming download.
struct StreamSink {
    StreamingDownload* into;
    CURL* curl;
    uint64_t offset;
    bool begun;
    bool refused;  // an error answer, or a whole resource where a part was asked for
    std::atomic<bool>* acceptsRanges;  // set from the first answer's headers (null for the others)
};

// The answer offers byte ranges: its Accept-Ranges header names "bytes".
bool offersRanges(CURL* curl) {
    curl_header* header = nullptr;
    // Index 0 with request -1 asks for the first header of that name in the most recent answer.
    if (curl_easy_header(curl, "Accept-Ranges", 0, CURLH_HEADER, -1, &header) != CURLHE_OK) return false;
    std::string value = header->value;
    // Header values may come in either case. The unsigned char parameter matters because
    // std::tolower is undefined for negative values.
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return value.find("bytes") != std::string::npos;
}

size_t writeStream(char* data, size_t size, size_t count, void* user) {
    StreamSink* sink = static_cast<StreamSink*>(user);
    // The status and length are known once the headers are in, so they are examined here, on the
    // first piece of the body, before a byte reaches the download.
    if (!sink->begun) {
        sink->begun = true;
        long status = 0;
        curl_off_t length = -1;
        curl_easy_getinfo(sink->curl, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(sink->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        // After a Range request only 206 will do: a 200 carries the resource from byte 0, and its
        // bytes would be stored as if they began at offset.
        if (status >= 400 || (sink->offset != 0 && status != 206)) {
            sink->refused = true;
            return 0;
        }
        if (sink->acceptsRanges != nullptr && offersRanges(sink->curl)) *sink->acceptsRanges = true;
        // The length of a partial answer counts just that part, so the offset is added to get the
        // whole size: offset 6000 and length 4000 give 10000. An unknown length (-1) is passed on
        // as 0.
        sink->into->begin(static_cast<int>(status), length > 0 ? sink->offset + static_cast<uint64_t>(length) : 0);
    }
    // When append declines the data, the 0 returned ends the transfer with CURLE_WRITE_ERROR,
    // which fetchInto takes for a wanted stop.
    return sink->into->append(reinterpret_cast<const uint8_t*>(data), size * count) ? size * count : 0;
}

// Called by the transfer about once a second even while the server sends nothing: a stop or a
// jump of the download ends the transfer then rather than at the next data or the time-out.
int checkStreamEnd(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero return ends the transfer with CURLE_ABORTED_BY_CALLBACK.
    return static_cast<StreamSink*>(user)->into->fetchToEnd() ? 1 : 0;
}

// Runs the request and frees it; the result and the HTTP status (0 without an answer).
CURLcode perform(CURL* curl, curl_slist* headers, long* status) {
    // The order matters: libcurl keeps a pointer to the header list instead of copying it, so the
    // list is freed after the transfer, and the status must be read before the handle goes.
    CURLcode code = curl_easy_perform(curl);
    *status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return code;
}

// The local static runs the global set-up once per process, even when several objects are
// constructed at the same time on different threads.
void initialiseCurl() {
    static bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

// Needed for header lines separated by "\r\n": getline cuts at the "\n" and leaves the "\r", which
// must not end up inside a request header. Leading blanks stay.
void trim(std::string* line) {
    while (!line->empty() && (line->back() == '\r' || line->back() == ' ' || line->back() == '\t')) line->pop_back();
}

}  // namespace

PlaybackIp::PlaybackIp()
    : m_state(STATE_OPENED), m_settings(), m_live(false), m_playlistDurationMs(0), m_info(), m_playback(nullptr),
      m_acceptsRanges(false), m_progressive(false), m_heldForPrecharge(false), m_feederStop(false), m_stc(nullptr), m_haveFirstStc(false),
      m_firstStc(0) {
    initialiseCurl();
}

// Closing joins the feeder thread, whose std::thread would otherwise terminate the program when
// destroyed while joinable, and stops the download, whose fetch function uses this object.
PlaybackIp::~PlaybackIp() { sessionClose(); }

void PlaybackIp::setConnectionForTest(int (*connect)(void* context), void* context) {
    g_testConnect = connect;
    g_testConnectContext = context;
}

// Ownership of the returned list passes to the caller, which gives it to perform to be freed. It
// is null when there are no extra headers. libcurl copies the string options, so url need not
// outlive this call.
curl_slist* PlaybackIp::configure(CURL* curl, const std::string& url) const {
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Playlist addresses are chosen by the server, so the other schemes libcurl can speak are shut
    // out here for every request.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Requests also run on background threads, where libcurl must not use signals for its
    // time-outs.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, m_settings.userAgent.c_str());
    long timeout = m_settings.timeoutSeconds != 0 ? static_cast<long>(m_settings.timeoutSeconds) : 30L;
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeout);
    // A server that stops sending for the time-out loses the connection.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Less than one byte a second for this long ends the transfer. The total time is left
    // unlimited, so a long download that keeps moving is not cut off.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, timeout);
    if (m_settings.https) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, m_settings.caFile.c_str());
        // Clears libcurl's default certificate directory, leaving caFile as the source of the
        // accepted authorities.
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    }
    // Both call-backs are needed: the first supplies the socket, the second keeps libcurl from
    // connecting it again.
    if (g_testConnect != nullptr) {
        curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, openTestSocket);
        curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, testSocketConnected);
    }
    curl_slist* headers = nullptr;
    std::istringstream lines(m_settings.extraHeaders);
    for (std::string line; std::getline(lines, line);) {
        trim(&line);
        // Blank lines are dropped, such as one left between two separators. curl_slist_append
        // copies the text, so reusing line is fine.
        if (!line.empty()) headers = curl_slist_append(headers, line.c_str());
    }
    if (headers != nullptr) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    return headers;
}

int PlaybackIp::fetch(const std::string& url, std::vector<uint8_t>* out, int* httpStatus, size_t limit) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return RESULT_NO_RESOURCES;
    Sink sink = {out, limit, false};
    curl_slist* headers = configure(curl, url);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    long status = 0;
    CURLcode code = perform(curl, headers, &status);
    if (httpStatus != nullptr) *httpStatus = static_cast<int>(status);
    // Tested before the curl code, because the refused write also shows up there as an error and
    // would be reported as a lost connection.
    if (sink.tooBig) return RESULT_NO_RESOURCES;
    // A status other than 0 means that an answer had begun, so the connection existed and broke
    // later.
    if (code != CURLE_OK) return status != 0 ? RESULT_CONNECTION_LOST : RESULT_NO_CONNECTION;
    // libcurl is not asked to fail on HTTP errors, so a 404 arrives with CURLE_OK and has to be
    // caught by its status.
    if (status >= 400) return RESULT_NOT_FOUND;
    return RESULT_OK;
}

int PlaybackIp::fetchInto(const std::string& url, uint64_t offset, StreamingDownload* into, int* httpStatus) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return RESULT_NO_RESOURCES;
    // The fetch from offset 0 alone records whether ranges are offered; later fetches, which start
    // elsewhere, pass null and leave m_acceptsRanges as it is.
    StreamSink sink = {into, curl, offset, false, false, offset == 0 ? &m_acceptsRanges : nullptr};
    curl_slist* headers = configure(curl, url);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeStream);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkStreamEnd);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &sink);
    // Progress reports are off by default; without this line checkStreamEnd would not be called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    // An open-ended range: offset 5000 gives "5000-", from that byte to the end.
    std::string range = std::to_string(offset) + "-";
    if (offset != 0) curl_easy_setopt(curl, CURLOPT_RANGE, range.c_str());
    long status = 0;
    CURLcode code = perform(curl, headers, &status);
    if (httpStatus != nullptr) *httpStatus = static_cast<int>(status);
    // Comes before the test for a wanted stop, since a refusal in writeStream also ends with
    // CURLE_WRITE_ERROR and would otherwise pass as RESULT_OK.
    if (status >= 400 || sink.refused) return RESULT_NOT_FOUND;
    // Stopped by the download (a jump, a stop, the window full).
    if (code == CURLE_WRITE_ERROR || code == CURLE_ABORTED_BY_CALLBACK) return RESULT_OK;
    if (code != CURLE_OK) return status != 0 ? RESULT_CONNECTION_LOST : RESULT_NO_CONNECTION;
    return RESULT_OK;
}

int PlaybackIp::fetchPlaylist(const std::string& url, int* httpStatus) {
    m_data.clear();
    // An empty set is how fetchPlaylistSegments recognises the first reading, in which a master
    // playlist may be followed and the duration is taken.
    m_seenSegments.clear();
    m_playlistDurationMs = 0;
    return fetchPlaylistSegments(url, httpStatus, &m_data);
}

int PlaybackIp::readPlaylist(const std::string& url, int* httpStatus, HlsPlaylist* playlist) {
    // The text lives only while it is read.
    std::vector<uint8_t> text;
    int rc = fetch(url, &text, httpStatus, HlsPlaylist::MAX_BYTES);
    if (rc != RESULT_OK) return rc;
    return playlist->parse(text.data(), text.size(), url, MAX_SEGMENTS) ? RESULT_OK : RESULT_BAD_CONTENT;
}

// Serves both the open and the feeder's repeated readings of a live playlist. m_seenSegments
// carries over between calls, so a later call yields just the segments added since; RESULT_OK with
// an empty out means nothing new.
int PlaybackIp::fetchPlaylistSegments(const std::string& url, int* httpStatus, std::vector<uint8_t>* out) {
    HlsPlaylist playlist;
    int rc = readPlaylist(url, httpStatus, &playlist);
    if (rc != RESULT_OK) return rc;
    std::string address = url;
    if (playlist.segments().empty() && !playlist.variant().empty() && playlist.variant() != url && m_seenSegments.empty()) {
        // A master playlist: its first variant, fetched once and read from that copy. A variant
        // that is itself a master playlist ends the open: there is no deeper nesting.
        address = playlist.variant();
        HlsPlaylist media;
        rc = readPlaylist(address, httpStatus, &media);
        if (rc != RESULT_OK) return rc;
        if (media.master()) return RESULT_BAD_CONTENT;
        playlist = std::move(media);
    }
    if (playlist.segments().empty()) return RESULT_BAD_CONTENT;
    // The media playlist's own address is kept, so a later reading goes straight to it and not
    // through the master.
    m_playlistUrl = address;
    // Updated on each reading: once the playlist is no longer live, feed stops refreshing it.
    m_live = playlist.live();
    if (m_seenSegments.empty()) m_playlistDurationMs = playlist.durationMs();
    for (const std::string& segment : playlist.segments()) {
        // A live playlist read again lists the segments fetched already.
        if (!m_seenSegments.insert(segment).second) continue;
        // Counts the distinct segments of the whole session, those of later readings included.
        if (m_seenSegments.size() > MAX_SEGMENTS) return RESULT_NO_RESOURCES;
        std::vector<uint8_t> bytes;
        rc = fetch(segment, &bytes, httpStatus);
        // A listed segment the server does not have makes the content unreadable; other failures
        // keep their own code.
        if (rc != RESULT_OK) return rc == RESULT_NOT_FOUND ? RESULT_BAD_CONTENT : rc;
        if (out->size() + bytes.size() > MAX_BYTES) return RESULT_NO_RESOURCES;
        out->insert(out->end(), bytes.begin(), bytes.end());
    }
    return RESULT_OK;
}

// Blocks until the playlist and its segments, or the head of the resource, have been fetched. A
// failure puts the state back to STATE_OPENED, so the open can be tried again.
int PlaybackIp::sessionOpen(const OpenSettings& settings, int* httpStatus) {
    if (httpStatus != nullptr) *httpStatus = 0;
    if (m_state != STATE_OPENED) return RESULT_BAD_STATE;
    m_state = STATE_OPENING;
    m_settings = settings;
    // The path gets a leading slash when it lacks one: "a/b.ts" becomes "/a/b.ts" and an empty
    // path becomes "/".
    std::string path = settings.path.empty() || settings.path[0] != '/' ? "/" + settings.path : settings.path;
    m_url = std::string(settings.https ? "https://" : "http://") + settings.host + ":" + std::to_string(settings.port) + path;
    m_data.clear();
    m_live = false;
    m_progressive = false;
    m_acceptsRanges = false;
    m_playlistDurationMs = 0;
    int rc;
    // The search covers the entire address, so ".m3u8" in the query string also selects the
    // playlist route.
    if (m_url.find(".m3u8") != std::string::npos) {
        rc = fetchPlaylist(m_url, httpStatus);
    } else {
        // The resource is fetched in the background from now on; the open waits for its head.
        std::string url = m_url;
        // The function captures this, so the download has to be stopped before the object goes
        // away; sessionClose sees to that. The address is captured by value because the download
        // outlasts this call.
        m_download = std::make_shared<StreamingDownload>(
            [this, url](uint64_t offset, StreamingDownload* into, int* status) { return fetchInto(url, offset, into, status); }, MAX_BYTES);
        m_download->start();
        // Five seconds more than the request's own time-out: with no time-out given, 30 * 1000 +
        // 5000 = 35000 ms.
        unsigned waitMs = (m_settings.timeoutSeconds != 0 ? m_settings.timeoutSeconds : 30) * 1000 + 5000;
        rc = m_download->waitForHead(HEAD_BYTES, waitMs, httpStatus);
        if (rc == RESULT_OK) m_data = m_download->head(HEAD_BYTES);
        // An answer without a body leaves nothing to probe and counts as no connection.
        if (rc == RESULT_OK && m_data.empty()) rc = RESULT_NO_CONNECTION;
    }
    if (rc != RESULT_OK) {
        if (m_download) m_download->stop();
        m_download.reset();
        m_data.clear();
        m_state = STATE_OPENED;
        // Callers of the open see unreadable playlist content as RESULT_NOT_FOUND.
        return rc == RESULT_BAD_CONTENT ? RESULT_NOT_FOUND : rc;
    }
    m_state = STATE_SESSION_OPEN;
    return RESULT_OK;
}

// When the content cannot be read the state returns to STATE_SESSION_OPEN, so set-up can be
// repeated with other settings without a new fetch.
int PlaybackIp::sessionSetup(const SetupSettings& settings, StreamInfo* info) {
    if (m_state != STATE_SESSION_OPEN) return RESULT_BAD_STATE;
    m_state = STATE_SETTING_UP;
    StreamInfo out = StreamInfo();
    if (settings.pcm || (settings.skipProbe && settings.pcmValue != 0)) {
        // Items the caller describes itself: PCM or MP3 without probing, played once they
        // arrived whole.
        if (m_download && (m_download->waitForAll(&m_data) != RESULT_OK || m_data.empty())) {
            m_state = STATE_SESSION_OPEN;
            return RESULT_BAD_CONTENT;
        }
        out.valid = true;
        out.container = settings.pcm ? MEDIA_CONTAINER_WAV : MEDIA_CONTAINER_ES;
        out.audioCodec = settings.pcm ? MEDIA_AUDIO_PCM_WAV : MEDIA_AUDIO_MP3;
        // The track's PID in the stream the playback engine is given.
        out.audioPid = MediaProbe::trackPid(out.container, 0, 0);
        out.audioCount = 1;
        out.audioCodecs[0] = out.audioCodec;
        out.audioPids[0] = out.audioPid;
    } else {
        MediaStream stream;
        if (!describeFetched(&stream)) {
            m_state = STATE_SESSION_OPEN;
            return RESULT_BAD_CONTENT;
        }
        out.valid = true;
        out.container = stream.container;
        // The probe's duration wins; the playlist's sum stands in when the probe found none, and
        // is 0 for a plain resource.
        out.durationMs = stream.durationMs != 0 ? stream.durationMs : m_playlistDurationMs;
        out.maxBitRate = stream.maxBitRate;
        // The first video track with a non-zero id is described and later ones are ignored. Up to
        // ten audio tracks, the size of the arrays, are listed, and the first also fills the
        // single audio fields.
        for (const MediaTrack& t : stream.tracks) {
            if (t.kind == MediaTrack::KIND_VIDEO && out.videoPid == 0) {
                out.videoPid = t.id;
                out.videoCodec = t.videoCodec;
                out.frameRate = t.frameRate;
                out.width = t.width;
                out.height = t.height;
            } else if (t.kind == MediaTrack::KIND_AUDIO && out.audioCount < 10) {
                if (out.audioCount == 0) {
                    out.audioPid = t.id;
                    out.audioCodec = t.audioCodec;
                }
                out.audioCodecs[out.audioCount] = t.audioCodec;
                out.audioPids[out.audioCount] = t.id;
                ++out.audioCount;
            }
        }
    }
    out.live = m_live;
    if (m_progressive) {
        // Indexed as it arrives, over the video track (else the first audio track).
        unsigned codec = out.videoCodec == MEDIA_VIDEO_MPEG1 ? VIDEO_CODEC_MPEG1
                         : out.videoCodec == MEDIA_VIDEO_MPEG2 ? VIDEO_CODEC_MPEG2
                         : out.videoCodec == MEDIA_VIDEO_H264 ? VIDEO_CODEC_H264 : VIDEO_CODEC_NONE;
        // Relies on describeFetched having set m_progressive, which it does only with a download
        // present. The index supplies the arrival time that getStatus compares with the position.
        m_download->indexTransportStream(out.videoPid != 0 ? out.videoPid : out.audioPid, out.videoPid != 0, codec);
    }
    {
        // The status (getStatus) reads the stream's description from other threads.
        std::lock_guard<std::mutex> hold(m_mutex);
        m_info = out;
    }
    if (info != nullptr) *info = out;
    m_state = STATE_SET_UP;
    return RESULT_OK;
}

bool PlaybackIp::describeFetched(MediaStream* stream) {
    // The name passed to the probe leaves out the query: "film.ts?x=1" is probed as "film.ts".
    // Without a '?' the whole address is used.
    std::string name = m_url.substr(0, m_url.find('?'));
    // Playlist data has no download and was joined during the open, so it counts as complete.
    bool whole = !m_download || m_download->finished();
    if (m_download && whole) m_download->waitForAll(&m_data);
    bool known = !m_data.empty() && MediaProbe::probeMemory(m_data.data(), m_data.size(), name, stream);
    // 0x47 is the sync byte that opens a transport stream packet, so this route needs data that
    // begins on a packet boundary. A download that has already finished takes it as well.
    if (known && m_download && stream->container == MEDIA_CONTAINER_TS && m_data[0] == 0x47) {
        // A transport stream is played while it arrives; its duration is that of what arrived in
        // proportion to the whole resource (a connection lost early leaves a stream shorter than
        // its duration).
        uint64_t total = m_download->totalBytes();
        // For example, a head of 256 KiB lasting 2000 ms out of 2560 KiB gives 2000 * 2560 / 256 =
        // 20000 ms. A total that is not larger than the data leaves the duration alone.
        if (total > m_data.size() && stream->durationMs != 0) stream->durationMs = stream->durationMs * total / m_data.size();
        m_progressive = true;
        return true;
    }
    if (whole) return known;
    // Other containers are read whole (their index may lie at the end).
    if (m_download->waitForAll(&m_data) != RESULT_OK || m_data.empty()) return false;
    // Probed again from the start, because the first attempt saw just the head and may have failed
    // or found less.
    return MediaProbe::probeMemory(m_data.data(), m_data.size(), name, stream);
}

int PlaybackIp::sessionStart(RecordingPlayback* playback, PlaybackFile** file) {
    if (m_state != STATE_SET_UP || file == nullptr) return RESULT_BAD_STATE;
    if (m_progressive) {
        *file = new StreamingPlaybackFile(m_download);
        std::lock_guard<std::mutex> hold(m_mutex);
        m_playback = playback;
        m_state = STATE_PLAYING;
        return RESULT_OK;
    }
    std::string name = m_url.substr(0, m_url.find('?'));
    ContainerPlaybackFile* made = ContainerPlaybackFile::openMemory(m_data.data(), m_data.size(), name, true);
    if (made == nullptr) return RESULT_BAD_CONTENT;
    *file = made;
    if (m_info.container == MEDIA_CONTAINER_MP4 && made->index() != nullptr) {
        // The average distance of the random-access points the engine seeks to.
        const std::vector<NavigationEntry>& entries = made->index()->entries();
        uint32_t points = 0, last = 0;
        for (const NavigationEntry& e : entries) {
            // Entries that are not random-access points are left out of the average.
            if ((e.flags & NavigationIndex::ENTRY_RANDOM_ACCESS) == 0) continue;
            ++points;
            last = e.timeMs;
        }
        // Points at 0, 2000 and 4000 ms give 4000 / 2 = 2000. With fewer than two points the
        // division is skipped and the earlier value stays.
        if (points > 1) g_mp4Distance = last / (points - 1);
    }
    std::lock_guard<std::mutex> hold(m_mutex);
    m_playback = playback;
    m_state = STATE_PLAYING;
    return RESULT_OK;
}

int PlaybackIp::sessionStartLive(Playpump* playpump, StcChannel* stc) {
    if (m_state != STATE_SET_UP || playpump == nullptr) return RESULT_BAD_STATE;
    // Assigning a new thread to m_feeder while it still holds a joinable one would terminate the
    // program.
    stopFeeder();
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_stc = stc;
        // Makes the next getStatus take a new reference time, so the position starts again from 0.
        m_haveFirstStc = false;
        m_state = STATE_PLAYING;
    }
    // stopFeeder has just set this flag; it must be cleared before the thread starts or feed would
    // return at once.
    m_feederStop = false;
    m_feeder = std::thread(&PlaybackIp::feed, this, playpump);
    return RESULT_OK;
}

// Harmless when no feeder runs. feed looks at the flag between its steps, so the join can last as
// long as a playlist or segment fetch in progress.
void PlaybackIp::stopFeeder() {
    m_feederStop = true;
    if (m_feeder.joinable()) m_feeder.join();
}

void PlaybackIp::feed(Playpump* playpump) {
    // The data fetched, then what a live playlist read again adds; written into the playpump as
    // room comes free, whole packets at a time.
    std::vector<uint8_t> data = m_progressive ? m_download->head(MAX_BYTES) : m_data;
    size_t at = 0;
    unsigned idleReadings = 0;
    while (!m_feederStop) {
        if (at < data.size()) {
            void* buffer = nullptr;
            unsigned room = 0;
            // With less than one 188-byte packet of room, the feeder waits 10 ms and asks again.
            if (playpump->getBuffer(&buffer, &room) != 0 || room < 188) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            // Room is rounded down to whole packets: 1000 bytes hold 5, so 940 are written. The
            // last piece is whatever remains.
            size_t count = std::min<size_t>(room / 188 * 188, data.size() - at);
            std::memcpy(buffer, data.data() + at, count);
            playpump->writeComplete(static_cast<unsigned>(count));
            at += count;
            continue;
        }
        // Reached once the data is written out. The pause of 20 * 50 ms is split up so that a stop
        // is noticed quickly.
        if (m_live && idleReadings < LIVE_REFRESHES) {
            // The playlist again, after about a segment's time, for the segments added since.
            for (int i = 0; i < 20 && !m_feederStop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::vector<uint8_t> more;
            int status = 0;
            int rc = fetchPlaylistSegments(m_playlistUrl, &status, &more);
            // Counts readings in a row that failed or brought nothing new; one new segment sets it
            // back to 0, and LIVE_REFRESHES such readings end the refreshing.
            idleReadings = rc == RESULT_OK && !more.empty() ? 0 : idleReadings + 1;
            // Drops what was already written, so a long live stream does not pile up in memory; at
            // must go back to 0 with it.
            data.erase(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(at));
            at = 0;
            // Done whatever the result was: segments fetched before a later one failed are still
            // played.
            data.insert(data.end(), more.begin(), more.end());
            continue;
        }
        // Everything written: the end once the playpump has handed it all over, reported from the
        // notifier thread as the engine's ends are (a stop may be waiting for this thread).
        if (playpump->status().fifoDepth == 0) {
            ChipNotifier::instance().post(ChipCallback{[](void* self, int) { static_cast<PlaybackIp*>(self)->reportEnd(); }, this, 0});
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void PlaybackIp::sessionStop() {
    // Joined before the lock is taken, so getStatus is not held up while the feeder finishes a
    // fetch.
    stopFeeder();
    std::lock_guard<std::mutex> hold(m_mutex);
    m_stc = nullptr;
    m_playback = nullptr;
    m_heldForPrecharge = false;
    // Playing, paused and trick all rank at or above STATE_PLAYING and fall back to set up, from
    // where a new start needs no fetch. Lower states are kept, which lets sessionClose call this
    // at any stage.
    if (m_state >= STATE_PLAYING) m_state = STATE_SET_UP;
}

void PlaybackIp::sessionClose() {
    sessionStop();
    if (m_download) m_download->stop();
    m_download.reset();
    m_progressive = false;
    m_data.clear();
    // clear alone keeps the capacity, which may be tens of megabytes; this asks for it to be given
    // back.
    m_data.shrink_to_fit();
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_info = StreamInfo();
    }
    m_state = STATE_OPENED;
}

int PlaybackIp::getStatus(Status* status) const {
    if (status == nullptr) return RESULT_BAD_STATE;
    std::lock_guard<std::mutex> hold(m_mutex);
    *status = Status();
    status->state = m_state;
    // True when nothing more is being fetched for the open: playlist segments are complete by
    // then, and a download has to have finished.
    status->serverClosed = m_state >= STATE_SESSION_OPEN && (!m_download || m_download->finished());
    status->maxBufferedMs = m_info.durationMs;
    if (m_stc != nullptr) {
        // A live stream: the time its clock has run since the first look.
        uint64_t now = 0;
        if (m_stc->value(&now)) {
            // The clock's starting value is arbitrary, so the first reading becomes the zero
            // point. These fields are mutable because this happens inside a const method.
            if (!m_haveFirstStc) {
                m_haveFirstStc = true;
                m_firstStc = now;
            }
            // The clock counts 90 ticks a millisecond in 33 bits, and the mask keeps the
            // difference right across a wrap: from 0x1FFFFFFA6 to 90 is 180 ticks, or 2 ms.
            status->positionMs = ((now - m_firstStc) & 0x1FFFFFFFFull) / 90;
        }
    } else if (m_progressive && m_playback != nullptr) {
        // What has arrived beyond the position.
        RecordingPlayback::Status s = m_playback->status();
        uint64_t last = m_download->lastTimeMs();
        status->positionMs = s.positionMs;
        // With data up to 12000 ms and the position at 9000 ms, 3000 ms are buffered. The
        // comparison keeps the unsigned subtraction from wrapping when the position is ahead.
        status->bufferedMs = last > s.positionMs ? last - s.positionMs : 0;
    } else if (m_playback != nullptr) {
        RecordingPlayback::Status s = m_playback->status();
        status->positionMs = s.positionMs;
        // The data is complete in memory here, so the rest of the duration counts as buffered.
        status->bufferedMs = m_info.durationMs > s.positionMs ? m_info.durationMs - s.positionMs : 0;
    } else {
        status->bufferedMs = m_info.durationMs;
    }
    return RESULT_OK;
}

int PlaybackIp::seek(uint64_t positionMs) {
    std::lock_guard<std::mutex> hold(m_mutex);
    if (m_playback == nullptr) return RESULT_BAD_STATE;
    // A total of 0, for an unknown size or a file held whole, rules out the jump below and leaves
    // the seek to the engine alone.
    uint64_t total = m_progressive ? m_download->totalBytes() : 0;
    if (m_progressive && !m_download->covers(positionMs) && total != 0 && m_info.durationMs != 0) {
        // A part not downloaded: fetched from its estimated place (a Range request) a second
        // early, so that the random-access point before the position is likely among it.
        if (!m_acceptsRanges) return RESULT_BAD_STATE;
        uint64_t from = positionMs > 1000 ? positionMs - 1000 : 0;
        // With 10,000,000 bytes over 100,000 ms, a seek to 41,000 ms starts from 40,000 ms, at
        // byte 4,000,000. The minimum keeps the offset inside the resource when the position lies
        // past the end.
        uint64_t offset = std::min<uint64_t>(total * from / m_info.durationMs, total - 1);
        // Remembered so that a playback which was paused before the seek stays paused after it.
        bool playing = m_playback->status().state == RecordingPlayback::STATE_PLAYING;
        m_playback->pause();
        bool arrived = m_download->jump(offset, JUMP_WAIT_MS);
        // The engine is moved even when the data did not arrive in time; the result then reports
        // the lost connection.
        int rc = m_playback->seek(positionMs);
        if (playing) m_playback->play();
        return arrived && rc == 0 ? RESULT_OK : RESULT_CONNECTION_LOST;
    }
    return m_playback->seek(positionMs) == 0 ? RESULT_OK : RESULT_BAD_STATE;
}

int PlaybackIp::pause() {
    std::lock_guard<std::mutex> hold(m_mutex);
    if (m_playback == nullptr || m_playback->pause() != 0) return RESULT_BAD_STATE;
    // The state changes after the engine has accepted the call, so a refused pause leaves it as it
    // was; play and trickMode work the same way.
    m_state = STATE_PAUSED;
    return RESULT_OK;
}

int PlaybackIp::play() {
    std::lock_guard<std::mutex> hold(m_mutex);
    if (m_playback == nullptr || m_playback->play() != 0) return RESULT_BAD_STATE;
    m_state = STATE_PLAYING;
    return RESULT_OK;
}

int PlaybackIp::trickMode(int rate) {
    std::lock_guard<std::mutex> hold(m_mutex);
    if (m_playback == nullptr || m_playback->setTrickRate(rate) != 0) return RESULT_BAD_STATE;
    // The rate is in thousandths: 1000 is normal speed and returns to STATE_PLAYING, while another
    // value such as 2000 gives STATE_TRICK.
    m_state = rate == 1000 ? STATE_PLAYING : STATE_TRICK;
    return RESULT_OK;
}

int PlaybackIp::setPrecharge(bool on) {
    std::lock_guard<std::mutex> hold(m_mutex);
    if (m_playback == nullptr) return RESULT_BAD_STATE;
    // Holds only a playback that is running, so that switching pre-charge off does not resume one
    // the user had paused. A repeated on does nothing, and m_state stays unchanged while held.
    if (on && !m_heldForPrecharge && m_playback->status().state == RecordingPlayback::STATE_PLAYING) {
        m_heldForPrecharge = m_playback->pause() == 0;
    } else if (!on && m_heldForPrecharge) {
        m_heldForPrecharge = false;
        m_playback->play();
    }
    return RESULT_OK;
}

void PlaybackIp::reportEnd() {
    EventCallback callback = m_settings.callback;
    // Runs on the thread of whoever reports the end; without a call-back set the event is dropped.
    if (callback != nullptr) callback(m_settings.context, EVENT_END);
}

uint32_t PlaybackIp::mp4RandomAccessPointDistance() { return g_mp4Distance; }
