/*
 * Keeps one contiguous stretch of a resource in m_window, beginning at byte offset m_windowStart,
 * and lets other threads read it while a fetch fills it. start launches run, which calls the
 * fetcher; that reports the answer through begin and pushes data through append, which also
 * indexes the whole packets. append then wakes m_changed, on which waitForHead and jump wait. A
 * jump during a fetch makes append refuse data, so that the fetcher returns and run starts over at
 * the new offset; once the fetch has ended, jump starts a new thread instead.
 */
#include "platform/playbackip/StreamingDownload.h"

#include "platform/chip/PictureIndexer.h"

#include <chrono>
#include <cstring>

namespace {

const unsigned kPacket = 188;
// Timestamps are 33 bits wide and wrap, so their differences are taken modulo 2^33.
const uint64_t kTimestampMask = 0x1FFFFFFFFull;

}  // namespace

StreamingDownload::StreamingDownload(Fetcher fetcher, size_t maxBytes)
    : m_fetcher(std::move(fetcher)), m_maxBytes(maxBytes), m_stop(false), m_finished(false), m_result(0), m_httpStatus(0),
      m_answered(false), m_total(0), m_windowStart(0), m_jumpPending(false), m_jumpOffset(0), m_windowDropped(false), m_indexPid(0),
      m_indexVideo(false), m_indexCodec(0), m_indexedEnd(0), m_haveOrigin(false), m_origin(0), m_haveWindowTimes(false),
      m_windowHasRandomAccess(false), m_windowFirstMs(0), m_windowLastMs(0) {}

StreamingDownload::~StreamingDownload() { stop(); }

void StreamingDownload::start() { m_thread = std::thread(&StreamingDownload::run, this, 0); }

void StreamingDownload::stop() {
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    // Joined with the mutex free: run and append need it before the thread can end.
    if (m_thread.joinable()) m_thread.join();
}

// m_haveOrigin and m_origin survive, so times after a jump still count from the same first
// timestamp. m_windowDropped tells the next takeEntries that entries handed out earlier belong to
// a window that is gone.
void StreamingDownload::dropWindow(uint64_t from) {
    m_windowStart = from;
    m_window.clear();
    m_windowDropped = true;
    m_newEntries.clear();
    m_indexedEnd = from;
    m_haveWindowTimes = false;
    m_windowHasRandomAccess = false;
    m_windowLastMs = 0;
    if (m_indexer) m_indexer->reset();
    m_finished = false;
}

void StreamingDownload::run(uint64_t from) {
    for (;;) {
        int status = 0;
        // Called without the mutex, because the fetcher calls back into begin and append, which
        // lock it.
        int rc = m_fetcher(from, this, &status);
        std::lock_guard<std::mutex> hold(m_mutex);
        if (!m_answered) m_httpStatus = status;
        if (m_jumpPending && !m_stop) {
            // A new window from the offset asked.
            from = m_jumpOffset;
            m_jumpPending = false;
            dropWindow(from);
            continue;
        }
        // The end of the resource, a full window, or a failure: a failure after data arrived is
        // a cut stream, played as far as it goes; an empty answer is content that cannot be read.
        m_result = !m_window.empty() ? 0 : rc != 0 ? rc : 2;
        // Set under the same lock as the check of m_jumpPending: a jump is either seen above or
        // finds m_finished true and starts a new thread, so none is lost in between.
        m_finished = true;
        break;
    }
    m_changed.notify_all();
}

int StreamingDownload::waitForHead(size_t bytes, unsigned timeoutMs, int* httpStatus) {
    std::unique_lock<std::mutex> hold(m_mutex);
    m_changed.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return m_finished || m_window.size() >= bytes; });
    if (httpStatus != nullptr) *httpStatus = m_httpStatus;
    // A timeout gives 0 too, so 0 alone does not prove that the bytes asked for are there.
    return m_finished ? m_result : 0;
}

int StreamingDownload::waitForAll(std::vector<uint8_t>* out) {
    std::unique_lock<std::mutex> hold(m_mutex);
    m_changed.wait(hold, [&] { return m_finished; });
    // A window that starts further on lacks the head of the resource; out is then left as it was.
    if (out != nullptr && m_windowStart == 0) *out = m_window;
    return m_result;
}

std::vector<uint8_t> StreamingDownload::head(size_t bytes) {
    std::lock_guard<std::mutex> hold(m_mutex);
    return std::vector<uint8_t>(m_window.begin(), m_window.begin() + static_cast<std::ptrdiff_t>(std::min(bytes, m_window.size())));
}

void StreamingDownload::begin(int httpStatus, uint64_t totalBytes) {
    std::lock_guard<std::mutex> hold(m_mutex);
    if (!m_answered) {
        m_answered = true;
        m_httpStatus = httpStatus;
    }
    if (totalBytes != 0 && m_total == 0) m_total = totalBytes;
    // Reserved once to spare reallocations while data arrives; the limit is applied before the
    // cast, so a huge length cannot be cut short by it.
    if (m_windowStart == 0 && m_total != 0) m_window.reserve(static_cast<size_t>(std::min<uint64_t>(m_total, m_maxBytes)));
}

bool StreamingDownload::append(const uint8_t* data, size_t size) {
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        if (m_stop || m_jumpPending) return false;
        // A chunk is refused whole, never split: with a limit of 1000 and 900 bytes held, a chunk
        // of 200 leaves the window at 900.
        if (m_window.size() + size > m_maxBytes) return false;
        m_window.insert(m_window.end(), data, data + size);
        indexNew();
    }
    m_changed.notify_all();
    return true;
}

bool StreamingDownload::fetchToEnd() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_stop || m_jumpPending;
}

void StreamingDownload::indexTransportStream(unsigned pid, bool video, unsigned videoCodec) {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_indexPid = pid;
    m_indexVideo = video;
    m_indexCodec = videoCodec;
    m_indexer.reset(new PictureIndexer(video, videoCodec));
    m_indexedEnd = m_windowStart;
    m_newEntries.clear();
    m_haveWindowTimes = false;
    m_windowHasRandomAccess = false;
    indexNew();
}

void StreamingDownload::indexNew() {
    if (!m_indexer) return;
    uint64_t end = m_windowStart + m_window.size();
    // Only whole packets are indexed. With 400 bytes from offset 0, those at 0 and 188 are done,
    // m_indexedEnd stops at 376 and the last 24 bytes wait for the next append.
    for (; m_indexedEnd + kPacket <= end; m_indexedEnd += kPacket) {
        const uint8_t* packet = m_window.data() + (m_indexedEnd - m_windowStart);
        if (packet[0] != 0x47 || ((((packet[1] & 0x1Fu) << 8) | packet[2]) != m_indexPid)) continue;
        NavigationEntry entry;
        if (!m_indexer->packet(packet, m_indexedEnd, &entry)) continue;
        if (!m_haveOrigin) {
            m_haveOrigin = true;
            m_origin = entry.timestamp;
        }
        // Times from the start of the resource, whichever window the entry lies in; a timestamp
        // a little before the first (a reordered picture) counts as 0.
        uint64_t ticks = (entry.timestamp - m_origin) & kTimestampMask;
        // The masked difference survives a wrap: origin 2^33 - 1 and timestamp 89 give 90 ticks, 1
        // ms. Origin 9000 and timestamp 5400 give 2^33 - 3600, which lies in the upper half and so
        // means "before the origin".
        if (ticks > kTimestampMask / 2) ticks = 0;
        entry.timeMs = static_cast<uint32_t>(ticks / 90);
        // Times within a batch never step back: 120 ms after 160 ms becomes 160.
        if (!m_newEntries.empty() && entry.timeMs < m_newEntries.back().timeMs) entry.timeMs = m_newEntries.back().timeMs;
        m_newEntries.push_back(entry);
        if (!m_haveWindowTimes) {
            m_haveWindowTimes = true;
            m_windowFirstMs = entry.timeMs;
        }
        if (entry.flags & NavigationIndex::ENTRY_RANDOM_ACCESS) m_windowHasRandomAccess = true;
        m_windowLastMs = std::max<uint64_t>(m_windowLastMs, entry.timeMs);
    }
}

bool StreamingDownload::jump(uint64_t offset, unsigned timeoutMs) {
    std::unique_lock<std::mutex> hold(m_mutex);
    if (m_stop) return false;
    offset = offset / kPacket * kPacket;
    if (m_finished) {
        // The fetch ended and its thread with it: a new one fetches from the offset.
        hold.unlock();
        // Assigning to a std::thread that is still joinable would terminate the process, so the
        // ended one is joined first.
        if (m_thread.joinable()) m_thread.join();
        hold.lock();
        dropWindow(offset);
        m_thread = std::thread(&StreamingDownload::run, this, offset);
    } else {
        m_jumpPending = true;
        m_jumpOffset = offset;
        // Cleared here already, so that covers and lastTimeMs stop answering for the old window
        // before run drops it.
        m_haveWindowTimes = false;
        m_windowHasRandomAccess = false;
    }
    m_changed.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] {
        return m_stop || (!m_jumpPending && (m_finished || m_windowHasRandomAccess));
    });
    // Data that came before a timeout is enough for true, even without a random-access point. The
    // start is compared because another jump may have moved the window meanwhile.
    return !m_jumpPending && !m_window.empty() && m_windowStart == offset;
}

void StreamingDownload::bounds(uint64_t* first, uint64_t* end) {
    std::lock_guard<std::mutex> hold(m_mutex);
    *first = m_windowStart;
    *end = m_windowStart + m_window.size() / kPacket * kPacket;
}

long StreamingDownload::read(uint64_t offset, uint8_t* buffer, size_t size) {
    std::lock_guard<std::mutex> hold(m_mutex);
    // 0 stands both for an offset before the window, dropped by a jump, and for one not downloaded
    // yet.
    if (offset < m_windowStart || offset >= m_windowStart + m_window.size()) return 0;
    size_t at = static_cast<size_t>(offset - m_windowStart);
    size_t count = std::min(size, m_window.size() - at);
    std::memcpy(buffer, m_window.data() + at, count);
    return static_cast<long>(count);
}

bool StreamingDownload::finished() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_finished;
}

bool StreamingDownload::takeEntries(std::vector<NavigationEntry>* entries) {
    std::lock_guard<std::mutex> hold(m_mutex);
    entries->swap(m_newEntries);
    m_newEntries.clear();
    bool dropped = m_windowDropped;
    m_windowDropped = false;
    return dropped;
}

bool StreamingDownload::covers(uint64_t timeMs) {
    std::lock_guard<std::mutex> hold(m_mutex);
    // The whole resource is in memory, so any time counts as covered, even one past the last
    // entry; with an unknown length, the end of the fetch decides.
    if (m_windowStart == 0 && m_finished && (m_total == 0 || m_window.size() >= m_total)) return true;
    return m_haveWindowTimes && timeMs >= m_windowFirstMs && timeMs <= m_windowLastMs;
}

uint64_t StreamingDownload::lastTimeMs() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_haveWindowTimes ? m_windowLastMs : 0;
}

uint64_t StreamingDownload::totalBytes() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_total;
}
