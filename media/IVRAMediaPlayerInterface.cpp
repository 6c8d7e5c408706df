/*
 * Drives one player handle of the porting layer, from choosing streams to stopping. The usual path
 * is initialise, selectStream, setParam, then play, which claims the decoders, starts the player
 * and then a thread; stop gives all of it back. The DLNA calls find a URL and run that same path.
 * The porting layer answers through static call-backs that receive this object as their caller and
 * forward to the publisher, the data source or the control task. m_playLock serialises selection,
 * play and stop, while m_rendererLock guards the attached renderer session.
 */
#include "media/IVRAMediaPlayerInterface.h"

#include "ivra/AnyDlnaStack.h"
#include "ivra/AnyMediaDataSource.h"
#include "ivra/AnyResourceManagerInterface.h"
#include "ivra/MediaPlayerEndOfStreamMessage.h"
#include "ivra/publishers/MediaFileDetails.h"
#include "ivra/publishers/MediaPlayerPublisher.h"
#include "ivra/publishers/PublishedTypes.h"
#include "media/MediaPlayerParam.h"
#include "media/MseStreamData.h"
#include "slx/acquisition/AnyControlTaskPoster.h"
#include "slx/av/AnyAudioOutputControl.h"
#include "slx/av/AnySolvaneClient.h"
#include "slx/av/AudioIF.h"
#include "slx/selection/TSFilePlayer.h"
#include "utilities/QuoltTracer.h"

#include <cstring>

namespace {
QuoltTracer s_tracer("slx/ivramediaplayerif", false);
enum { VIDEO_DECODER_FRAME_PRIORITY = 0, VIDEO_DECODER_FRAME_STACK = 1024 };
const char kStreamingHeader[] = "transferMode.dlna.org: Streaming\r\n";

// Whole UTF-8 sequences only (no overlong forms checked: the text is shown, not interpreted).
bool isUtf8(const unsigned char* bytes, unsigned length) {
    for (unsigned i = 0; i < length;) {
        unsigned char b = bytes[i];
        // The top bits of the first byte tell how many bytes follow: 0xE2 >> 4 is 14, so two. The
        // value 4 marks a byte that cannot start a sequence, such as a stray continuation byte.
        unsigned follow = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : 4;
        if (follow == 4) return false;
        for (unsigned k = 1; k <= follow; ++k) {
            // A sequence cut off by the end of the text fails too, so an 8-bit text ending in 0xE9
            // is not taken for UTF-8.
            if (i + k >= length || (bytes[i + k] & 0xC0) != 0x80) return false;
        }
        i += follow + 1;
    }
    return true;
}
}  // namespace

IVRAMediaPlayerInterface::IVRAMediaPlayerInterface(AnySolvaneClient& video, AudioIF* audio, AnyResourceManagerInterface& resources,
                                                   MediaPlayerPublisher& publisher, AnyMediaDataSource& source, TSFilePlayer* filePlayer,
                                                   AnyDlnaStack* dlna, AnyControlTaskPoster* poster)
    : m_video(video),
      m_audio(audio),
      m_resources(resources),
      m_publisher(publisher),
      m_source(source),
      m_filePlayer(filePlayer),
      m_dlna(dlna),
      m_poster(poster) {}

IVRAMediaPlayerInterface::~IVRAMediaPlayerInterface() {
    // The order matters: the session loses its pointer to m_rendererPlayback while that member
    // still exists, and the thread has ended before the handle is closed.
    setRendererSession(IVRADlnaDmrSessionPtr());
    m_playing = false;
    waitForThreadExit();
    if (m_handle != nullptr) ZAZ_MediaPlayerClose(m_handle);
    m_handle = nullptr;
}

bool IVRAMediaPlayerInterface::initialise() {
    // A second call keeps the open handle and answers true.
    if (m_handle == nullptr) m_handle = ZAZ_MediaPlayerOpen();
    return m_handle != nullptr;
}

// ---- forwards ----

bool IVRAMediaPlayerInterface::getPosition(unsigned* position) {
    if (position != nullptr) *position = ZAZ_MediaPlayerGetPosition(m_handle);
    return true;
}

namespace {
// Seconds as milliseconds, held below the top of an unsigned.
unsigned millisecondsOf(unsigned seconds) { return seconds < 4294967u ? seconds * 1000u : 4294967295u; }
}  // namespace

// Answers the renderer session in milliseconds, where the player itself counts in seconds: 90
// becomes 90000, and from 4294967 seconds on the answer stays at 4294967295.
bool IVRAMediaPlayerInterface::RendererPlayback::getPosition(unsigned* position) {
    unsigned seconds = 0;
    if (!m_player.getPosition(&seconds)) return false;
    if (position != nullptr) *position = millisecondsOf(seconds);
    return true;
}

bool IVRAMediaPlayerInterface::RendererPlayback::getDuration(unsigned* duration) {
    unsigned seconds = 0;
    if (!m_player.getDuration(&seconds)) return false;
    if (duration != nullptr) *duration = millisecondsOf(seconds);
    return true;
}

void IVRAMediaPlayerInterface::setRendererSession(const IVRADlnaDmrSessionPtr& session) {
    // stop comes here with m_playLock held, so code holding m_rendererLock must not go on to take
    // m_playLock.
    std::lock_guard<std::mutex> hold(m_rendererLock);
    if (session.get() == m_rendererSession.get()) return;
    // The old session is cut off before it is replaced, so at most one session reads this player's
    // position.
    if (!m_rendererSession.isNull()) m_rendererSession->setPlaybackInformation(nullptr);
    m_rendererSession = session;
    if (!m_rendererSession.isNull()) m_rendererSession->setPlaybackInformation(&m_rendererPlayback);
}

bool IVRAMediaPlayerInterface::getDuration(unsigned* duration) {
    uint32_t seconds = 0;
    bool ok = ZAZ_MediaPlayerGetDuration(m_handle, &seconds);
    if (duration != nullptr) *duration = ok ? seconds : 0;
    return ok;
}

bool IVRAMediaPlayerInterface::getSizeInBytes(zidad_uint64s* size) {
    // The porting layer fills in the upper half first: 5 GiB arrives as 1 and 1073741824. On
    // failure both halves are reported as 0, whatever was written here.
    uint32_t words[2] = {0, 0};
    bool ok = ZAZ_MediaPlayerGetSizeBytes(m_handle, words);
    if (size != nullptr) {
        size->high = ok ? words[0] : 0;
        size->low = ok ? words[1] : 0;
    }
    return ok;
}

bool IVRAMediaPlayerInterface::getPositionInBytes(zidad_uint64s* position) {
    uint32_t words[2] = {0, 0};
    bool ok = ZAZ_MediaPlayerGetPositionBytes(m_handle, words);
    if (position != nullptr) {
        position->high = ok ? words[0] : 0;
        position->low = ok ? words[1] : 0;
    }
    return ok;
}

bool IVRAMediaPlayerInterface::setPositionInBytes(const zidad_uint64s* position) {
    if (position == nullptr) return false;
    // The porting layer takes positions below 4 GiB.
    if (position->high != 0) return false;
    return ZAZ_MediaPlayerSetPositionBytes(m_handle, position->low);
}

bool IVRAMediaPlayerInterface::getSupportedSeekModes(bool* byTime, bool* byBytes) {
    // Read into locals, so that the caller may pass null for a mode it does not need and sees
    // false for both when the query fails.
    bool time = false;
    bool bytes = false;
    bool ok = ZAZ_MediaPlayerGetSeekMethods(m_handle, &time, &bytes) == 1;
    if (!ok) time = bytes = false;
    if (byTime != nullptr) *byTime = time;
    if (byBytes != nullptr) *byBytes = bytes;
    return ok;
}

bool IVRAMediaPlayerInterface::setSpeed(int speed) { return ZAZ_MediaPlayerSetSpeed(m_handle, speed); }
int IVRAMediaPlayerInterface::getSpeed() { return ZAZ_MediaPlayerGetSpeed(m_handle); }
bool IVRAMediaPlayerInterface::setPosition(unsigned position) { return ZAZ_MediaPlayerSetPosition(m_handle, position); }
bool IVRAMediaPlayerInterface::setTimeCorrection(ZAZ_MediaPlayerStreamType type, int ms) {
    return ZAZ_MediaPlayerSetTimeCorrection(m_handle, type, ms) == 1;
}
unsigned IVRAMediaPlayerInterface::getTotalPlaybackTime() { return ZAZ_MediaPlayerGetTotalPlaybackTime(m_handle); }
int IVRAMediaPlayerInterface::getError() { return static_cast<int>(ZAZ_MediaPlayerGetError(m_handle)); }
bool IVRAMediaPlayerInterface::isRewindSupported() { return ZAZ_MediaPlayerIsRewindSupported(m_handle) == 1; }
bool IVRAMediaPlayerInterface::isPlayingFileCodecDivx() { return ZAZ_MediaPlayerIsCodecDivx() == 1; }
bool IVRAMediaPlayerInterface::getBufferingStatus(ZAZ_MediaPlayerBufferingStatus* status) {
    return status != nullptr && ZAZ_MediaPlayerGetBufferingStatus(m_handle, status);
}
void IVRAMediaPlayerInterface::setAVSync(bool on) { ZAZ_MediaPlayerSetAvSync(m_handle, on ? 1 : 0); }
void IVRAMediaPlayerInterface::disableInteractiveOSDPlanes() { ZAZ_MediaPlayerDisableInteractiveOSDPlanes(m_handle); }
// The porting layer has one source, attached and detached without a number.
bool IVRAMediaPlayerInterface::attachSource(unsigned) { return ZAZ_MediaPlayerAttachSource(m_handle) == 1; }
bool IVRAMediaPlayerInterface::detachSource(unsigned) { return ZAZ_MediaPlayerDetachSource(m_handle) == 1; }

// ---- selection and parameters ----

bool IVRAMediaPlayerInterface::selectStream(const char* url, ZAZ_MediaPlayerStreamType type, int index, void* userData) {
    std::lock_guard<std::mutex> hold(m_playLock);
    if (!ZAZ_MediaPlayerSelectStream(m_handle, url, type, userData, index)) return false;
    // Index -1 deselects the video. The flag decides whether play starts the main video decoder
    // and stop shuts it down, and it changes only once the porting layer has accepted the
    // selection.
    if (type == ZAZ_MP_STREAM_VIDEO) m_videoSelected = index != -1;
    if (type >= ZAZ_MP_STREAM_AUDIO && type <= ZAZ_MP_STREAM_SUBTITLE) m_audioStreamType = type;
    return true;
}

bool IVRAMediaPlayerInterface::setParam(MediaPlayerParam* param) {
    if (param == nullptr) return false;
    MediaPlayerParamType type = param->getType();
    // A parameter type outside this range is not passed on but still answers true, so true does
    // not prove that the player received it.
    if (type < ZAZ_MP_PARAM_USER_AGENT || type > ZAZ_MP_PARAM_DLNA_PROTOCOL) return true;
    return ZAZ_SetMediaPlayerParam(m_handle, type, param->valuePointer());
}

// ---- play and stop ----

void IVRAMediaPlayerInterface::releaseResources() {
    // Shared by stop and by every refusal in play, so that the audio and video requested there are
    // given back.
    m_resources.releaseAudio();
    m_resources.releaseVideo();
    m_resources.updateResources();
}

// Claims the resources first, then switches the decoder sources, starts the video decoder if a
// video stream is selected, and starts the player last. A step that fails undoes what the earlier
// ones claimed or started before play answers false. The whole sequence runs under m_playLock, so
// neither stop nor a new selection can cut into it.
bool IVRAMediaPlayerInterface::play(bool argument) {
    std::lock_guard<std::mutex> hold(m_playLock);
    m_resources.requestAudio();
    m_resources.requestVideo();
    m_resources.updateResources();
    // Each refusal names its step: the caller hears only that the play failed.
    const bool videoSource = m_video.setTransportStreamSource(DECODER_SET_MAIN, ZAZ_SOURCE_MEDIA_PLAYER);
    // Audio is asked only when video has accepted, which is why the trace can name the refusing
    // decoder from videoSource alone. Without an audio interface that step is skipped.
    if (!videoSource || (m_audio != nullptr && !m_audio->setTransportStreamSource(ZAZ_SOURCE_MEDIA_PLAYER))) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("play refused: the %s decoder does not take the media player as its source\n",
                                                      videoSource ? "audio" : "video"));
        releaseResources();
        return false;
    }
    if (m_videoSelected) {
        bool started = m_video.startNonDVBVideo(DECODER_SET_MAIN);
        if (started) m_video.resetAFD(DECODER_SET_MAIN);
        // showVideo is tried only after a successful start, and started then tells the trace which
        // of the two failed.
        const bool shown = started && m_video.showVideo(DECODER_SET_MAIN);
        if (!shown) {
            trace_output(&s_tracer, 1, 1, 0, trace_string("play refused: the main video decoder %s\n", started ? "is not shown" : "does not start"));
            m_video.stopVideo(DECODER_SET_MAIN);
            m_video.hideVideo(DECODER_SET_MAIN);
            releaseResources();
            // The selection is dropped with the refusal, so the caller has to select the video
            // stream again before the next play.
            m_videoSelected = false;
            return false;
        }
    }
    // Closed only now, after the decoders have accepted the new source, so a refusal above leaves
    // the file player as it was.
    if (m_filePlayer != nullptr) m_filePlayer->close();
    if (m_audio != nullptr) {
        AnyAudioOutputControl& output = m_audio->getAudioOutputControl();
        // Sets the volume to the value it already has, handing it to the output once more after
        // the change of source.
        output.setVolume(output.getVolume());
    }
    // Reset before the player starts, because its events may arrive before ZAZ_MediaPlayerPlay has
    // returned.
    m_endOfStreams = 0;
    // The last argument comes back as the caller in each call-back and is cast to this class, so
    // the object must live as long as the player can raise events.
    if (ZAZ_MediaPlayerPlay(m_handle, playbackEvent, fileDetailsEvent, subtitleEvent, argument ? 1 : 0, this)) {
        m_playing = true;
        // An earlier thread must have ended before run starts the next. The wait happens with
        // m_playLock held, so the thread's code must not take that lock.
        waitForThreadTermination();
        // Playback counts as started even if the thread does not: m_playing is cleared, but the
        // answer stays true.
        if (!run("Video Decoder Frame", VIDEO_DECODER_FRAME_PRIORITY, VIDEO_DECODER_FRAME_STACK)) m_playing = false;
        return true;
    }
    trace_output(&s_tracer, 1, 1, 0, trace_string("play refused: the porting layer's player does not start (ZAZ_MediaPlayerPlay)\n"));
    if (m_videoSelected) {
        m_video.stopVideo(DECODER_SET_MAIN);
        m_video.hideVideo(DECODER_SET_MAIN);
    }
    releaseResources();
    m_videoSelected = false;
    return false;
}

bool IVRAMediaPlayerInterface::stop() {
    std::lock_guard<std::mutex> hold(m_playLock);
    if (m_videoSelected) {
        m_video.stopVideo(DECODER_SET_MAIN);
        m_video.hideVideo(DECODER_SET_MAIN);
    }
    // The result is only kept for the caller; everything below is released even if the porting
    // layer reports a failure.
    bool stopped = ZAZ_MediaPlayerStop(m_handle);
    setRendererSession(IVRADlnaDmrSessionPtr());
    releaseResources();
    m_videoSelected = false;
    m_playing = false;
    // Waited for before m_playLock is let go, so a play that follows cannot meet the old thread.
    waitForThreadTermination();
    return stopped;
}

// ---- DLNA ----

bool IVRAMediaPlayerInterface::playDlna(const UString& url, const UString& protocolInfo, bool video) {
    // selectStream and play each lock m_playLock, and a std::mutex cannot be locked twice by one
    // thread, so playDlna must be called without it.
    if (url.isEmpty()) return false;
    MediaPlayerCharParam header(ZAZ_MP_PARAM_EXTRA_HEADERS, kStreamingHeader);
    // Held in a named local so that the text behind charArray stays alive until setParam has used
    // it below.
    UString agent = m_dlna != nullptr ? m_dlna->getDlnaUserAgent() : UString();
    MediaPlayerCharParam userAgent(ZAZ_MP_PARAM_USER_AGENT, agent.charArray());
    MediaPlayerCharParam protocol(ZAZ_MP_PARAM_DLNA_PROTOCOL, protocolInfo.charArray());
    if (video) {
        // Video and audio come from the same URL, and the video is selected first so that play
        // finds m_videoSelected set.
        if (!selectStream(url.charArray(), ZAZ_MP_STREAM_VIDEO, 0, nullptr)) return false;
        if (!selectStream(url.charArray(), ZAZ_MP_STREAM_AUDIO, 0, nullptr)) return false;
    } else if (!selectStream(url.charArray(), ZAZ_MP_STREAM_AUDIO, 0, nullptr)) {
        return false;
    }
    // The parameters are set before play, and one refusal keeps the playback from starting.
    if (!setParam(&header) || !setParam(&userAgent) || !setParam(&protocol)) return false;
    return play(false);
}

bool IVRAMediaPlayerInterface::playVideoDlnaDmp(const IVRADlnaMediaObjectPtr& object) {
    UString url;
    UString protocol;
    if (m_dlna == nullptr || !m_dlna->getMediaPlaybackUrl(object, url, protocol, -1)) return false;
    return playDlna(url, protocol, true);
}

bool IVRAMediaPlayerInterface::playAudioDlnaDmp(const IVRADlnaMediaObjectPtr& object) {
    UString url;
    UString protocol;
    if (m_dlna == nullptr || !m_dlna->getMediaPlaybackUrl(object, url, protocol, -1)) return false;
    return playDlna(url, protocol, false);
}

bool IVRAMediaPlayerInterface::playVideoDlnaDmr(const IVRADlnaDmrSessionPtr& session) {
    if (session.isNull()) return false;
    // The previous session is detached before anything is tried and the new one attached only once
    // playback runs, so after a refusal no session is reading this player's position.
    setRendererSession(IVRADlnaDmrSessionPtr());
    if (!playDlna(session->getUrl(), session->getProtocolInfo(), true)) return false;
    setRendererSession(session);
    return true;
}

bool IVRAMediaPlayerInterface::playAudioDlnaDmr(const IVRADlnaDmrSessionPtr& session) {
    if (session.isNull()) return false;
    setRendererSession(IVRADlnaDmrSessionPtr());
    if (!playDlna(session->getUrl(), session->getProtocolInfo(), false)) return false;
    setRendererSession(session);
    return true;
}

UString IVRAMediaPlayerInterface::getUrlDlna(const IVRADlnaMediaObjectPtr& object) {
    UString url;
    UString protocol;
    if (m_dlna == nullptr || !m_dlna->getMediaPlaybackUrl(object, url, protocol, -1)) return UString();
    return url;
}

bool IVRAMediaPlayerInterface::getDurationDlnaDmp(const IVRADlnaMediaObjectPtr& object, unsigned* duration) {
    // Zeroed first, so the caller reads 0 when there is no DLNA stack.
    if (duration != nullptr) *duration = 0;
    return m_dlna != nullptr && m_dlna->getDuration(object, duration);
}

bool IVRAMediaPlayerInterface::getFileDetailsDlnaDmp(const IVRADlnaMediaObjectPtr& object, MediaFileDetails& details) {
    return m_dlna != nullptr && m_dlna->getFileDetails(object, details);
}

// ---- file details ----

void IVRAMediaPlayerInterface::convertRecordText(const char* text, bool utf8, UString& out) const {
    // Cleared before the null check because getFileDetails reuses one string for all fields: a
    // missing artist must not show the title again.
    out.clear();
    if (text == nullptr) return;
    // A text that fills its field may have no terminator, so the search stops at the field size.
    size_t length = strnlen(text, ZAZ_MP_TEXT_FIELD_SIZE);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    if (utf8) {
        m_text.prepareUTF8Text(bytes, static_cast<unsigned>(length), out);
    } else {
        m_text.prepareText(bytes, static_cast<unsigned>(length), out);
    }
}

bool IVRAMediaPlayerInterface::getFileDetails(const char* path, MediaFileDetails& details, void* userData) {
    ZAZ_MediaPlayerFileDetails* record = ZAZ_MediaPlayerGetFileDetails(m_handle, path, userData, 1);
    // Registered before the null check, so the call-back is in place even when no details could be
    // read.
    ZAZ_MediaPlayerRegisterNeedDataCb(m_handle, needDataEvent, this);
    if (record == nullptr) return false;
    // The porting layer's texts are UTF-8 when its encoding byte is 1, 8-bit otherwise.
    bool utf8 = record->textEncoding == 1;
    UString text;
    convertRecordText(record->title, utf8, text);
    details.setText(MediaFileDetails::TITLE, text);
    convertRecordText(record->artist, utf8, text);
    details.setText(MediaFileDetails::ARTIST, text);
    convertRecordText(record->album, utf8, text);
    details.setText(MediaFileDetails::ALBUM, text);
    convertRecordText(record->genre, utf8, text);
    details.setText(MediaFileDetails::GENRE, text);
    details.setDuration(record->duration);
    details.setFlag(false);
    // The caller may pass in details that were filled before, so the old streams are dropped
    // first.
    details.clearStreams();
    // A count without a stream table adds no streams.
    for (unsigned i = 0; i < record->streamCount && record->streams != nullptr; ++i) {
        const ZAZ_MediaPlayerStreamEntry& entry = record->streams[i];
        MediaPlayerStreamDetails stream;
        stream.type = static_cast<ZAZ_MediaPlayerStreamType>(entry.kind);
        stream.number = static_cast<unsigned char>(entry.index);
        // Stream names go through the 8-bit conversion whatever textEncoding says, and the size of
        // the field bounds their length.
        m_text.prepareText(reinterpret_cast<const unsigned char*>(entry.name), static_cast<unsigned>(strnlen(entry.name, sizeof entry.name)),
                           stream.description);
        details.addStream(stream);
    }
    // Released last because the loop still reads from the record; past the null check there is no
    // earlier return.
    ZAZ_MediaPlayerReleaseFileDetails(m_handle, record);
    return true;
}

// ---- pushed and pulled data ----

int IVRAMediaPlayerInterface::needData(unsigned stream, unsigned length, unsigned char* buffer) {
    return m_source.requestData(stream, length, buffer);
}

int IVRAMediaPlayerInterface::writeData(unsigned, AnyStreamData* data, bool) {
    if (data == nullptr) return 0;
    // Plain data is a single block, and the result tells directly whether the player took it.
    if (data->type() == AnyStreamData::PLAIN) return ZAZ_MediaPlayerWriteData(m_handle, data->data(), data->dataSize()) == 1 ? 1 : 0;
    if (data->type() != AnyStreamData::TIMED_SAMPLE) return 0;
    // Timed samples form a chain. Each one the player takes is marked as consumed and a refused
    // one does not end the walk, so the marks, not the returned 1, tell what was taken.
    for (MseStreamData* sample = static_cast<MseStreamData*>(data); sample != nullptr; sample = sample->nextSample()) {
        if (ZAZ_MediaPlayerWriteData(m_handle, sample->data(), sample->dataSize()) == 1) sample->setConsumed(true);
    }
    return 1;
}

// ---- the porting layer's call-backs ----

int IVRAMediaPlayerInterface::statusForEvent(int event) {
    // The two numberings differ: events 1 and 3 change places, as do 9 and 10, and 12 becomes 11.
    // Any other number, 11 included, gives -1, which handleEvent does not publish.
    switch (event) {
    case 0: return 0;
    case 1: return 3;
    case 2: return 2;
    case 3: return 1;
    case 4: return 4;
    case 5: return 5;
    case 6: return 6;
    case 7: return 7;
    case 8: return 8;
    case 9: return 10;
    case 10: return 9;
    case 12: return 11;
    default: return -1;
    }
}

void IVRAMediaPlayerInterface::handleEvent(ZAZ_MediaPlayerPlaybackEvent event, ZAZ_MediaPlayerStreamType type) {
    if (event == ZAZ_MP_EVENT_END) {
        // Counts end events that follow each other directly; any other event sets the count back
        // to 0.
        unsigned count = ++m_endOfStreams;
        // The comparison is >=, so each further end event past the limit posts another message.
        if (count >= END_OF_STREAM_STOP_COUNT && m_poster != nullptr) {
            MediaPlayerEndOfStreamMessage* message = new MediaPlayerEndOfStreamMessage(this);
            // A message that could not be posted is still owned here and is deleted; after a
            // successful post it is not touched again.
            if (!m_poster->postMessage(message)) delete message;
        }
    } else {
        m_endOfStreams = 0;
    }
    int status = statusForEvent(event);
    if (status >= 0) m_publisher.mediaPlayerStatusEvent(static_cast<MediaPlayerStatus>(status), type);
}

void IVRAMediaPlayerInterface::playbackEvent(ZAZ_MediaPlayerPlaybackEvent event, ZAZ_MediaPlayerStreamType type, void* caller, void*) {
    // The caller is the object play passed to the porting layer, so the event reaches the player
    // it belongs to.
    if (caller != nullptr) static_cast<IVRAMediaPlayerInterface*>(caller)->handleEvent(event, type);
}

void IVRAMediaPlayerInterface::fileDetailsEvent(void* caller) {
    // The porting layer tells that the details changed: they are read again and passed on.
    IVRAMediaPlayerInterface* self = static_cast<IVRAMediaPlayerInterface*>(caller);
    if (self == nullptr) return;
    // Only the duration is filled in; the other details go out as a newly constructed
    // MediaFileDetails holds them. If the duration cannot be read, 0 is published.
    MediaFileDetails details;
    details.setDuration(0);
    uint32_t seconds = 0;
    if (ZAZ_MediaPlayerGetDuration(self->m_handle, &seconds)) details.setDuration(seconds);
    self->m_publisher.mediaFileDetails(details);
}

void IVRAMediaPlayerInterface::subtitleEvent(const char* text, uint32_t durationMs, void* caller) {
    IVRAMediaPlayerInterface* self = static_cast<IVRAMediaPlayerInterface*>(caller);
    if (self == nullptr || text == nullptr) return;
    // The framework's texts come from the subtitle file as they are: UTF-8 when they read as
    // UTF-8, else 8-bit text of the viewer's table.
    unsigned length = static_cast<unsigned>(std::strlen(text));
    if (length == 0) return;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    UString converted;
    // Plain ASCII passes as UTF-8, while an 0xE9 followed by a space does not and is converted as
    // 8-bit text.
    bool converts = isUtf8(bytes, length) ? self->m_text.prepareUTF8Text(bytes, length, converted) : self->m_text.prepareText(bytes, length, converted);
    // A text that cannot be converted is dropped, and the listeners hear nothing of it.
    if (!converts) return;
    self->m_publisher.mediaPlayerSubtitleEvent(converted, durationMs);
}

void IVRAMediaPlayerInterface::needDataEvent(void* caller) {
    IVRAMediaPlayerInterface* self = static_cast<IVRAMediaPlayerInterface*>(caller);
    // Passes on a request for stream 0 with length 0 and no buffer, so the data source must accept
    // a null buffer here and cannot deliver bytes through it.
    if (self != nullptr) self->needData(0, 0, nullptr);
}
