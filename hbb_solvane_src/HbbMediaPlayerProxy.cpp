#include "hbb_solvane_src/HbbMediaPlayerProxy.h"

bool HbbMediaPlayerProxy::switchMediaPlayer(AnyAvObjectMediaPlayer* player) {
    if (player == nullptr) return false;
    m_current = player;
    return true;
}

bool HbbMediaPlayerProxy::setSource(const char* url) {
    if (!m_selector.selectMediaPlayer(url)) return false;
    AnyAvObjectMediaPlayer* player = m_current.load();
    return player != nullptr && player->setSource(url);
}

HBB_DVB_MPHandle* HbbMediaPlayerProxy::allocateResources(unsigned id) {
    AnyAvObjectMediaPlayer* player = m_current.load();
    return player ? player->requestMediaPlayerResource(id) : nullptr;
}

void HbbMediaPlayerProxy::deallocateResources(HBB_DVB_MPHandle* handle) {
    if (AnyAvObjectMediaPlayer* player = m_current.load()) player->releaseMediaPlayerResource(handle);
}

int HbbMediaPlayerProxy::play(HBB_DVB_MPHandle* handle, HBB_MediaPlayerStatusCallback callback, void* userData) {
    AnyAvObjectMediaPlayer* player = m_current.load();
    return player ? player->play(handle, callback, userData) : 0;
}

int HbbMediaPlayerProxy::stop(HBB_DVB_MPHandle* handle) {
    AnyAvObjectMediaPlayer* player = m_current.load();
    return player ? player->stop(handle) : 0;
}

bool HbbMediaPlayerProxy::setPosition(HBB_DVB_MPHandle* handle, int positionMs) {
    AnyAvObjectMediaPlayer* player = m_current.load();
    return player && player->setPosition(handle, positionMs);
}

int HbbMediaPlayerProxy::getPosition(HBB_DVB_MPHandle* handle) {
    AnyAvObjectMediaPlayer* player = m_current.load();
    return player ? player->getPosition(handle) : -1;
}

int HbbMediaPlayerProxy::getDuration(HBB_DVB_MPHandle* handle) {
    AnyAvObjectMediaPlayer* player = m_current.load();
    return player ? player->getDuration(handle) : -1;
}

bool HbbMediaPlayerProxy::setPlaybackSpeed(HBB_DVB_MPHandle* handle, int speed) {
    AnyAvObjectMediaPlayer* player = m_current.load();
    return player && player->setPlaybackSpeed(handle, speed);
}

int HbbMediaPlayerProxy::getPlaybackSpeed(HBB_DVB_MPHandle* handle) {
    AnyAvObjectMediaPlayer* player = m_current.load();
    return player ? player->getPlaybackSpeed(handle) : 0;
}

int HbbMediaPlayerProxy::getTotalPlaybackTime(HBB_DVB_MPHandle* handle) {
    AnyAvObjectMediaPlayer* player = m_current.load();
    return player ? player->getTotalPlaybackTime(handle) : 0;
}

bool HbbMediaPlayerProxy::getFileDetails(HBB_DVB_MPHandle* handle, const char* url, HBB_MediaFileDetails* details) {
    AnyAvObjectMediaPlayer* player = m_current.load();
    return player && player->getFileDetails(handle, url, details);
}

int HbbMediaPlayerProxy::getError(HBB_DVB_MPHandle* handle) {
    AnyAvObjectMediaPlayer* player = m_current.load();
    return player ? player->getError(handle) : HBB_MP_NO_ERROR_INFORMATION;
}

bool HbbMediaPlayerProxy::getComponents(HBB_DVB_MPHandle* handle, const char* url, HBB_ComponentType type,
                                        HBB_AVComponentList* list) {
    AnyAvObjectMediaPlayer* player = m_current.load();
    return player && player->getComponents(handle, url, type, list);
}

bool HbbMediaPlayerProxy::selectComponent(HBB_DVB_MPHandle* handle, const char* url, const HBB_AVComponent& component) {
    AnyAvObjectMediaPlayer* player = m_current.load();
    return player && player->selectComponent(handle, url, component);
}

bool HbbMediaPlayerProxy::unselectComponent(HBB_DVB_MPHandle* handle, const char* url, const HBB_AVComponent& component) {
    AnyAvObjectMediaPlayer* player = m_current.load();
    return player && player->deselectComponent(handle, url, component);
}
