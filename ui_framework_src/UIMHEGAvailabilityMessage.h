// UIMHEGAvailabilityMessage: whether MHEG is available on a service.
#ifndef UI_FRAMEWORK_SRC_UIMHEGAVAILABILITYMESSAGE_H
#define UI_FRAMEWORK_SRC_UIMHEGAVAILABILITYMESSAGE_H

#include "slx/core/DecoderSet.h"
#include "ui_framework_src/UIAnyMessage.h"

class UIMHEGAvailabilityMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1020;
    UIMHEGAvailabilityMessage(const CountedPointerOfUIMessageTargetPtr& target, int serviceHandle, int tunerDeviceId, DecoderSet decoderSet, bool available)
        : UIAnyMessage(target), m_serviceHandle(serviceHandle), m_tunerDeviceId(tunerDeviceId), m_available(available), m_decoderSet(decoderSet) {}
    int type() const override { return MessageType; }
    int serviceHandle() const { return m_serviceHandle; }
    int tunerDeviceId() const { return m_tunerDeviceId; }
    bool isAvailable() const { return m_available; }
    DecoderSet decoderSet() const { return m_decoderSet; }

private:
    int m_serviceHandle;
    int m_tunerDeviceId;
    bool m_available;
    DecoderSet m_decoderSet;
};

#endif
