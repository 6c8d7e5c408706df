// ServiceStatusMessage (message 10): a supervisor's status report as the control task posts it to
// itself from its status observer. It carries neither the components nor the caller data.
#ifndef SLX_SERVICESTATUSMESSAGE_H
#define SLX_SERVICESTATUSMESSAGE_H

#include "slx/selection/AnyServiceStatusObserver.h"
#include "utilities/AnyMessage.h"

class ServiceStatusMessage : public AnyMessage {
public:
    static constexpr int MessageType = 10;

    ServiceStatusMessage(int serviceHandle, int actualServiceHandle, int tunerDeviceId, DecoderSet decoderSet,
                         AnyServiceStatusObserver::Status status)
        : m_serviceHandle(serviceHandle),
          m_actualServiceHandle(actualServiceHandle),
          m_tunerDeviceId(tunerDeviceId),
          m_decoderSet(decoderSet),
          m_status(status) {}

    int type() const override { return MessageType; }
    int serviceHandle() const { return m_serviceHandle; }
    int actualServiceHandle() const { return m_actualServiceHandle; }
    int tunerDeviceId() const { return m_tunerDeviceId; }
    DecoderSet decoderSet() const { return m_decoderSet; }
    AnyServiceStatusObserver::Status status() const { return m_status; }

private:
    int m_serviceHandle;
    int m_actualServiceHandle;
    int m_tunerDeviceId;
    DecoderSet m_decoderSet;
    AnyServiceStatusObserver::Status m_status;
};

#endif
