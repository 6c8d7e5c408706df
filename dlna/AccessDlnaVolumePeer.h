// AccessDlnaVolumePeer: the kit's volume control of the box's renderer over the receiver's
// volume and mute (the control task the stack was given).
#ifndef DLNA_ACCESSDLNAVOLUMEPEER_H
#define DLNA_ACCESSDLNAVOLUMEPEER_H

#include "platform/dlnakit/dlnakit.h"

class AccessDlnaStack;
class DlnaEventManager;

class AccessDlnaVolumePeer {
public:
    AccessDlnaVolumePeer(DlnaEventManager* progress, dlnaVolumeCallback_ callback, void* userData);

    bool getVolume(int* volume);
    bool getMuteState(int* state);
    bool setMuteState(int state);
    // Values above 100 are refused; a change is reported to the kit.
    bool setVolume(int value);
    void close() { m_callback = nullptr; }

private:
    void doVolumeChangedCallback();

    DlnaEventManager* m_progress;
    dlnaVolumeCallback_ m_callback;
    void* m_userData;
    AccessDlnaStack* m_stack;
};

#endif
