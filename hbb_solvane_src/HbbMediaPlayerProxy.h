// HbbMediaPlayerProxy: the media player behind the HBB_DVB media player functions. It forwards
// every call to its current player, which its selector (the service provider) chooses each time a
// source is set. Without a current player: error 1000, position and duration -1, 0 or null for
// the rest. A handle belongs to the player that made it: a source that switches players while a
// handle is out leaves that handle with its own player (its calls and its release go there, so the
// player that borrowed the media player gives it back), and the next allocation comes from the
// new one.
#ifndef HBB_SOLVANE_SRC_HBBMEDIAPLAYERPROXY_H
#define HBB_SOLVANE_SRC_HBBMEDIAPLAYERPROXY_H

#include "hbb_solvane_src/AnyAvObjectMediaPlayer.h"
#include "hbb_src/HbbDvbInterfaces.h"

#include <atomic>
#include <map>
#include <mutex>

class HbbMediaPlayerProxy : public AnyHbbMediaPlayerProxy {
public:
    explicit HbbMediaPlayerProxy(AnyAvObjectMediaPlayerSelector& selector) : m_selector(selector) {}
    bool initialise() { return true; }
    // False for null; otherwise the player becomes current.
    bool switchMediaPlayer(AnyAvObjectMediaPlayer* player);
    AnyAvObjectMediaPlayer* currentPlayer() const { return m_current.load(); }

    HBB_DVB_MPHandle* allocateResources(unsigned id) override;
    void deallocateResources(HBB_DVB_MPHandle* handle) override;
    // The selector chooses the player first; false when it chooses none.
    bool setSource(const char* url) override;
    int play(HBB_DVB_MPHandle* handle, HBB_MediaPlayerStatusCallback callback, void* userData) override;
    int stop(HBB_DVB_MPHandle* handle) override;
    bool setPosition(HBB_DVB_MPHandle* handle, int positionMs) override;
    int getPosition(HBB_DVB_MPHandle* handle) override;
    int getDuration(HBB_DVB_MPHandle* handle) override;
    bool setPlaybackSpeed(HBB_DVB_MPHandle* handle, int speed) override;
    int getPlaybackSpeed(HBB_DVB_MPHandle* handle) override;
    int getTotalPlaybackTime(HBB_DVB_MPHandle* handle) override;
    bool getFileDetails(HBB_DVB_MPHandle* handle, const char* url, HBB_MediaFileDetails* details) override;
    int getError(HBB_DVB_MPHandle* handle) override;
    bool getComponents(HBB_DVB_MPHandle* handle, const char* url, HBB_ComponentType type,
                       HBB_AVComponentList* list) override;
    bool selectComponent(HBB_DVB_MPHandle* handle, const char* url, const HBB_AVComponent& component) override;
    bool unselectComponent(HBB_DVB_MPHandle* handle, const char* url, const HBB_AVComponent& component) override;

private:
    // The player that made the handle; the current one for a handle it does not know.
    AnyAvObjectMediaPlayer* playerOf(HBB_DVB_MPHandle* handle);

    AnyAvObjectMediaPlayerSelector& m_selector;
    std::atomic<AnyAvObjectMediaPlayer*> m_current{nullptr};
    std::mutex m_ownersMutex;
    std::map<HBB_DVB_MPHandle*, AnyAvObjectMediaPlayer*> m_owners;
};

#endif
