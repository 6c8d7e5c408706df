// UIServiceStatusMessage: the status of a selected service, addressed to the target that asked for
// the selection on that tuner; its id is the attribute.
#ifndef UI_FRAMEWORK_SRC_UISERVICESTATUSMESSAGE_H
#define UI_FRAMEWORK_SRC_UISERVICESTATUSMESSAGE_H

#include "slx/core/DecoderSet.h"
#include "ui_framework_src/UIAnyMessage.h"

class UIServiceStatusMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x100B;
    // The attribute, 0 to 12: what the service status means to the UI.
    typedef int Attribute;
    // The attribute of a service that stopped.
    static constexpr Attribute SERVICE_STOPPED = 4;
    UIServiceStatusMessage(const CountedPointerOfUIMessageTargetPtr& target, int serviceHandle, int actualServiceHandle, int tunerDeviceId,
                           DecoderSet decoderSet, Attribute attribute)
        : UIAnyMessage(target),
          m_serviceHandle(serviceHandle),
          m_actualServiceHandle(actualServiceHandle),
          m_attribute(attribute),
          m_tunerDeviceId(tunerDeviceId),
          m_decoderSet(decoderSet) {}
    // No target; the actual service handle is the service handle.
    UIServiceStatusMessage(int serviceHandle, int tunerDeviceId, DecoderSet decoderSet, Attribute attribute)
        : m_serviceHandle(serviceHandle),
          m_actualServiceHandle(serviceHandle),
          m_attribute(attribute),
          m_tunerDeviceId(tunerDeviceId),
          m_decoderSet(decoderSet) {}
    int type() const override { return MessageType; }
    int id() const override { return m_attribute; }
    int serviceHandle() const { return m_serviceHandle; }
    int actualServiceHandle() const { return m_actualServiceHandle; }
    int tunerDeviceId() const { return m_tunerDeviceId; }
    DecoderSet decoderSet() const { return m_decoderSet; }

private:
    int m_serviceHandle;
    int m_actualServiceHandle;
    Attribute m_attribute;
    int m_tunerDeviceId;
    DecoderSet m_decoderSet;
};

#endif
