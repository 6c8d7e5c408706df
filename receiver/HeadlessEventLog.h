// HeadlessEventLog: a listener of some of the control API's publishers on a receiver that runs
// without a UI application: removable devices coming and going, the broadcast time and local time
// offset, and raw related content table sections. With the tracer "receiver/events" at level 3
// (QUOLT_TRACE_LEVELS=receiver/events=3) each event is a trace line, so that an operator, or a
// test of the running receiver, sees what a UI would have been told; at the default level it
// writes nothing.
#ifndef RECEIVER_HEADLESSEVENTLOG_H
#define RECEIVER_HEADLESSEVENTLOG_H

#include "ivra/AnySettopPlugin.h"
#include "ivra/publishers/AnyRemovableDeviceStateListener.h"
#include "ivra/publishers/AnyTimeChangeListener.h"
#include "ivra/relatedcontent/AnyRCTSectionListener.h"

class IVRAControlInterface;

class HeadlessEventLog : public AnySettopPlugin,
                         private AnyRemovableDeviceStateListener,
                         private AnyTimeChangeListener,
                         private AnyRCTSectionListener {
public:
    HeadlessEventLog() = default;
    ~HeadlessEventLog() override { stop(); }

    // Registers with the publishers the facade hands out; false without a facade.
    bool start(StandardSettop& setTop) override;
    // Deregisters.
    void stop() override;

private:
    void deviceConnectedReadOnly(const char* name, unsigned int drive, RemovableDeviceType type, FileSystemFormatType format) override;
    void deviceConnectedReadWrite(const char* name, unsigned int drive, RemovableDeviceType type, FileSystemFormatType format) override;
    void deviceDisconnected(const char* name, unsigned int drive, RemovableDeviceType type) override;
    void setTime(DateTime time) override;
    void setTimeOffset(bool negative, unsigned int hours, unsigned int minutes) override;
    void rctSection(int tuner, unsigned int pid, int serviceId, int version, const void* data, unsigned int length) override;

    IVRAControlInterface* m_api = nullptr;
};

#endif
