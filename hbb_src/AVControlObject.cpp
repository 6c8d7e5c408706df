// See AVControlObject.h.
#include "hbb_src/AVControlObject.h"

#include "hbb_src/HbbDvb.h"
#include "utilities/AnyCommand.h"
#include "utilities/AnyCommandThread.h"
#include "utilities/QuoltTracer.h"

#include <atomic>
#include <cstring>

namespace {

QuoltTracer s_tracer("hbb/avcontrolobject", false);

// Each resource the objects take gets an id of its own.
std::atomic<unsigned> s_nextHandleId{1};

// An event for the object's generator, raised only while the object exists.
class AvEventCommand : public AnyCommand {
public:
    AvEventCommand(AVControlObject& object, AnyAVControlObjectInstanceChecker& checker) : m_object(object), m_checker(checker) {}
    void execute() override {
        // The object may be gone by the time the command runs, so the checker gets only its
        // address, and nothing in it is touched until that is confirmed. An object that was given
        // no generator raises nothing.
        if (m_checker.isInstanceValid(&m_object) && m_object.getEventGenerator()) raise(*m_object.getEventGenerator());
    }

protected:
    virtual void raise(AnyAVControlObjectEventGenerator& generator) = 0;

private:
    AVControlObject& m_object;
    AnyAVControlObjectInstanceChecker& m_checker;
};

class FullScreenChangedCommand : public AvEventCommand {
public:
    using AvEventCommand::AvEventCommand;
    void raise(AnyAVControlObjectEventGenerator& g) override { g.generateFullScreenChangedEvent(); }
};

class PlayStateChangedCommand : public AvEventCommand {
public:
    PlayStateChangedCommand(AVControlObject& o, AnyAVControlObjectInstanceChecker& c, HBB_MediaPlayerStatus status)
        : AvEventCommand(o, c), m_status(status) {}
    void raise(AnyAVControlObjectEventGenerator& g) override { g.generatePlayStateChangedEvent(m_status); }
    bool isHighPriority() const override { return true; }

private:
    HBB_MediaPlayerStatus m_status;
};

class PlaySpeedChangedCommand : public AvEventCommand {
public:
    PlaySpeedChangedCommand(AVControlObject& o, AnyAVControlObjectInstanceChecker& c, int speed) : AvEventCommand(o, c), m_speed(speed) {}
    void raise(AnyAVControlObjectEventGenerator& g) override { g.generatePlaySpeedChangedEvent(m_speed); }

private:
    int m_speed;
};

class PlayPositionChangedCommand : public AvEventCommand {
public:
    PlayPositionChangedCommand(AVControlObject& o, AnyAVControlObjectInstanceChecker& c, int position)
        : AvEventCommand(o, c), m_position(position) {}
    void raise(AnyAVControlObjectEventGenerator& g) override { g.generatePlayPositionChangedEvent(m_position); }

private:
    int m_position;
};

class SendFileDetailsParsedCommand : public AvEventCommand {
public:
    SendFileDetailsParsedCommand(AVControlObject& o, AnyAVControlObjectInstanceChecker& c, const HBB_MediaFileDetails& details)
        : AvEventCommand(o, c), m_details(details) {}
    void raise(AnyAVControlObjectEventGenerator& g) override {
        // The generator takes a non-const pointer, so it gets a copy; the pointer is good only
        // during the call.
        HBB_MediaFileDetails copy = m_details;
        g.generateFileDetailsParsedEvent(&copy);
    }

private:
    HBB_MediaFileDetails m_details;
};

// Player thread work for an object that still exists.
class PlayerCommand : public AnyCommand {
public:
    typedef void (AVControlObject::*Work)(const std::string&);
    // The URL is copied when the command is queued, so a later setSource does not change what this
    // work is given.
    PlayerCommand(AVControlObject& object, AnyAVControlObjectInstanceChecker& checker, Work work, const std::string& url)
        : m_object(object), m_checker(checker), m_work(work), m_url(url) {}
    void execute() override {
        if (m_checker.isInstanceValid(&m_object)) (m_object.*m_work)(m_url);
    }

private:
    AVControlObject& m_object;
    AnyAVControlObjectInstanceChecker& m_checker;
    Work m_work;
    std::string m_url;
};

// Gives a media player resource back on the player thread; a command deleted unrun gives it back
// where it is deleted, so no resource (and no stopped broadcast) is left behind.
class ReleaseHandleCommand : public AnyCommand {
public:
    // Holds the handle and URL themselves and not the object, so the release still works after the
    // object is destroyed.
    ReleaseHandleCommand(HBB_DVB_MPHandle* handle, const std::string& url) : m_handle(handle), m_url(url) {}
    ~ReleaseHandleCommand() override { release(); }
    void execute() override { release(); }

private:
    void release() {
        if (m_handle) HBB_DVB_MPDeallocateResources(m_handle, m_url.c_str());
        // Clearing the handle makes the release happen once, although both execute and the
        // destructor ask for it.
        m_handle = nullptr;
    }
    HBB_DVB_MPHandle* m_handle;
    std::string m_url;
};

// A text shorter than the prefix simply compares unequal: "ht" does not start with "http".
bool startsWith(const std::string& text, const char* prefix) { return text.compare(0, std::strlen(prefix), prefix) == 0; }

}  // namespace

AVControlObject::AVControlObject(AnyCommandThread& eventThread, AnyCommandThread& playerThread, AnyAVControlObjectInstanceChecker& checker)
    : VideoControlObject(HBB_DVB_KIND_MEDIA_PLAYER), m_eventThread(eventThread), m_checker(checker), m_playerThread(playerThread) {}

AVControlObject::~AVControlObject() {
    HBB_DVB_MPHandle* held = nullptr;
    std::string url;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The handle is taken out under the lock but stopped and released outside it, because a
        // status call-back arriving meanwhile needs the same mutex in setPlaybackStatus. Stopping
        // and releasing must come before the object goes, as the player was given its address by
        // runPlay.
        held = m_handle;
        m_handle = nullptr;
        url = m_source;
    }
    if (held) {
        HBB_DVB_MPStop(held, url.c_str());
        HBB_DVB_MPDeallocateResources(held, url.c_str());
    }
    if (m_avResources) HBB_DVB_ReleaseAvResources();
}

int AVControlObject::initialise(AnyAVControlObjectEventGenerator* generator) {
    m_generator = generator;
    const int taken = HBB_DVB_AllocateAvResources();
    // Only the answer 1 counts as taken, and only then does the destructor give the resources
    // back. The caller gets the raw answer.
    m_avResources = taken == 1;
    return taken;
}

HBB_DVB_MPHandle* AVControlObject::handle() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_handle;
}

bool AVControlObject::hasMPHandle() { return handle() != nullptr; }

const std::string AVControlObject::source() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_source;
}

HBB_DVB_MPHandle* AVControlObject::takeHandle(const std::string& url) {
    // A handle already held is reused whatever the URL, so the one taken to read the file details
    // also serves the play that follows. The mutex is not held during the allocation, which can
    // wait for the broadcast to stop.
    if (HBB_DVB_MPHandle* h = handle()) return h;
    HBB_DVB_MPHandle* h = HBB_DVB_MPAllocateResources(s_nextHandleId.fetch_add(1), url.c_str(), nullptr);
    if (!h) return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handle = h;
    return h;
}

bool AVControlObject::queueEvent(AnyCommand* command) {
    // Must not lock m_mutex: setPlaybackStatus and others call this with it held, and a std::mutex
    // cannot be locked twice by one thread.
    if (m_eventThread.enqueueCommand(command)) return true;
    trace_output(&s_tracer, 2, 1, 0, trace_string("an event for the page was dropped: the event thread refused it\n"));
    return false;
}

// Components (through the media player, on the resource held).

int AVControlObject::getNumComponents(HBB_ComponentType type) {
    HBB_DVB_MPHandle* h = handle();
    // The type is checked before listOf picks a list by it. -1 means that the question could not
    // be answered, 0 that there are no such components.
    if (!h || type < HBB_COMPONENT_VIDEO || type > HBB_COMPONENT_SUBTITLE) return -1;
    HBB_AVComponentList& list = listOf(type);
    // Emptied first, so that a failed query does not leave the components of an earlier one
    // counted.
    list.count = 0;
    const std::string url = source();
    if (!HBB_DVB_GetComponents(m_deviceType, h, url.c_str(), type, &list)) return -1;
    // A count outside the array's range is treated as no components, which keeps later reads of
    // the list within its bounds.
    if (list.count < 0 || list.count > HBB_MAX_AV_COMPONENTS) list.count = 0;
    return list.count;
}

bool AVControlObject::selectComponentByData(const HBB_AVComponent* component) {
    HBB_DVB_MPHandle* h = handle();
    const std::string url = source();
    if (!h || !component || !HBB_DVB_SelectComponent(m_deviceType, h, url.c_str(), component)) return false;
    // The selection is recorded only after the player accepted it, and only for the three types
    // that have a list.
    if (component->type >= HBB_COMPONENT_VIDEO && component->type <= HBB_COMPONENT_SUBTITLE) setSelected(component->type, component->index);
    return true;
}

bool AVControlObject::unselectComponentByData(const HBB_AVComponent* component) {
    HBB_DVB_MPHandle* h = handle();
    const std::string url = source();
    if (!h || !component) return false;
    HBB_DVB_UnselectComponent(m_deviceType, h, url.c_str(), component);
    // -1 records that nothing of this type is selected. It is stored whatever the unselect call
    // answered.
    if (component->type >= HBB_COMPONENT_VIDEO && component->type <= HBB_COMPONENT_SUBTITLE) setSelected(component->type, -1);
    return true;
}

bool AVControlObject::setFullScreen(bool on) {
    // The event is raised only for a change: a window that setVideoOutputWindow does not take, or
    // leaving full screen when not in it, returns true without one. False means that the event
    // thread refused the event.
    if (on) {
        const HBB_DisplayWindow window = fullScreenWindow();
        if (!setVideoOutputWindow(&window)) return true;
    } else if (!isFullScreen()) {
        return true;
    }
    return queueEvent(new FullScreenChangedCommand(*this, m_checker));
}

// Source and playback.

bool AVControlObject::setSource(const std::string& url) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Setting the same URL again changes nothing: the status stays and the file details are
        // not read anew.
        if (url == m_source) return true;
        // Stored before the work is queued, because getFileDetails reads the source back from here
        // on the player thread.
        m_source = url;
    }
    // "undefined" is the text a script's undefined value turns into, so it is refused like a URL
    // the player rejects. The source is then cleared, and a later play reports an error.
    if (url != "undefined" && HBB_DVB_MPSetSource(url.c_str())) {
        // The flag must be cleared before the command is queued, since runParseFileDetails does
        // nothing while it is set.
        setFileDetailsParsed(false);
        setPlaybackStatus(HBB_MP_CONNECTING);
        if (!m_playerThread.enqueueCommand(new PlayerCommand(*this, m_checker, &AVControlObject::runParseFileDetails, url)))
            trace_output(&s_tracer, 2, 1, 0, trace_string("the file details of %s are not read: the player thread refused\n", url.c_str()));
        return true;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_source.clear();
    return false;
}

bool AVControlObject::play() {
    const std::string url = source();
    if (url.empty()) {
        setPlaybackStatus(HBB_MP_ERROR);
        return false;
    }
    const HBB_MediaPlayerStatus status = getPlaybackStatus();
    // A player standing at speed 0 is resumed by speed alone, without a new play request. From
    // paused, setSpeed(NORMAL_SPEED) raises the speed event and then moves the status to playing.
    if ((status == HBB_MP_PLAYING || status == HBB_MP_PAUSED) && getSpeed() == 0) {
        setSpeed(NORMAL_SPEED);
        return true;
    }
    // Taking the resource can wait for the broadcast, so it is done on the player thread. True
    // means only that the work was queued; a later failure shows as an error status.
    if (!m_playerThread.enqueueCommand(new PlayerCommand(*this, m_checker, &AVControlObject::runPlay, url))) {
        setPlaybackStatus(HBB_MP_ERROR);
        return false;
    }
    return true;
}

void AVControlObject::runPlay(const std::string& url) {
    HBB_DVB_MPHandle* h = url.empty() ? nullptr : takeHandle(url);
    if (!h) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("no media player resource for %s\n", url.c_str()));
        setPlaybackStatus(HBB_MP_ERROR);
        return;
    }
    // The first audio and the first video stream (read into lists of this thread's own: the
    // object's lists are the browser thread's).
    for (HBB_ComponentType type : {HBB_COMPONENT_AUDIO, HBB_COMPONENT_VIDEO}) {
        HBB_AVComponentList list;
        std::memset(&list, 0, sizeof list);
        // The count is checked before the first entry is used. A missing audio or video stream is
        // skipped and does not prevent playing.
        if (HBB_DVB_GetComponents(m_deviceType, h, url.c_str(), type, &list) && list.count > 0 && list.count <= HBB_MAX_AV_COMPONENTS)
            HBB_DVB_SelectComponent(m_deviceType, h, url.c_str(), &list.components[0]);
    }
    // The object's address travels as user data and comes back in onPlayStatusChanged. Success
    // sets no status here, as the playing status arrives through that call-back.
    if (HBB_DVB_MPPlay(h, url.c_str(), onPlayStatusChanged, this) != 1) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("the media player does not play %s\n", url.c_str()));
        setPlaybackStatus(HBB_MP_ERROR);
    }
}

void AVControlObject::runParseFileDetails(const std::string& url) {
    // Without a generator nobody could be told the result, so no resource is taken for it.
    if (!m_generator) return;
    HBB_DVB_MPHandle* h = takeHandle(url);
    if (!h || getFileDetailsParsed()) return;
    // The reused handle may still be playing the previous source, which setSource did not stop.
    HBB_DVB_MPStop(h, url.c_str());
    HBB_MediaFileDetails details{0, 0};
    // On failure the flag stays false and no event is sent, but the handle is kept for a later
    // play.
    if (getFileDetails(details)) {
        setFileDetailsParsed(true);
        sendFileDetailsParsedEvent(details);
    }
}

bool AVControlObject::getFileDetails(HBB_MediaFileDetails& details) {
    const std::string url = source();
    // Asking for details takes a resource when none is held, so this call can have the side
    // effects of an allocation.
    HBB_DVB_MPHandle* h = takeHandle(url);
    return h && HBB_DVB_MPGetFileDetails(h, url.c_str(), &details);
}

bool AVControlObject::stop(bool force) {
    HBB_DVB_MPHandle* h = nullptr;
    std::string url;
    bool wasStopped = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A forced stop only halts the player: the status, the details flag and the handle stay,
        // and no event is raised. It also works while connecting, where the ordinary stop returns
        // without doing anything.
        if (force) {
            h = m_handle;
            url = m_source;
        } else {
            if (m_status == HBB_MP_CONNECTING) return true;
            h = m_handle;
            url = m_source;
            // An object already stopped is not stopped or reported again, but its handle is still
            // given back below.
            wasStopped = m_status == HBB_MP_STOPPED;
        }
    }
    if (force) {
        if (h) HBB_DVB_MPStop(h, url.c_str());
        return true;
    }
    if (!h) return true;
    if (!wasStopped) {
        HBB_DVB_MPStop(h, url.c_str());
        // The lock of the block above has to be closed by now, as this call and the next take the
        // mutex themselves.
        setPlaybackStatus(HBB_MP_STOPPED);
        setFileDetailsParsed(false);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The flag set by queue serves one stop: the handle stays in m_handle for takeHandle to
        // reuse, and the stop after that releases it.
        if (m_keepResources) {
            m_keepResources = false;
            return true;
        }
        // Cleared before the release is queued, so later calls see no resource and the destructor
        // does not give it back a second time.
        m_handle = nullptr;
    }
    // Giving it back may wait for the broadcast to come back: not on the browser's thread.
    m_playerThread.enqueueCommand(new ReleaseHandleCommand(h, url));
    return true;
}

bool AVControlObject::setSpeed(int speed) {
    HBB_DVB_MPHandle* h = handle();
    const std::string url = source();
    // A refused speed leaves the status as it was and raises no event.
    if (!h || !HBB_DVB_MPSetPlaybackSpeed(h, url.c_str(), speed)) return false;
    queueEvent(new PlaySpeedChangedCommand(*this, m_checker, speed));
    // Speed 0 is a pause, and any other speed ends one. A change between two non-zero speeds
    // raises the speed event alone.
    if (speed == 0) {
        setPlaybackStatus(HBB_MP_PAUSED);
    } else if (getPlaybackStatus() == HBB_MP_PAUSED) {
        setPlaybackStatus(HBB_MP_PLAYING);
    }
    return true;
}

bool AVControlObject::seek(int positionMs) {
    HBB_DVB_MPHandle* h = handle();
    const std::string url = source();
    if (!h || !HBB_DVB_MPSetPosition(h, url.c_str(), positionMs)) return false;
    // The event carries the position asked for, not one read back from the player.
    queueEvent(new PlayPositionChangedCommand(*this, m_checker, positionMs));
    return true;
}

int AVControlObject::getCurrentPosition() {
    HBB_DVB_MPHandle* h = handle();
    return h ? HBB_DVB_MPGetPosition(h, source().c_str()) : 0;
}

int AVControlObject::getMediaDuration() {
    HBB_DVB_MPHandle* h = handle();
    return h ? HBB_DVB_MPGetDuration(h, source().c_str()) : 0;
}

int AVControlObject::getTotalPlaybackTime() {
    HBB_DVB_MPHandle* h = handle();
    return h ? HBB_DVB_MPGetTotalPlaybackTime(h, source().c_str()) : 0;
}

int AVControlObject::getSpeed() {
    HBB_DVB_MPHandle* h = handle();
    // Finished media report speed 0 whatever the player would answer.
    if (!h || getPlaybackStatus() == HBB_MP_FINISHED) return 0;
    return HBB_DVB_MPGetPlaybackSpeed(h, source().c_str());
}

int AVControlObject::getError() {
    HBB_DVB_MPHandle* h = handle();
    // The player is asked for its error only while the status is an error; otherwise the answer is
    // that there is no information.
    if (!h || getPlaybackStatus() != HBB_MP_ERROR) return HBB_MP_NO_ERROR_INFORMATION;
    return HBB_DVB_MPGetError(h);
}

// Statuses and events.

void AVControlObject::setPlaybackStatus(HBB_MediaPlayerStatus status, bool direct) {
    // The status is stored and its event queued under one lock, so status events are queued in the
    // order in which the statuses were set, even from different threads.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_status = status;
    trace_output(&s_tracer, 4, 1, 0, trace_string("status %s\n", hbb::statusString(status)));
    if (direct) {
        // Runs on the caller's thread with the mutex held, so the generator must not call back
        // into methods that lock it, such as getPlaybackStatus.
        if (m_generator) m_generator->generatePlayStateChangedEvent(status);
    } else {
        queueEvent(new PlayStateChangedCommand(*this, m_checker, status));
    }
}

HBB_MediaPlayerStatus AVControlObject::getPlaybackStatus() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_status;
}

void AVControlObject::sendFileDetailsParsedEvent(const HBB_MediaFileDetails& details) {
    std::lock_guard<std::mutex> lock(m_mutex);
    queueEvent(new SendFileDetailsParsedCommand(*this, m_checker, details));
}

void AVControlObject::setFileDetailsParsed(bool parsed) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fileDetailsParsed = parsed;
}

bool AVControlObject::getFileDetailsParsed() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fileDetailsParsed;
}

bool AVControlObject::queue(const std::string&, bool flag) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Takes effect at the next stop that is not forced; the URL is ignored.
    m_keepResources = flag;
    return true;
}

void AVControlObject::onPlayStatusChanged(HBB_MediaPlayerStatus status, void* userData) {
    if (userData) static_cast<AVControlObject*>(userData)->onPlayStatus(status);
}

void AVControlObject::onPlayStatus(HBB_MediaPlayerStatus status) {
    // This call releases the mutex before the block below locks it again.
    setPlaybackStatus(status);
    if (status == HBB_MP_PLAYING) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A playing status reported by the player also announces position 0. The one setSpeed sets
        // when resuming does not pass through here.
        queueEvent(new PlayPositionChangedCommand(*this, m_checker, 0));
    }
}

// URLs.

bool AVControlObject::validURL(const std::string& url) {
    // Only the leading lower-case letters are compared, so "https" passes through "http", while
    // "rtsp" needs its own test because it does not begin with "rtp".
    return !url.empty() && (startsWith(url, "http") || startsWith(url, "rtp") || startsWith(url, "rtsp") || startsWith(url, "udp"));
}

// An empty URL counts as relative too, and the conversion below turns it into an empty string.
bool AVControlObject::isRelativePath(const std::string& url) { return !validURL(url); }

std::string AVControlObject::convertRelativeUrlPathToAbsoluteUrlPath(const std::string& base, const std::string& relative) {
    if (base.empty() || relative.empty()) return std::string();
    const size_t slash = base.rfind('/');
    // The last segment of the base is replaced: "x/app/index.html" with "v/a.mp4" gives
    // "x/app/v/a.mp4". A base without a slash is kept whole, so "x" gives "x/v/a.mp4".
    const std::string folder = slash == std::string::npos ? base : base.substr(0, slash);
    return folder + "/" + relative;
}
