// See DavedVozedMediaBackend.h.
#include "daved/DavedVozedMediaBackend.h"

#include "daved/DavedVozedObjectFactory.h"
#include "daved/DavedVozedVideoBroadcastBackend.h"
#include "hbb_src/HbbDvb.h"
#include "utilities/QuoltTracer.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Passes page commands on to one AVControlObject and turns its reports into events for the client.
// A wish the player cannot take yet is kept in a member (m_rate, m_pendingSeek, m_stopPending) and
// carried out by generatePlayStateChangedEvent when a fitting state is reported. m_durationKnown
// opens seeking, positions and immediate rate changes; the first position report or the file
// details set it. initBackend comes first: until it has made the object, play, pause and setSource
// answer 0. The factory decides which back end holds the player and calls forceStop on the one
// that loses it.
QuoltTracer s_tracer("vozed_media_backend", false);

const double kInfinity = std::numeric_limits<double>::infinity();

// Page pixels to the 720x576 window, as whole pixels.
int scaled(int value, int to, int from) { return int((long long)value * to / from); }

// Milliseconds of a count of seconds, inside an int (not a number and below 0 give 0).
int millisecondsOf(double seconds) {
    // Written as a negated test because a NaN compares false with everything: it ends here too,
    // where a plain "seconds <= 0" would let it through to the cast.
    if (!(seconds > 0)) return 0;
    const double ms = seconds * 1000.0;
    // The limit is tested before the cast, as converting a double too large for an int is
    // undefined. 3000000 seconds make 3e9 ms, which gives INT_MAX.
    return ms >= double(INT_MAX) ? INT_MAX : int(ms);
}

double* range(double from, double to) {
    double* r = static_cast<double*>(std::malloc(2 * sizeof(double)));
    if (r) {
        r[0] = from;
        r[1] = to;
    }
    return r;
}

}  // namespace

// The count in the header must match the entries: a count that is too high leaves null pointers at
// the end, and getSupportedMimetypes passes each entry to strdup.
const char* const DavedVozedMediaBackend::kSupportedTypes[SUPPORTED_TYPE_COUNT] = {
    "application/ogg", "audio/ogg",       "video/ogg",       "audio/vorbis",   "audio/flac",        "audio/x-flac",
    "audio/wav",       "audio/wave",      "audio/x-wav",     "audio/mpeg",     "audio/mp2",         "audio/mp3",
    "video/mpeg",      "video/mp4",       "video/quicktime", "video/3gpp",     "video/3gpp2",       "video/h264",
    "video/H264",      "video/mpeg4",     "audio/mp4",       "audio/3gpp",     "audio/3gpp2",       "audio/amr",
    "audio/amr-wb",    "audio/aac",       "audio/aacp",      "audio/MP4A-LATM", "audio/mpeg4-generic", "video/avi",
    "video/msvideo",   "video/x-msvideo", "video/x-ms-asf",  "video/x-ms-wmv", "audio/x-ms-wma",    "video/x-matroska",
    "audio/x-matroska", "audio/x-wavpack", "video/x-flv",    "audio/aiff",     "audio/x-aiff",      "audio/mid",
    "audio/midi",      "audio/x-midi",    "audio/webm",      "video/webm"};

DavedVozedMediaBackend::DavedVozedMediaBackend(VozedBackendType type, VozedClient* client) : VozedMediaBackend(type), m_client(client) {}

DavedVozedMediaBackend::~DavedVozedMediaBackend() {
    // The helper holds a plain pointer to m_object, so it goes before the object does.
    delete m_helper;
    DavedVozedObjectFactory* factory = davedVozedObjectFactoryInstance();
    // However it goes, the factory no longer counts it as the player's.
    if (factory) factory->forgetPlayer(this);
    if (!m_object) return;
    // The factory takes the object off its list, so delayed commands no longer find it valid, and
    // has the player thread delete it.
    if (factory)
        factory->discardOipfVideoOnDemandObject(m_object);
    else
        delete m_object;
}

// Callers pass a fresh event and do not touch it again: it goes to the client, or is deleted here
// when there is none.
void DavedVozedMediaBackend::send(VozedEvent* event) {
    if (m_client)
        m_client->event(event);
    else
        delete event;
}

// Answers 2 when not enabled, 0 when there is no factory, an object already exists or none can be
// made, else 1. A media URL that is not valid does not fail the call: the back end is then ready
// but without a source, and setSource can give it one.
int DavedVozedMediaBackend::initBackend(const char* pageUrl, const char* mediaUrl, bool enabled, const char*, int) {
    if (!enabled) return 2;
    DavedVozedObjectFactory* factory = davedVozedObjectFactoryInstance();
    if (!factory || m_object) return 0;
    if (!factory->createOipfVideoOnDemandObject(&m_object, this)) {
        m_object = nullptr;
        return 0;
    }
    m_durationKnown = false;
    m_playing = false;
    std::string url = mediaUrl ? mediaUrl : "";
    if (AVControlObject::isRelativePath(url)) url = AVControlObject::convertRelativeUrlPathToAbsoluteUrlPath(pageUrl ? pageUrl : "", url);
    if (AVControlObject::validURL(url)) {
        factory->markAVControlObjectAsUsed(m_object);
        // m_source keeps what the object accepted, because a repeat sets it again when the media
        // finishes.
        if (m_object->setSource(url)) m_source = url;
    }
    return 1;
}

int DavedVozedMediaBackend::setSource(const char* url) {
    // Cleared before the checks, so the next play reaches the object instead of returning early,
    // even if the new source is refused.
    m_playing = false;
    if (!m_object || !url || !m_object->setSource(url)) return 0;
    m_source = url;
    send(new DurationChangedEvent(kInfinity));
    return 1;
}

int DavedVozedMediaBackend::play() {
    if (!m_object) return 0;
    // Rate 0 is what pause leaves behind. It is tested before m_playing, which stays true through
    // a pause, so that resuming goes on to the object's play.
    if (m_rate == 0) {
        m_rate = AVControlObject::NORMAL_SPEED;
    } else if (m_playing) {
        return 1;
    }
    // One player at a time: another media object playing stops for this one.
    if (DavedVozedObjectFactory* factory = davedVozedObjectFactoryInstance()) factory->takePlayer(this);
    // A stop asked for before this play is over: the play is not stopped when it starts.
    m_stopPending = false;
    // A refused play sends no event and leaves m_playing as it was.
    if (!m_object->play()) return 0;
    m_playing = true;
    // A new play counts its repeats afresh.
    m_loopCounter = 0;
    send(new VozedEvent(VozedEvent::PLAY_STARTED));
    return 1;
}

int DavedVozedMediaBackend::pause() {
    if (!m_object) return 0;
    const HBB_MediaPlayerStatus status = m_object->getPlaybackStatus();
    // There is no running play to slow down. If the player is connecting, the 0 kept in m_rate is
    // applied by checkRate when PLAYING is reported.
    if (status == HBB_MP_STOPPED || status == HBB_MP_CONNECTING) {
        m_rate = 0;
        return 1;
    }
    const bool paused = m_object->setSpeed(0);
    m_rate = 0;
    return paused ? 1 : 0;
}

int DavedVozedMediaBackend::stop() {
    if (m_object) {
        // The status is read before the object is stopped, since the call may change it. The flag
        // lets the later PLAYING or ERROR report complete the stop.
        if (m_object->getPlaybackStatus() == HBB_MP_CONNECTING) m_stopPending = true;
        m_object->stop(false);
    }
    m_playing = false;
    return 1;
}

int DavedVozedMediaBackend::forceStop() {
    // The factory calls this when another media back end takes the player. One that is not playing
    // is left alone and sends no event.
    if (m_playing && m_object) {
        m_object->stop(true);
        m_playing = false;
        // The page's object shows it stopped: it plays again only when the page asks.
        send(new VozedEvent(VozedEvent::MEDIA_STOPPED));
    }
    return 1;
}

int DavedVozedMediaBackend::setPlaybackRate(double rate) {
    if (!m_object) return 0;
    // m_rate counts in thousandths of normal speed: a page rate of 1.5 becomes 1500.
    const double value = rate * 1000.0;
    const HBB_MediaPlayerStatus status = m_object->getPlaybackStatus();
    // The speed goes to the object at once if the player can take it; otherwise it waits in m_rate
    // for checkRate. The finite and INT_MAX tests protect the cast to int.
    if (m_durationKnown && value != m_rate && (status == HBB_MP_PLAYING || status == HBB_MP_PAUSED) && std::isfinite(value) &&
        std::fabs(value) <= double(INT_MAX))
        m_object->setSpeed(int(value));
    m_rate = value;
    return 1;
}

int DavedVozedMediaBackend::setPosition(double seconds) {
    if (!m_object) return 0;
    // Answers 3 while the duration is unknown, before the player's status is looked at.
    if (!m_durationKnown) return 3;
    const HBB_MediaPlayerStatus status = m_object->getPlaybackStatus();
    if (status == HBB_MP_STOPPED) {
        send(new VozedEvent(VozedEvent::POSITION_CHANGED));
        return 1;
    }
    if (status == HBB_MP_CONNECTING) {
        // Kept in whole seconds: 12.7 becomes 12700 ms, then 12, and the seek made once playing
        // goes to 12000 ms.
        m_pendingSeek = uint32_t(millisecondsOf(seconds) / 1000);
        m_seekPending = true;
        return 1;
    }
    return m_object->seek(millisecondsOf(seconds)) ? 1 : 0;
}

int DavedVozedMediaBackend::getPosition(double* seconds) {
    if (!m_object) return 0;
    if (seconds) *seconds = m_durationKnown ? m_object->getCurrentPosition() / 1000.0 : 0;
    return 1;
}

int DavedVozedMediaBackend::getDuration(double* seconds) {
    if (!m_object) {
        if (seconds) *seconds = kInfinity;
        return 3;
    }
    if (!m_durationKnown) {
        if (seconds) *seconds = 0;
        return 1;
    }
    // Read afresh on every call that gets here, and kept because getSeekableTimeRanges uses
    // m_duration as the end of its range.
    m_duration = m_object->getMediaDuration() / 1000.0;
    // A zero length is reported as infinite with answer 3. One millisecond is 0.001, above the
    // limit, and still counts as a duration.
    if (std::fabs(m_duration) < 0.0001) {
        if (seconds) *seconds = kInfinity;
        return 3;
    }
    if (seconds) *seconds = m_duration;
    return 1;
}

int DavedVozedMediaBackend::getBufferedTimeRanges(double*** ranges, bool) { return getSeekableTimeRanges(ranges); }

int DavedVozedMediaBackend::getSeekableTimeRanges(double*** ranges) {
    if (!ranges) return 0;
    // Two slots for one range: calloc leaves the second null, which ends the list. The list and
    // the range are malloc memory that passes to the caller.
    double** list = static_cast<double**>(std::calloc(2, sizeof(double*)));
    if (!list) return 0;
    list[0] = range(0, m_duration);
    *ranges = list;
    return 1;
}

int DavedVozedMediaBackend::setVideoWindow(int x, int y, int width, int height) {
    if (!m_object) return 0;
    // An empty window, or one wholly left of or above the page, is accepted but not passed on: x
    // -200 with width 100 gives -100. The sum is made in long long so that it cannot overflow.
    if (width <= 0 || height <= 0 || (long long)x + width < 0 || (long long)y + height < 0) return 1;
    // The page's 640,360 with size 640x360 becomes 360,288 with size 360x288.
    const HBB_DisplayWindow window{scaled(x, 720, 1280), scaled(y, 576, 720), scaled(width, 720, 1280), scaled(height, 576, 720)};
    const HBB_DisplayWindow now = m_object->getVideoOutputWindow();
    if (now.x == window.x && now.y == window.y && now.width == window.width && now.height == window.height) return 1;
    return m_object->setVideoOutputWindow(&window) ? 1 : 0;
}

int DavedVozedMediaBackend::getNativeSize(int* width, int* height, double* aspect) {
    if (!m_object) return 0;
    // The size given is that of the output window in 720x576 units, not scaled back to page
    // pixels.
    const HBB_DisplayWindow window = m_object->getVideoOutputWindow();
    if (width) *width = window.width;
    if (height) *height = window.height;
    if (aspect) {
        const int ratio = m_object->getVideoAspectRatio();
        *aspect = ratio == 2 ? 4.0 / 3.0 : ratio == 3 ? 16.0 / 9.0 : window.height != 0 ? double(window.width) / window.height : 0;
    }
    return 1;
}

int DavedVozedMediaBackend::setFullScreen(bool on) { return m_object && m_object->setFullScreen(on) ? 1 : 0; }

int DavedVozedMediaBackend::canPlayType(const char* type, const char* const* codecs) {
    // The codec list ends with a null pointer, but the library call wants a count. A null list
    // counts as 0.
    int count = 0;
    while (codecs && codecs[count]) ++count;
    return HBB_DVB_MPCanPlayType(type, count, const_cast<const char**>(codecs)) ? 1 : 0;
}

int DavedVozedMediaBackend::getSupportedMimetypes(char*** list) {
    if (!list) return 0;
    // There is more room than types, and calloc leaves the rest null, so a reader can stop at the
    // first null entry.
    char** out = static_cast<char**>(std::calloc(SUPPORTED_TYPE_ROOM, sizeof(char*)));
    if (!out) return 0;
    for (int i = 0; i < SUPPORTED_TYPE_COUNT; ++i) out[i] = strdup(kSupportedTypes[i]);
    *list = out;
    return 1;
}

int DavedVozedMediaBackend::setLoop(const char* count) {
    if (!count) return 1;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(count, &end, 10);
    // "3" gives 3 repeats and "3x" does too, as parsing stops at the x. Text without a number, a
    // negative number or one above INT32_MAX turns looping off. errno is cleared beforehand
    // because strtol sets it on overflow but does not reset it.
    m_loopCount = end == count || errno != 0 || value < 0 || value > INT32_MAX ? 0 : int32_t(value);
    return 1;
}

int DavedVozedMediaBackend::getComponents(AVComponent*** list) {
    // Deleting the old helper gives up its components: those of an earlier list can no longer be
    // selected, since the new helper knows just its own.
    delete m_helper;
    m_helper = new DavedVozedAVComponentHelper(m_object);
    return m_helper->getComponents(list);
}

int DavedVozedMediaBackend::selectComponent(AVComponent* component) { return m_helper ? m_helper->selectComponent(component) : 0; }

int DavedVozedMediaBackend::unselectComponent(AVComponent* component) { return m_helper ? m_helper->unselectComponent(component) : 0; }

// The object's reports.

void DavedVozedMediaBackend::checkRate() {
    // Brings the object to the wanted rate when the two differ, for example after a pause asked
    // for while connecting. The guards match setPlaybackRate, which also stores values that do not
    // fit an int.
    if (m_object && std::isfinite(m_rate) && std::fabs(m_rate) <= double(INT_MAX) && int(m_rate) != m_object->getSpeed())
        m_object->setSpeed(int(m_rate));
}

void DavedVozedMediaBackend::generatePlayStateChangedEvent(HBB_MediaPlayerStatus status) {
    if (!m_client || !m_object) return;
    trace_output(&s_tracer, 4, 1, 0, trace_string("play state %s\n", hbb::statusString(status)));
    switch (status) {
        case HBB_MP_FINISHED:
            // With a count of 2 the counter goes 0, 1, 2, so the media plays three times in all.
            // The client gets MEDIA_FINISHED after the last play, not between repeats.
            if (isLoopEnabled() && m_loopCounter < m_loopCount) {
                ++m_loopCounter;
                m_object->setSource(m_source);
                m_object->play();
                return;
            }
            m_loopCounter = 0;
            // Ended: the next play starts the player again.
            m_playing = false;
            send(new VozedEvent(VozedEvent::MEDIA_FINISHED));
            return;
        case HBB_MP_ERROR: {
            if (m_stopPending) {
                // The stop asked for while connecting: the error is its end, and the resource
                // (with the broadcast it stopped) is given back now.
                m_stopPending = false;
                m_object->stop(false);
                return;
            }
            const int error = m_object->getError();
            m_playing = false;
            send(new VozedEvent(error == 1 || error == 5 ? VozedEvent::MEDIA_ERROR_KIND : VozedEvent::MEDIA_ERROR));
            return;
        }
        case HBB_MP_PLAYING:
            send(new VozedEvent(VozedEvent::PLAYING));
            // A pending stop comes before a pending seek and the rate, so a play that is to end at
            // once is not moved first.
            if (m_stopPending) {
                m_stopPending = false;
                m_object->stop(false);
                m_playing = false;
                return;
            }
            if (m_seekPending) {
                m_seekPending = false;
                m_object->seek(millisecondsOf(double(m_pendingSeek)));
                m_pendingSeek = 0;
            }
            checkRate();
            return;
        case HBB_MP_BUFFERING: send(new VozedEvent(VozedEvent::PLAY_STARTED)); return;
        case HBB_MP_PAUSED: checkRate(); return;
        default: return;
    }
}

void DavedVozedMediaBackend::generatePlayPositionChangedEvent(int) {
    if (!m_client) return;
    send(new VozedEvent(VozedEvent::POSITION_CHANGED));
    // The duration is read again at each report until it is not 0. Even a 0 marks it as known,
    // which lets getPosition and setPosition use the object.
    if (!(m_durationKnown && m_duration != 0) && m_object) {
        m_duration = m_object->getMediaDuration() / 1000.0;
        m_durationKnown = true;
    }
}

void DavedVozedMediaBackend::generateFileDetailsParsedEvent(HBB_MediaFileDetails* details) {
    if (!m_client || !details) return;
    m_duration = details->durationMs / 1000.0;
    // Set before the events go out, so a client that asks for the duration while handling them
    // gets a real answer.
    m_durationKnown = true;
    send(new VozedEvent(VozedEvent::MEDIA_DETAILS_KNOWN));
    send(new DurationChangedEvent(m_duration));
}
