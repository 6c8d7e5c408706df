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

AnyAvObjectMediaPlayer* HbbMediaPlayerProxy::playerOf(HBB_DVB_MPHandle* handle) {
    {
        std::lock_guard<std::mutex> lock(m_ownersMutex);
        auto owner = m_owners.find(handle);
        if (owner != m_owners.end()) return owner->second;
    }
    return m_current.load();
}

HBB_DVB_MPHandle* HbbMediaPlayerProxy::allocateResources(unsigned id) {
    AnyAvObjectMediaPlayer* player = m_current.load();
    HBB_DVB_MPHandle* handle = player ? player->requestMediaPlayerResource(id) : nullptr;
    if (handle != nullptr) {
        std::lock_guard<std::mutex> lock(m_ownersMutex);
        m_owners[handle] = player;
    }
    return handle;
}

void HbbMediaPlayerProxy::deallocateResources(HBB_DVB_MPHandle* handle) {
    AnyAvObjectMediaPlayer* player = playerOf(handle);
    {
        std::lock_guard<std::mutex> lock(m_ownersMutex);
        m_owners.erase(handle);
    }
    if (player) player->releaseMediaPlayerResource(handle);
}

int HbbMediaPlayerProxy::play(HBB_DVB_MPHandle* handle, HBB_MediaPlayerStatusCallback callback, void* userData) {
    AnyAvObjectMediaPlayer* player = playerOf(handle);
    return player ? player->play(handle, callback, userData) : 0;
}

int HbbMediaPlayerProxy::stop(HBB_DVB_MPHandle* handle) {
    AnyAvObjectMediaPlayer* player = playerOf(handle);
    return player ? player->stop(handle) : 0;
}

bool HbbMediaPlayerProxy::setPosition(HBB_DVB_MPHandle* handle, int positionMs) {
    AnyAvObjectMediaPlayer* player = playerOf(handle);
    return player && player->setPosition(handle, positionMs);
}

int HbbMediaPlayerProxy::getPosition(HBB_DVB_MPHandle* handle) {
    AnyAvObjectMediaPlayer* player = playerOf(handle);
    return player ? player->getPosition(handle) : -1;
}

int HbbMediaPlayerProxy::getDuration(HBB_DVB_MPHandle* handle) {
    AnyAvObjectMediaPlayer* player = playerOf(handle);
    return player ? player->getDuration(handle) : -1;
}

bool HbbMediaPlayerProxy::setPlaybackSpeed(HBB_DVB_MPHandle* handle, int speed) {
    AnyAvObjectMediaPlayer* player = playerOf(handle);
    return player && player->setPlaybackSpeed(handle, speed);
}

int HbbMediaPlayerProxy::getPlaybackSpeed(HBB_DVB_MPHandle* handle) {
    AnyAvObjectMediaPlayer* player = playerOf(handle);
    return player ? player->getPlaybackSpeed(handle) : 0;
}

int HbbMediaPlayerProxy::getTotalPlaybackTime(HBB_DVB_MPHandle* handle) {
    AnyAvObjectMediaPlayer* player = playerOf(handle);
    return player ? player->getTotalPlaybackTime(handle) : 0;
}

bool HbbMediaPlayerProxy::getFileDetails(HBB_DVB_MPHandle* handle, const char* url, HBB_MediaFileDetails* details) {
    AnyAvObjectMediaPlayer* player = playerOf(handle);
    return player && player->getFileDetails(handle, url, details);
}

int HbbMediaPlayerProxy::getError(HBB_DVB_MPHandle* handle) {
    AnyAvObjectMediaPlayer* player = playerOf(handle);
    return player ? player->getError(handle) : HBB_MP_NO_ERROR_INFORMATION;
}

bool HbbMediaPlayerProxy::getComponents(HBB_DVB_MPHandle* handle, const char* url, HBB_ComponentType type,
                                        HBB_AVComponentList* list) {
    AnyAvObjectMediaPlayer* player = playerOf(handle);
    return player && player->getComponents(handle, url, type, list);
}

bool HbbMediaPlayerProxy::selectComponent(HBB_DVB_MPHandle* handle, const char* url, const HBB_AVComponent& component) {
    AnyAvObjectMediaPlayer* player = playerOf(handle);
    return player && player->selectComponent(handle, url, component);
}

bool HbbMediaPlayerProxy::unselectComponent(HBB_DVB_MPHandle* handle, const char* url, const HBB_AVComponent& component) {
    AnyAvObjectMediaPlayer* player = playerOf(handle);
    return player && player->deselectComponent(handle, url, component);
}
