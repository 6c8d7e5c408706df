// HbbSolvaneAVOutputControl: the broadcast video as HbbTV applications place and show it (the
// video window in the 720 x 576 space, fitted to the screen's 5:4 shape; visibility; volume; the
// aspect ratio) and the count of the A/V resources the browser objects hold: when the last holder
// lets go, the video returns to the full screen.
#ifndef HBB_SOLVANE_SRC_HBBSOLVANEAVOUTPUTCONTROL_H
#define HBB_SOLVANE_SRC_HBBSOLVANEAVOUTPUTCONTROL_H

#include "hbb_src/HbbDvbInterfaces.h"
#include "ivra/IVRARect.h"

#include <mutex>

class IVRAControlInterface;

class HbbSolvaneAVOutputControl : public AnyHbbAvOutputControl {
public:
    explicit HbbSolvaneAVOutputControl(IVRAControlInterface& control) : m_control(control) {}
    bool initialise() { return true; }

    // The 5:4 box centred in a window (a window of that shape, or one narrower than the box its
    // height allows, is kept as it is).
    static IVRARect fitFiveByFour(const HBB_DisplayWindow& window);

    bool setVideoPosition(const HBB_DisplayWindow& window) override;
    HBB_DisplayWindow getVideoPosition() override;
    int getVideoAspectRatio() override;
    int setVolumeLevel(int level) override;
    int getVolumeLevel() override;
    int setVideoVisible(bool visible) override;
    void allocateAvResources() override;
    void releaseAvResources() override;
    unsigned resourceCount();

private:
    IVRAControlInterface& m_control;
    std::mutex m_mutex;  // the count
    unsigned m_resources = 0;
};

#endif
