// AnyAvObjectMediaPlayer: a player of the broadband media that HbbTV applications play (the A/V
// control object through the media player and component functions), and the chooser of the
// player that serves a source. A player acts on a handle only while it is its current handle (the
// one its last allocation gave); every other handle gets the failure value.
#ifndef HBB_SOLVANE_SRC_ANYAVOBJECTMEDIAPLAYER_H
#define HBB_SOLVANE_SRC_ANYAVOBJECTMEDIAPLAYER_H

#include "hbb_src/HbbDvbTypes.h"

class AnyAvObjectMediaPlayer {
public:
    virtual ~AnyAvObjectMediaPlayer() {}
    virtual HBB_DVB_MPHandle* requestMediaPlayerResource(unsigned id) = 0;
    // Frees the handle in every case (a null one needs nothing).
    virtual void releaseMediaPlayerResource(HBB_DVB_MPHandle* handle) = 0;
    virtual bool setSource(const char* url) = 0;
    virtual int play(HBB_DVB_MPHandle* handle, HBB_MediaPlayerStatusCallback callback, void* userData) = 0;
    virtual int stop(HBB_DVB_MPHandle* handle) = 0;
    virtual int getError(HBB_DVB_MPHandle* handle) = 0;
    virtual bool setPosition(HBB_DVB_MPHandle* handle, int positionMs) = 0;
    virtual int getPosition(HBB_DVB_MPHandle* handle) = 0;
    virtual int getDuration(HBB_DVB_MPHandle* handle) = 0;
    virtual bool setPlaybackSpeed(HBB_DVB_MPHandle* handle, int speed) = 0;
    virtual int getPlaybackSpeed(HBB_DVB_MPHandle* handle) = 0;
    virtual int getTotalPlaybackTime(HBB_DVB_MPHandle* handle) = 0;
    virtual bool getFileDetails(HBB_DVB_MPHandle* handle, const char* url, HBB_MediaFileDetails* details) = 0;
    virtual bool selectComponent(HBB_DVB_MPHandle* handle, const char* url, const HBB_AVComponent& component) = 0;
    virtual bool deselectComponent(HBB_DVB_MPHandle* handle, const char* url, const HBB_AVComponent& component) = 0;
    virtual bool getComponents(HBB_DVB_MPHandle* handle, const char* url, HBB_ComponentType type,
                               HBB_AVComponentList* list) = 0;
};

// Chooses the player for a source and makes it the proxy's current one (the service provider).
class AnyAvObjectMediaPlayerSelector {
public:
    virtual bool selectMediaPlayer(const char* url) = 0;
    virtual ~AnyAvObjectMediaPlayerSelector() {}
};

#endif
