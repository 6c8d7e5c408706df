// The HDMI module's record and the helpers its two source files (output and HDCP) share.
#ifndef PORTING_MEDIA_ZAZ_HDMI_PRIVATE_H
#define PORTING_MEDIA_ZAZ_HDMI_PRIVATE_H

#include "porting/media/zaz_hdmi.h"

#include <atomic>

class AudioOutput;
class Gpio;
class HdmiOutput;

enum { HDCP_STATE_ENCRYPTED = 12 };

struct HdmiModule {
    std::atomic<uint32_t> resolution;  // asked for or chosen last (0 none)
    std::atomic<int> connected;        // a sink is connected and the output set up for it
    std::atomic<int> outputOn;
    int volume;                 // last HDMI volume asked (HDCP semaphore)
    int volumeReduce;
    AudioOutput* audioOutput;   // where it was asked for
    std::atomic<unsigned> hdcpState;
    int videoVisibleRequest;    // HDCP semaphore
    int pipVisibleRequest;      // the picture-in-picture window's (HDCP semaphore)
    std::atomic<int> keysLoaded;
    ZIDAD_MessageQueue* queue;
    ZIDAD_Thread task;
    std::atomic<int> tvAspect;
    ZIDAD_Semaphore hotplugSemaphore;
    unsigned gpioPin;
    unsigned gpioKind;
    Gpio* gpio;
    std::atomic<uint32_t> lastStart;
    std::atomic<uint32_t> lastDisable;

    std::atomic<uint32_t> outputResolution;  // applied last
    std::atomic<int> hdcpEnabled;
    std::atomic<int> hdcpRequested;
    ZIDAD_Semaphore hdcpSemaphore;
    std::atomic<uint32_t> preferred;
    std::atomic<bool> blueBackground;
    std::atomic<unsigned> retries;  // the task's count of quick authentication retries
    std::atomic<unsigned> recoveries;  // off/on switches of the task's recovery
};

HdmiModule& hdmi_module();
HdmiOutput* hdmi_output();
// Module time: the monotonic milliseconds (tests move it on).
uint32_t hdmi_now();
// A settling wait of the output (tests make them short).
void hdmi_settle(unsigned ms);

void hdmi_switch(bool on);
int hdcp_switch(bool on);         // takes the HDCP semaphore
int hdcp_switch_locked(bool on);  // the HDCP semaphore held
void hdcp_start_authentication();
void hdcp_load_keys();
void zaz_hdmi_enable_disable_blue_background(bool on);
// Video visibility and volume as asked, gated by HDCP (the HDCP semaphore held).
bool hdmiVideoVisble();
bool hdmiSetVolume();
void hdcp_start_task();
// The sink's reported preference re-read into the output settings.
void hdmi_apply_sink_preference();
// The resolution to use from the sink's status.
ZAZ_HDMIOutputResolution hdmi_choose_resolution();

// Tests: the module's clock moved on, and the state.
void zaz_hdmi_advance_clock(uint32_t ms);
// Stops (true) or restarts the module's clock: while stopped only zaz_hdmi_advance_clock moves it.
void zaz_hdmi_hold_clock(bool held);
struct ZazHdmiState {
    int outputOn;
    int connected;
    uint32_t resolution;
    uint32_t outputResolution;
    int hdcpEnabled;
    int hdcpRequested;
    unsigned hdcpState;
    int keysLoaded;
    bool blueBackground;
    unsigned retries;
    unsigned recoveries;
};
ZazHdmiState zaz_hdmi_state();
// Switches the output off and puts the record back to its start (the task stays, with no HDCP
// state of the link before left queued for it).
void zaz_hdmi_reset_for_test();

#endif
