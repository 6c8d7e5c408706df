// HbbSolvaneMediaPlayer: plays an HbbTV application's broadband media on the receiver's media
// player interface, which it borrows from the control API only while it holds a resource: the
// first allocation stops the broadcast service (through the UI) and waits for it to stop, the
// release of the current handle gives the interface back and reselects the channel it stopped.
// A borrow that the control API refuses reselects that channel at once. Player statuses from the
// media player publisher reach the application's call-back on the player's command thread.
//
// PortalSolvaneMediaPlayer: its variant for the internet portal, which leaves the broadcast alone
// (and, selecting a component, sets the buffering the portal's media want).
//
// Threads: calls come on the browser engine's thread, statuses on the publisher's; the call-back
// runs on "HbbSolvaneMP" with the player mutex held and must not call the player. The mutex
// guards the interface, the call-back, the current handle and the file details; the waits of the
// resource operations sleep with it held.
#ifndef HBB_SOLVANE_SRC_HBBSOLVANEMEDIAPLAYER_H
#define HBB_SOLVANE_SRC_HBBSOLVANEMEDIAPLAYER_H

#include "hbb_solvane_src/AnyAvObjectMediaPlayer.h"
#include "ivra/publishers/AnyMediaPlayerListener.h"
#include "ivra/publishers/MediaFileDetails.h"
#include "utilities/CommandThread.h"
#include "utilities/UString.h"
#include "utilities/ZidadMutex.h"

class AnyHbbBroadcastClient;
class AnyHbbPlayerHost;
class AnyMediaPlayerInterface;
class AnyMediaPlayerPublisher;

class HbbSolvaneMediaPlayer : public AnyAvObjectMediaPlayer, public AnyMediaPlayerListener {
public:
    // The user agent the player gives the media servers.
    static const char* const kUserAgent;
    // Asks for a service status at most this often, kWaitStepMs apart, when waiting for one.
    enum { kWaitAsks = 80, kWaitStepMs = 50 };

    HbbSolvaneMediaPlayer(AnyHbbPlayerHost& host, AnyMediaPlayerPublisher* publisher, AnyHbbBroadcastClient* client);
    // Withdraws from the publisher, ends the command thread (queued statuses are dropped) and
    // gives back an interface still held.
    ~HbbSolvaneMediaPlayer() override;
    // The mutex, the command thread and the publisher's registration.
    virtual bool initialise();

    // The tables of the status relay and the queries.
    static HBB_MediaPlayerStatus statusOf(int mediaPlayerStatus);
    static int errorOf(int mediaPlayerError);
    static ZAZ_MediaPlayerStreamType streamTypeOf(HBB_ComponentType type);

    HBB_DVB_MPHandle* requestMediaPlayerResource(unsigned id) override;
    void releaseMediaPlayerResource(HBB_DVB_MPHandle* handle) override;
    bool setSource(const char*) override { return true; }
    int play(HBB_DVB_MPHandle* handle, HBB_MediaPlayerStatusCallback callback, void* userData) override;
    int stop(HBB_DVB_MPHandle* handle) override;
    int getError(HBB_DVB_MPHandle* handle) override;
    bool setPosition(HBB_DVB_MPHandle* handle, int positionMs) override;
    int getPosition(HBB_DVB_MPHandle* handle) override;
    int getDuration(HBB_DVB_MPHandle* handle) override;
    bool setPlaybackSpeed(HBB_DVB_MPHandle* handle, int speed) override;
    int getPlaybackSpeed(HBB_DVB_MPHandle* handle) override;
    int getTotalPlaybackTime(HBB_DVB_MPHandle* handle) override;
    bool getFileDetails(HBB_DVB_MPHandle* handle, const char* url, HBB_MediaFileDetails* details) override;
    bool selectComponent(HBB_DVB_MPHandle* handle, const char* url, const HBB_AVComponent& component) override;
    bool deselectComponent(HBB_DVB_MPHandle* handle, const char* url, const HBB_AVComponent& component) override;
    bool getComponents(HBB_DVB_MPHandle* handle, const char* url, HBB_ComponentType type,
                       HBB_AVComponentList* list) override;

    // Store or clear the status call-back for the current handle.
    void registerMediaPlayerStatusCallback(HBB_DVB_MPHandle* handle, HBB_MediaPlayerStatusCallback callback,
                                           void* userData);
    void deregisterMediaPlayerStatusCallback(HBB_DVB_MPHandle* handle);
    static bool canPlayType(const char* type, int count, const char** codecs);

    // AnyMediaPlayerListener (the publisher's thread).
    void mediaPlayerStatusEvent(MediaPlayerStatus status, ZAZ_MediaPlayerStreamType streamType) override;
    void mediaFileDetails(MediaFileDetails&) override {}
    void mediaPlayerSubtitleEvent(const UString&, unsigned int) override {}

    // The command thread: the mapped status to the call-back.
    void deliverStatus(HBB_MediaPlayerStatus status);
    // Whether the player stopped the broadcast and has not reselected it (tests).
    bool broadcastStopped();

protected:
    bool isCurrent(const HBB_DVB_MPHandle* handle) const { return handle != nullptr && handle == m_current; }
    // Each with the mutex held.
    HBB_DVB_MPHandle* newCurrentHandle(unsigned id);
    void freeHandle(HBB_DVB_MPHandle* handle);
    void setCallback(HBB_MediaPlayerStatusCallback callback, void* userData);
    void giveBackInterface();
    bool selectStream(const char* url, const HBB_AVComponent& component, int index);
    // The details of url read anew when url is not the one read last; true when they were.
    bool readDetails(const char* url);

    AnyMediaPlayerInterface* m_player = nullptr;
    AnyHbbPlayerHost& m_host;
    ZidadMutex m_mutex;
    HBB_MediaPlayerStatusCallback m_callback = nullptr;
    void* m_userData = nullptr;
    AnyMediaPlayerPublisher* m_publisher;
    HBB_DVB_MPHandle* m_current = nullptr;
    CommandThread m_thread;
    MediaFileDetails m_details;
    UString m_detailsUrl;
    AnyHbbBroadcastClient* m_client;
    bool m_broadcastStopped = false;

private:
    // Asks for the service status until it is wanted or the asks run out.
    void waitForServiceStatus(int wanted);

    bool m_registered = false;
};

class PortalSolvaneMediaPlayer : public HbbSolvaneMediaPlayer {
public:
    PortalSolvaneMediaPlayer(AnyHbbPlayerHost& host, AnyMediaPlayerPublisher* publisher, AnyHbbBroadcastClient* client)
        : HbbSolvaneMediaPlayer(host, publisher, client) {}

    HBB_DVB_MPHandle* requestMediaPlayerResource(unsigned id) override;
    void releaseMediaPlayerResource(HBB_DVB_MPHandle* handle) override;
    bool selectComponent(HBB_DVB_MPHandle* handle, const char* url, const HBB_AVComponent& component) override;
};

#endif
