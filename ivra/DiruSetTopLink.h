// DiruSetTopLink: the set-top root object as the MHEG host functions find it (AnyDiruSetTop): the
// root's getters, its control task's operations (the task outlives the link), and the IP settings the networking glue
// publishes, of which it keeps the last record of each device (it listens to the IP settings
// publisher while it is installed). The root installs it once the control task runs and removes it
// first in its terminate step, before the supervisors and the control task go.
#ifndef IVRA_DIRUSETTOPLINK_H
#define IVRA_DIRUSETTOPLINK_H

#include "ivra/AnyIPSettingsListener.h"
#include "ivra/IPParams.h"
#include "ivra/diru/AnyDiruSetTop.h"

#include <mutex>

class AnyIPSettingsPublisher;
class IVRAControlTask;
class AnySetTop;

class DiruSetTopLink : public AnyDiruSetTop, public AnyIPSettingsListener {
public:
    // The control task may be null (none: its operations answer false, 0 or null), and so may the
    // publisher (no networking: the device records then stay zeroed).
    DiruSetTopLink(AnySetTop& setTop, IVRAControlTask* task, AnyIPSettingsPublisher* ipSettings);
    ~DiruSetTopLink() override;

    // Listens to the IP settings and installs the face for the host functions.
    void install();
    // Removes the face and stops listening; the host functions then answer their neutral values.
    void remove();

    AnySetTop& setTop() override;
    bool hasControlTask() override { return m_task != nullptr; }
    int currentService() override;
    bool isMhegEnabled() override;
    bool selectService(const ServiceSelectionParameters& parameters) override;
    int selectedTuner() override;
    bool postMessage(AnyMessage* message) override;
    AnyServiceSupervisor* serviceSupervisor(int tuner) override;
    int webBrowserLaunch(const char* url) override;
    int webBrowserSupport(const char* url) override;
    AnyGuidancePublisher* guidancePublisher() override;
    IPParams ipSettings(unsigned device) override;

    void ipSettingsUpdated(const IPParams& params) override;

private:
    DiruSetTopLink(const DiruSetTopLink&) = delete;
    DiruSetTopLink& operator=(const DiruSetTopLink&) = delete;
    IVRAControlTask* controlTask() { return m_task; }

    AnySetTop& m_setTop;
    IVRAControlTask* m_task;
    AnyIPSettingsPublisher* m_ipSettings;
    bool m_listening = false;
    bool m_installed = false;
    std::mutex m_devicesLock;  // guards m_devices
    IPParams m_devices[2];
};

#endif
