// HbbSolvaneVODServicePlayer: the player of sources played as a tuner service (an IP tuner
// service; none in this receiver). The selection's service statuses become player statuses on
// its command thread "HbbSolvaneVSM"; the components are the broadcast client's.
#ifndef HBB_SOLVANE_SRC_HBBSOLVANEVODSERVICEPLAYER_H
#define HBB_SOLVANE_SRC_HBBSOLVANEVODSERVICEPLAYER_H

#include "hbb_solvane_src/AnyAvObjectMediaPlayer.h"
#include "ivra/publishers/AnyServiceStatusListener.h"
#include "utilities/CommandThread.h"
#include "utilities/UString.h"
#include "utilities/ZidadMutex.h"

class AnyHbbBroadcastClient;
class AnyServiceStatusPublisher;

class HbbSolvaneVODServicePlayer : public AnyAvObjectMediaPlayer, public AnyServiceStatusListener {
public:
    HbbSolvaneVODServicePlayer(AnyServiceStatusPublisher* publisher, AnyHbbBroadcastClient* client)
        : m_publisher(publisher), m_client(client) {}
    ~HbbSolvaneVODServicePlayer() override;
    bool initialise();

    // The player status of a service status; -1 when none is relayed.
    static int statusOf(int serviceStatus);

    HBB_DVB_MPHandle* requestMediaPlayerResource(unsigned id) override;
    void releaseMediaPlayerResource(HBB_DVB_MPHandle* handle) override;
    bool setSource(const char* url) override;
    // False in every case: the playing state arrives as a status.
    int play(HBB_DVB_MPHandle* handle, HBB_MediaPlayerStatusCallback callback, void* userData) override;
    int stop(HBB_DVB_MPHandle* handle) override;
    int getError(HBB_DVB_MPHandle*) override { return HBB_MP_NO_ERROR_INFORMATION; }
    bool setPosition(HBB_DVB_MPHandle*, int) override { return false; }
    int getPosition(HBB_DVB_MPHandle*) override { return 0; }
    int getDuration(HBB_DVB_MPHandle*) override { return 0; }
    bool setPlaybackSpeed(HBB_DVB_MPHandle*, int) override { return false; }
    int getPlaybackSpeed(HBB_DVB_MPHandle*) override { return 1000; }
    int getTotalPlaybackTime(HBB_DVB_MPHandle*) override { return 0; }
    bool getFileDetails(HBB_DVB_MPHandle*, const char*, HBB_MediaFileDetails*) override { return false; }
    bool selectComponent(HBB_DVB_MPHandle* handle, const char* url, const HBB_AVComponent& component) override;
    bool deselectComponent(HBB_DVB_MPHandle* handle, const char* url, const HBB_AVComponent& component) override;
    bool getComponents(HBB_DVB_MPHandle* handle, const char* url, HBB_ComponentType type,
                       HBB_AVComponentList* list) override;

    // AnyServiceStatusListener (the control task's thread).
    void serviceStatus(int serviceHandle, int actualServiceHandle, int tuner, DecoderSet decoderSet,
                       IVRAServiceStatus status) override;
    // The command thread.
    void deliverStatus(HBB_MediaPlayerStatus status);

private:
    bool isCurrent(const HBB_DVB_MPHandle* handle) const { return handle != nullptr && handle == m_current; }
    void withdraw();  // with the mutex held

    ZidadMutex m_mutex;
    HBB_MediaPlayerStatusCallback m_callback = nullptr;
    void* m_userData = nullptr;
    AnyServiceStatusPublisher* m_publisher;
    HBB_DVB_MPHandle* m_current = nullptr;
    UString m_url;
    AnyHbbBroadcastClient* m_client;
    CommandThread m_thread;
    bool m_listening = false;
};

#endif
