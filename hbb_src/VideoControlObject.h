// What the broadcast video object and the broadband A/V control object share: the video window
// (full screen is the whole 720x576 window), volume, aspect ratio and the component lists of the
// device they control (HBB_DVB kind 0 the media player, 1 the broadcast service), each component
// named "component:<type>:<index>".
#ifndef HBB_SRC_VIDEOCONTROLOBJECT_H
#define HBB_SRC_VIDEOCONTROLOBJECT_H

#include "hbb_src/HbbDvbTypes.h"

#include <string>

class VideoControlObject {
public:
    enum { FULL_SCREEN_X = 0, FULL_SCREEN_Y = 0, FULL_SCREEN_WIDTH = 720, FULL_SCREEN_HEIGHT = 576 };

    explicit VideoControlObject(int deviceType);
    virtual ~VideoControlObject() {}

    // The count of the type's components (the list read again), -1 when it cannot be read.
    virtual int getNumComponents(HBB_ComponentType type);
    virtual bool getComponentIDByIndex(HBB_ComponentType type, int index, std::string& id);
    virtual int getNumActiveComponents(HBB_ComponentType type);
    virtual bool getActiveComponentIDByIndex(HBB_ComponentType type, int index, std::string& id);
    virtual bool getComponentInfoByID(const std::string& id, HBB_AVComponent& info);
    virtual bool selectComponent(const std::string& id);
    virtual bool unselectComponent(const std::string& id);
    virtual bool selectComponentByData(const HBB_AVComponent* component);
    virtual bool unselectComponentByData(const HBB_AVComponent* component);
    virtual bool setVolume(int volume);
    virtual int getVolume();
    virtual bool setFullScreen(bool on) = 0;
    virtual bool isFullScreen();
    virtual bool setVideoOutputWindow(const HBB_DisplayWindow* window);
    virtual HBB_DisplayWindow getVideoOutputWindow();
    virtual int getVideoAspectRatio();

    static bool isFullScreenWindow(const HBB_DisplayWindow& window);
    static HBB_DisplayWindow fullScreenWindow();

protected:
    // The named component of the lists read last, null when the id names none.
    const HBB_AVComponent* componentOf(const std::string& id) const;
    HBB_AVComponentList& listOf(HBB_ComponentType type) { return m_lists[type]; }
    void setSelected(HBB_ComponentType type, int index) { m_selected[type] = index; }

    const int m_deviceType;

private:
    HBB_AVComponentList m_lists[3];
    int m_selected[3] = {-1, -1, -1};
};

namespace hbb {
const char* componentType(HBB_ComponentType type);
std::string componentInfo(const HBB_AVComponent& component);
const char* statusString(HBB_MediaPlayerStatus status);
void copyComponentInfo(HBB_AVComponent& to, const HBB_AVComponent& from);
void clearComponentInfo(HBB_AVComponent& component);
}  // namespace hbb

#endif
