// AnyDiruSetTop: the middleware as the MHEG host functions find it. The set-top root object
// installs one while it runs (DIRU_InstallSetTop) and removes it first in its terminate step; the
// host functions ask DIRU_SetTop() on each call and answer their neutral value (0, false, -1,
// "und", a null handle) while none is installed, so that the engines may call them during
// start-up and shutdown.
//
// The root object's own getters come through AnySetTop; the control task's operations that the
// host needs come through this face, as the control task belongs to the layer above. Each
// control-task operation answers as for a missing control task (false, 0, null) when the root
// has none.
#ifndef IVRA_DIRU_ANYDIRUSETTOP_H
#define IVRA_DIRU_ANYDIRUSETTOP_H

class AnyGuidancePublisher;
class AnyMessage;
class AnyServiceSupervisor;
class AnySetTop;
class ServiceSelectionParameters;
struct IPParams;

class AnyDiruSetTop {
public:
    virtual ~AnyDiruSetTop() {}

    virtual AnySetTop& setTop() = 0;

    // Whether the root object has a control task.
    virtual bool hasControlTask() = 0;
    // The main supervisor's current service handle (0 without a main supervisor).
    virtual int currentService() = 0;
    virtual bool isMhegEnabled() = 0;
    // The selection on the selected tuner, not forced; false when the control task refuses it.
    virtual bool selectService(const ServiceSelectionParameters& parameters) = 0;
    virtual int selectedTuner() = 0;
    // Posts without waiting; true when the queue took the message (it then owns it), false
    // when it stays the caller's.
    virtual bool postMessage(AnyMessage* message) = 0;
    virtual AnyServiceSupervisor* serviceSupervisor(int tuner) = 0;
    // The control task's web browser requests: block until the browser side answers; 0 without
    // a web browser listener.
    virtual int webBrowserLaunch(const char* url) = 0;
    virtual int webBrowserSupport(const char* url) = 0;
    // The control task's guidance publisher; null without one.
    virtual AnyGuidancePublisher* guidancePublisher() { return nullptr; }

    // The last IP settings the networking glue published for the device (1 WiFi; any other value
    // the wired device 0); zeroed settings while none were published.
    virtual IPParams ipSettings(unsigned device) = 0;
};

// Installs the face the host functions use (null: none). It must outlive its installation.
void DIRU_InstallSetTop(AnyDiruSetTop* setTop);
// The installed face, or null.
AnyDiruSetTop* DIRU_SetTop();

#endif
