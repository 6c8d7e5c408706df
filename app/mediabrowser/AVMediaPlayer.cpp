/*
 * Plays local files, DLNA media objects and DLNA renderer sessions through one player interface
 * borrowed from the control interface. requestInterface has to succeed first: without a player the
 * play and seek calls return false. m_playing is 1 from a successful start until stop or
 * releaseInterface, and each start stops what was playing before. m_details belongs to local
 * files: startLocal fills it and getStreamsInCurrentFile reads it.
 */
#include "app/mediabrowser/AVMediaPlayer.h"

#include "ivra/AnyMediaPlayerInterface.h"
#include "ivra/IVRAControlInterface.h"
#include "media/MediaPlayerParam.h"
#include "slx/core/LanguageCode.h"
#include "ui_framework_src/UIFramework.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("app/mediabrowser/avmediaplayer", true);

// The cast widens the high half before the shift, which would otherwise push its bits out of a
// 32-bit value. A high of 1 and a low of 5 give 4294967301.
uint64_t joined(const zidad_uint64s& v) { return (uint64_t(v.high) << 32) | v.low; }
}  // namespace

AVMediaPlayer::AVMediaPlayer(UIFramework& framework) : UIMessageTarget(framework), m_framework(framework), m_player(nullptr), m_playing(0) {}

// A player still held is given back here, so an owner need not call releaseInterface first.
AVMediaPlayer::~AVMediaPlayer() { releaseInterface(); }

IVRAControlInterface* AVMediaPlayer::control() { return m_framework.uiControlInterface(); }

AnyMediaPlayerInterface* AVMediaPlayer::askInterface() {
    IVRAControlInterface* ci = control();
    return ci != nullptr ? ci->requestMediaPlayerInterface() : nullptr;
}

void AVMediaPlayer::giveBackInterface(AnyMediaPlayerInterface* player) {
    IVRAControlInterface* ci = control();
    if (ci != nullptr) ci->releaseMediaPlayerInterface(player);
}

// The language is passed on only when a player is newly obtained. A call while one is held returns
// true and leaves the preference alone, so a change of language through here needs
// releaseInterface first.
bool AVMediaPlayer::requestInterface(const LanguageCode& language) {
    if (m_player != nullptr) return true;
    m_player = askInterface();
    if (m_player == nullptr) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("no media player interface given\n"));
        return false;
    }
    m_player->setLanguagePreference(language);
    return true;
}

// Clearing the pointer makes a second call do nothing, so the destructor can follow an explicit
// release without giving the player back twice.
void AVMediaPlayer::releaseInterface() {
    if (m_player == nullptr) return;
    giveBackInterface(m_player);
    m_player = nullptr;
    m_playing = 0;
}

// Needs a non-null m_player, which startLocal has checked. It runs after the streams are selected
// and before play, and a refused first parameter means the second is not tried.
bool AVMediaPlayer::setStreamingParameters() {
    MediaPlayerBoolParam monitor(ZAZ_MP_PARAM_BUFFER_MONITOR, false);
    MediaPlayerIntParam buffering(ZAZ_MP_PARAM_BUFFERING, 0);
    return m_player->setParam(&monitor) && m_player->setParam(&buffering);
}

bool AVMediaPlayer::startLocal(const IVRAFilePath& path, bool video) {
    if (m_player == nullptr) return false;
    // The result of getFileDetails is not looked at below, so the previous file's streams are
    // dropped first rather than left to pass for this file's.
    if (!m_details.streams().empty()) clearMediaDetails();
    // Once this is done m_playing is 0, so a failure return further down leaves the object marked
    // as not playing.
    if (m_playing != 0) stop();
    m_player->getFileDetails(path.getRawPath(), m_details, nullptr);
    if (!video) {
        // Nothing playing is reported as a failure, so that the browser can mark the file and
        // go on, instead of showing a track that never starts.
        if (!m_player->selectStream(path.getRawPath(), ZAZ_MP_STREAM_AUDIO, 0, nullptr)) {
            trace_output(&s_tracer, 2, 1, 0, trace_string("no audio stream in %s\n", path.getRawPath()));
            return false;
        }
        if (!setStreamingParameters() || !m_player->play(false)) return false;
    } else {
        // The result is ignored on purpose of the video path: a file without a selectable audio
        // stream still goes on to its video stream.
        m_player->selectStream(path.getRawPath(), ZAZ_MP_STREAM_AUDIO, 0, nullptr);
        if (m_player->selectStream(path.getRawPath(), ZAZ_MP_STREAM_VIDEO, 0, nullptr)) {
            if (!setStreamingParameters() || !m_player->play(false)) return false;
        }
    }
    m_playing = 1;
    return true;
}

bool AVMediaPlayer::playAudioFile(const IVRAFilePath& path) { return startLocal(path, false); }

bool AVMediaPlayer::playVideoFile(const IVRAFilePath& path, const IVRAFilePath&) { return startLocal(path, true); }

bool AVMediaPlayer::playAudioDlnaDmp(const IVRADlnaMediaObjectPtr& object) {
    if (m_player == nullptr) return false;
    // Stopping first also resets m_playing, so a refused object leaves the state at not playing.
    // The player takes the object itself, with no stream selection or streaming parameters set
    // here.
    if (m_playing != 0) stop();
    if (!m_player->playAudioDlnaDmp(object)) return false;
    m_playing = 1;
    return true;
}

bool AVMediaPlayer::playVideoDlnaDmp(const IVRADlnaMediaObjectPtr& object) {
    if (m_player == nullptr) return false;
    if (m_playing != 0) stop();
    if (!m_player->playVideoDlnaDmp(object)) return false;
    m_playing = 1;
    return true;
}

bool AVMediaPlayer::playDlnaDmr(const IVRADlnaDmrSessionPtr& session) {
    // The null test has to come before isVideo() is asked of the session, which decides between
    // the two renderer calls.
    if (m_player == nullptr || session.isNull()) return false;
    if (m_playing != 0) stop();
    if (!(session->isVideo() ? m_player->playVideoDlnaDmr(session) : m_player->playAudioDlnaDmr(session))) return false;
    m_playing = 1;
    return true;
}

// Reports true in every case, as the player's own stop gives no result that is used. m_playing is
// cleared even if the player is gone.
bool AVMediaPlayer::stop() {
    if (m_playing == 0) return true;
    if (m_player != nullptr) m_player->stop();
    m_playing = 0;
    return true;
}

// Refused unless something was started, so a speed cannot be set ahead of a play call.
bool AVMediaPlayer::setSpeed(int speed) {
    if (m_playing == 0 || m_player == nullptr || !m_player->setSpeed(speed)) return false;
    m_playing = 1;
    return true;
}

int AVMediaPlayer::getSpeed() { return m_player != nullptr ? m_player->getSpeed() : 0; }

// 0 stands both for the very start and for a position that could not be read, so a caller cannot
// tell them apart.
int AVMediaPlayer::getPlayingTimeElapsed() {
    unsigned position = 0;
    if (m_player == nullptr || !m_player->getPosition(&position)) return 0;
    return int(position);
}

int AVMediaPlayer::getPlayingTime(const IVRADlnaMediaObjectPtr& object) {
    unsigned duration = 0;
    if (m_player == nullptr || !m_player->getDurationDlnaDmp(object, &duration)) return 0;
    return int(duration);
}

bool AVMediaPlayer::skipSeconds(int delta) {
    unsigned position = 0;
    if (m_player == nullptr || !m_player->getPosition(&position)) return false;
    // The sum is signed and wider than unsigned, so going back past the start shows as a negative
    // number instead of wrapping. Position 10 with delta -30 gives -20 and is refused, not moved
    // to 0; position 100 gives 70. The end of the media is not checked here.
    long long target = (long long)position + delta;
    if (target < 0) return false;
    return m_player->setPosition(unsigned(target));
}

// setPosition works in whole seconds, so the remainder is cut off: 1999 ms seeks to second 1.
bool AVMediaPlayer::setPositionInMillis(unsigned ms) { return m_player != nullptr && m_player->setPosition(ms / 1000); }

bool AVMediaPlayer::setPositionInSeconds(unsigned seconds) { return m_player != nullptr && m_player->setPosition(seconds); }

bool AVMediaPlayer::setPositionInBytes(const zidad_uint64s* position) { return m_player != nullptr && m_player->setPositionInBytes(position); }

bool AVMediaPlayer::getSupportedSeekModes(bool* timeSeek, bool* byteSeek) {
    return m_player != nullptr && m_player->getSupportedSeekModes(timeSeek, byteSeek);
}

// The share is measured in bytes, not time. -1 means no player, a failed query or a size of zero,
// which also keeps the division below from dividing by zero.
int AVMediaPlayer::getPercentagePlayingTimeElapsed() {
    if (m_player == nullptr) return -1;
    zidad_uint64s size = {0, 0};
    zidad_uint64s position = {0, 0};
    if (!m_player->getSizeInBytes(&size) || !m_player->getPositionInBytes(&position)) return -1;
    uint64_t total = joined(size);
    if (total == 0) return -1;
    // Multiplying by 100 in 64 bits would overflow for positions above about 1.8e17, hence the
    // 128-bit step. The result is rounded down: 999 of 1000 bytes is 99.
    return int((unsigned __int128)joined(position) * 100 / total);
}

bool AVMediaPlayer::skipPercentage(int delta) {
    int p = getPercentagePlayingTimeElapsed();
    // A negative value covers the missing player too, so m_player can be used below without
    // another test.
    if (p < 0) return false;
    zidad_uint64s size = {0, 0};
    if (!m_player->getSizeInBytes(&size)) return false;
    int clamped = p + delta;
    if (clamped > 100) clamped = 100;
    if (clamped < 0) clamped = 0;
    uint64_t total = joined(size);
    // The jump starts from the whole percentage, not the exact byte. With size 1000, position 255
    // and delta 10, p is 25, clamped is 35 and the target is 350, not 355.
    uint64_t target = uint64_t((unsigned __int128)total * unsigned(clamped) / 100);
    // Splits the target into halves, the reverse of joined(). The braces fill members in
    // declaration order, so this relies on high being declared before low.
    zidad_uint64s bytes = {uint32_t(target >> 32), uint32_t(target & 0xffffffffu)};
    return m_player->setPositionInBytes(&bytes);
}

bool AVMediaPlayer::selectStreamOf(const IVRAFilePath& path, int type, int index) {
    if (path.isEmpty() || m_player == nullptr) return false;
    return m_player->selectStream(path.getRawPath(), ZAZ_MediaPlayerStreamType(type), index, nullptr);
}

bool AVMediaPlayer::setAudioIndex(const IVRAFilePath& path, int index) { return selectStreamOf(path, ZAZ_MP_STREAM_AUDIO, index); }

bool AVMediaPlayer::setSurroundAudioIndex(const IVRAFilePath& path, int index) {
    return selectStreamOf(path, ZAZ_MP_STREAM_AUDIO_ALTERNATIVE, index);
}

bool AVMediaPlayer::selectInternalSubtitle(const IVRAFilePath& path, int index) {
    return selectStreamOf(path, ZAZ_MP_STREAM_EXTERNAL_SUBTITLE, index);
}

bool AVMediaPlayer::selectExternalSubtitle(const IVRAFilePath& path) {
    if (m_player == nullptr) return false;
    // An empty path is not refused as in selectStreamOf but turned into a request with index -1,
    // while a real file asks for index 0.
    if (path.isEmpty()) return m_player->selectStream("", ZAZ_MP_STREAM_EXTERNAL_SUBTITLE, -1, nullptr);
    return m_player->selectStream(path.getRawPath(), ZAZ_MP_STREAM_EXTERNAL_SUBTITLE, 0, nullptr);
}

// Answers from what startLocal stored without asking the player, and returns true for an empty
// list as well.
bool AVMediaPlayer::getStreamsInCurrentFile(ArrayOfMediaPlayerStreamDetails& out) {
    out = m_details.streams();
    return true;
}

void AVMediaPlayer::getArtistAndTitleDlnaDmp(const IVRADlnaMediaObjectPtr& object, UString& artist, UString& title) {
    // A local object is filled so that m_details, which describes the local file, stays untouched.
    // On failure both strings are cleared, so a caller never keeps the texts of an earlier object.
    MediaFileDetails details;
    if (m_player != nullptr && m_player->getFileDetailsDlnaDmp(object, details)) {
        artist = details.text(MediaFileDetails::ARTIST);
        title = details.text(MediaFileDetails::TITLE);
    } else {
        artist.clear();
        title.clear();
    }
}

void AVMediaPlayer::clearMediaDetails() {
    m_details.clearStreams();
    m_details.clearTextsAndDuration();
    m_details.setFlag(false);
}

MediaFileType AVMediaPlayer::guessFileTypeFromExtension(const UString&) const { return MEDIA_FILE_VIDEO; }
