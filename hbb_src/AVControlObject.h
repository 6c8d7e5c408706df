// The receiver's side of a page's broadband A/V control object: sets a source, plays, pauses,
// changes speed, seeks, stops and selects components through the HBB_DVB media player functions,
// and reports its play state, speed, position and the file details as events raised through an
// AnyAVControlObjectEventGenerator from commands on the event command thread (each command first
// asks the instance checker whether the object still exists, so a deleted object hears nothing).
//
// Threads: the browser's thread calls the object; the player command thread plays, reads the
// file details and gives media player resources back (taking one may wait for the broadcast to
// stop, giving one back for it to return, so the browser's thread never does either); the media
// player reports its statuses on its own thread. The object mutex guards the status, the source,
// the handle and the flags; no media player call is made with it held.
//
// Statuses: 0 stopped, 1 playing, 2 paused, 3 connecting, 4 buffering, 5 finished, 6 error.
#ifndef HBB_SRC_AVCONTROLOBJECT_H
#define HBB_SRC_AVCONTROLOBJECT_H

#include "hbb_src/VideoControlObject.h"

#include <mutex>
#include <string>

class AnyCommand;
class AnyCommandThread;
class AVControlObject;

class AnyAVControlObjectEventGenerator {
public:
    virtual ~AnyAVControlObjectEventGenerator() {}
    virtual void generateFullScreenChangedEvent() = 0;
    virtual void generatePlayStateChangedEvent(HBB_MediaPlayerStatus status) = 0;
    virtual void generatePlaySpeedChangedEvent(int speed) = 0;
    virtual void generatePlayPositionChangedEvent(int position) = 0;
    // The details are the generator's to read during the call only.
    virtual void generateFileDetailsParsedEvent(HBB_MediaFileDetails* details) = 0;
};

class AnyAVControlObjectInstanceChecker {
public:
    virtual ~AnyAVControlObjectInstanceChecker() {}
    virtual bool isInstanceValid(const AVControlObject* object) = 0;
};

class AVControlObject : public VideoControlObject {
public:
    enum { NORMAL_SPEED = 1000 };

    AVControlObject(AnyCommandThread& eventThread, AnyCommandThread& playerThread, AnyAVControlObjectInstanceChecker& checker);
    // Stops and gives back a resource still held, and the A/V resources.
    ~AVControlObject() override;

    // Keeps the generator; the A/V resources' answer (1 taken).
    int initialise(AnyAVControlObjectEventGenerator* generator);

    int getNumComponents(HBB_ComponentType type) override;
    bool selectComponentByData(const HBB_AVComponent* component) override;
    bool unselectComponentByData(const HBB_AVComponent* component) override;
    bool setFullScreen(bool on) override;

    // The same source again: true, nothing else. "undefined" or a source the media player refuses
    // empties the source: false. Otherwise connecting (3) and the file details read on the player
    // thread.
    bool setSource(const std::string& url);
    const std::string source();
    // Without a source: error (6), false. Paused at speed 0: resumes at normal speed. Otherwise
    // the play goes to the player thread.
    bool play();
    // force: the media player stopped, nothing else. Otherwise nothing while connecting; a status
    // not stopped becomes stopped, and the resource is given back (unless kept by queue()).
    bool stop(bool force);
    bool setSpeed(int speed);
    bool seek(int positionMs);
    int getCurrentPosition();
    int getMediaDuration();
    int getTotalPlaybackTime();
    int getSpeed();
    // 1000 (no error information) unless in error with a resource.
    int getError();
    // Takes a resource when there is none (player thread only); true when the details were read.
    bool getFileDetails(HBB_MediaFileDetails& details);

    void setPlaybackStatus(HBB_MediaPlayerStatus status, bool direct = false);
    HBB_MediaPlayerStatus getPlaybackStatus();
    void sendFileDetailsParsedEvent(const HBB_MediaFileDetails& details);
    AnyAVControlObjectEventGenerator* getEventGenerator() const { return m_generator; }
    bool hasMPHandle();
    void setFileDetailsParsed(bool parsed);
    bool getFileDetailsParsed();

    // No play list: queue keeps the resource over the next stop, the others answer false.
    bool queue(const std::string& url, bool flag);
    bool addItem(const std::string&) { return false; }
    bool nextItem() { return false; }
    bool previousItem() { return false; }
    bool setItem(int) { return false; }

    // The media player's status call-back (its thread); userData is the object.
    static void onPlayStatusChanged(HBB_MediaPlayerStatus status, void* userData);
    void onPlayStatus(HBB_MediaPlayerStatus status);
    bool instanceValid() { return m_checker.isInstanceValid(this); }

    // The player thread's work.
    void runPlay(const std::string& url);
    void runParseFileDetails(const std::string& url);

    // URLs the media back end gives the object.
    static bool validURL(const std::string& url);
    static bool isRelativePath(const std::string& url);
    static std::string convertRelativeUrlPathToAbsoluteUrlPath(const std::string& base, const std::string& relative);

private:
    // The handle, taking one when there is none (player thread only); null when none is given.
    HBB_DVB_MPHandle* takeHandle(const std::string& url);
    HBB_DVB_MPHandle* handle();
    bool queueEvent(AnyCommand* command);

    HBB_MediaPlayerStatus m_status = HBB_MP_STOPPED;
    std::string m_source;
    AnyAVControlObjectEventGenerator* m_generator = nullptr;
    std::mutex m_mutex;
    AnyCommandThread& m_eventThread;
    HBB_DVB_MPHandle* m_handle = nullptr;
    AnyAVControlObjectInstanceChecker& m_checker;
    bool m_keepResources = false;
    AnyCommandThread& m_playerThread;
    bool m_fileDetailsParsed = false;
    bool m_avResources = false;
};

#endif
