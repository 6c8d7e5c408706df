#include "tests/fuzz/FuzzTargets.h"

#include "platform/playbackip/HlsPlaylist.h"
#include "platform/playbackip/PlaybackIp.h"

#include <cstring>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// The answers the fuzz input gives, one per connection in turn.
struct Answers {
    std::vector<std::string> pending;
    size_t next = 0;
    std::vector<int> ours;  // the server's ends, closed after the open
};

// A connection whose far end has sent the next answer whole and closed its side.
int connectToAnswer(void* context) {
    Answers& answers = *static_cast<Answers*>(context);
    if (answers.next >= answers.pending.size()) return -1;
    const std::string& answer = answers.pending[answers.next++];
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return -1;
    // An answer larger than the socket holds is cut: the write must never wait.
    int room = 1 << 20;
    setsockopt(ends[1], SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
    size_t at = 0;
    while (at < answer.size()) {
        ssize_t n = send(ends[1], answer.data() + at, answer.size() - at, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n <= 0) break;
        at += static_cast<size_t>(n);
    }
    shutdown(ends[1], SHUT_WR);
    answers.ours.push_back(ends[1]);
    return ends[0];
}

}  // namespace

// Input: the playlist text read as it is; then the same input cut at each "\n!!\n" into the HTTP
// answers (status line, header lines, body) of a playlist open, one per request: the playlist,
// a master playlist's variant, the segments.
unsigned fuzzHlsPlaylist(const uint8_t* data, size_t size) {
    HlsPlaylist playlist;
    unsigned h = playlist.parse(data, size, "http://127.0.0.1:8080/live/list.m3u8", 50) ? 1u : 0u;
    h = h * 31u + static_cast<unsigned>(playlist.segments().size()) + static_cast<unsigned>(playlist.variant().size());
    h = h * 31u + static_cast<unsigned>(playlist.durationMs()) + (playlist.live() ? 1u : 0u) + (playlist.master() ? 2u : 0u);

    Answers answers;
    std::string text(reinterpret_cast<const char*>(data), size);
    for (size_t at = 0;;) {
        size_t end = text.find("\n!!\n", at);
        answers.pending.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos || answers.pending.size() >= 8) break;
        at = end + 4;
    }
    PlaybackIp::setConnectionForTest(connectToAnswer, &answers);
    {
        PlaybackIp ip;
        PlaybackIp::OpenSettings settings = PlaybackIp::OpenSettings();
        settings.host = "127.0.0.1";
        settings.port = 8080;
        settings.path = "/live/list.m3u8";
        settings.timeoutSeconds = 5;
        int status = 0;
        h = h * 31u + static_cast<unsigned>(ip.sessionOpen(settings, &status)) + static_cast<unsigned>(status);
        h = h * 31u + static_cast<unsigned>(ip.data().size());
        ip.sessionClose();
    }
    PlaybackIp::setConnectionForTest(nullptr, nullptr);
    for (int fd : answers.ours) close(fd);
    return h;
}
