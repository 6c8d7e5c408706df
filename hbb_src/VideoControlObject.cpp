// See VideoControlObject.h.
#include "hbb_src/VideoControlObject.h"

#include "hbb_src/HbbDvb.h"

#include <cstdio>
#include <cstring>

VideoControlObject::VideoControlObject(int deviceType) : m_deviceType(deviceType) {
    for (HBB_AVComponentList& list : m_lists) {
        std::memset(&list, 0, sizeof list);
        for (HBB_AVComponent& c : list.components) hbb::clearComponentInfo(c);
    }
}

int VideoControlObject::getNumComponents(HBB_ComponentType type) {
    if (type < HBB_COMPONENT_VIDEO || type > HBB_COMPONENT_SUBTITLE) return -1;
    HBB_AVComponentList& list = m_lists[type];
    list.count = 0;
    if (!HBB_DVB_GetComponents(m_deviceType, nullptr, nullptr, type, &list)) return -1;
    if (list.count < 0 || list.count > HBB_MAX_AV_COMPONENTS) list.count = 0;
    return list.count;
}

bool VideoControlObject::getComponentIDByIndex(HBB_ComponentType type, int index, std::string& id) {
    if (type < HBB_COMPONENT_VIDEO || type > HBB_COMPONENT_SUBTITLE) return false;
    if (index < 0 || index >= m_lists[type].count) return false;
    id = "component:" + std::to_string(type) + ":" + std::to_string(m_lists[type].components[index].index);
    return true;
}

int VideoControlObject::getNumActiveComponents(HBB_ComponentType type) {
    if (type < HBB_COMPONENT_VIDEO || type > HBB_COMPONENT_SUBTITLE) return 0;
    return m_selected[type] >= 0 ? 1 : 0;
}

bool VideoControlObject::getActiveComponentIDByIndex(HBB_ComponentType type, int, std::string& id) {
    if (type < HBB_COMPONENT_VIDEO || type > HBB_COMPONENT_SUBTITLE || m_selected[type] < 0) return false;
    id = "component:" + std::to_string(type) + ":" + std::to_string(m_selected[type]);
    return true;
}

const HBB_AVComponent* VideoControlObject::componentOf(const std::string& id) const {
    int type = -1, position = -1;
    char tail = 0;
    if (std::sscanf(id.c_str(), "component:%d:%d%c", &type, &position, &tail) != 2) return nullptr;
    if (type < HBB_COMPONENT_VIDEO || type > HBB_COMPONENT_SUBTITLE) return nullptr;
    if (position < 0 || position >= m_lists[type].count) return nullptr;
    return &m_lists[type].components[position];
}

bool VideoControlObject::getComponentInfoByID(const std::string& id, HBB_AVComponent& info) {
    const HBB_AVComponent* c = componentOf(id);
    if (!c) return false;
    info = *c;
    return true;
}

bool VideoControlObject::selectComponent(const std::string& id) { return selectComponentByData(componentOf(id)); }

bool VideoControlObject::unselectComponent(const std::string& id) { return unselectComponentByData(componentOf(id)); }

bool VideoControlObject::selectComponentByData(const HBB_AVComponent* component) {
    if (!component || !HBB_DVB_SelectComponent(m_deviceType, nullptr, nullptr, component)) return false;
    if (component->type >= HBB_COMPONENT_VIDEO && component->type <= HBB_COMPONENT_SUBTITLE)
        m_selected[component->type] = component->index;
    return true;
}

bool VideoControlObject::unselectComponentByData(const HBB_AVComponent* component) {
    if (!component) return false;
    HBB_DVB_UnselectComponent(m_deviceType, nullptr, nullptr, component);
    if (component->type >= HBB_COMPONENT_VIDEO && component->type <= HBB_COMPONENT_SUBTITLE)
        m_selected[component->type] = -1;
    return true;
}

bool VideoControlObject::setVolume(int volume) { return HBB_DVB_SetVolumeLevel(volume) == 1; }

int VideoControlObject::getVolume() { return HBB_DVB_GetVolumeLevel(); }

HBB_DisplayWindow VideoControlObject::fullScreenWindow() {
    return HBB_DisplayWindow{FULL_SCREEN_X, FULL_SCREEN_Y, FULL_SCREEN_WIDTH, FULL_SCREEN_HEIGHT};
}

bool VideoControlObject::isFullScreenWindow(const HBB_DisplayWindow& w) {
    return w.x == FULL_SCREEN_X && w.y == FULL_SCREEN_Y && w.width == FULL_SCREEN_WIDTH && w.height == FULL_SCREEN_HEIGHT;
}

bool VideoControlObject::isFullScreen() { return isFullScreenWindow(HBB_DVB_GetVideoPosition()); }

bool VideoControlObject::setVideoOutputWindow(const HBB_DisplayWindow* window) {
    return window && HBB_DVB_SetVideoPosition(window);
}

HBB_DisplayWindow VideoControlObject::getVideoOutputWindow() { return HBB_DVB_GetVideoPosition(); }

int VideoControlObject::getVideoAspectRatio() { return HBB_DVB_GetVideoAspectRatio(); }

namespace hbb {

const char* componentType(HBB_ComponentType type) {
    switch (type) {
        case HBB_COMPONENT_VIDEO: return "Video";
        case HBB_COMPONENT_AUDIO: return "Audio";
        case HBB_COMPONENT_SUBTITLE: return "Subtitle";
        default: return "Unknown";
    }
}

std::string componentInfo(const HBB_AVComponent& component) {
    return std::string("Type: ") + componentType(component.type) + ", Index: " + std::to_string(component.index);
}

const char* statusString(HBB_MediaPlayerStatus status) {
    static const char* const names[] = {"Stopped", "Playing", "Paused", "Connecting", "Buffering", "Finished", "Error"};
    return status >= 0 && status <= HBB_MP_ERROR ? names[status] : "Unknown";
}

void copyComponentInfo(HBB_AVComponent& to, const HBB_AVComponent& from) { to = from; }

void clearComponentInfo(HBB_AVComponent& component) {
    std::memset(&component, 0, sizeof component);
    component.index = -1;
    component.type = HBB_COMPONENT_CLEARED;
}

}  // namespace hbb
