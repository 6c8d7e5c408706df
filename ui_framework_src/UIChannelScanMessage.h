// UIChannelScanMessage: the progress of a channel scan. It owns the array of service handles the
// poster made with array new (null with 0 services) and holds its own copy of the channel; its id
// is the channel's number (-1 for no channel).
#ifndef UI_FRAMEWORK_SRC_UICHANNELSCANMESSAGE_H
#define UI_FRAMEWORK_SRC_UICHANNELSCANMESSAGE_H

#include "slx/servicelist/RFChannelDetails.h"
#include "ui_framework_src/UIAnyMessage.h"

class UIChannelScanMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1011;
    enum MessageReason : int {
        CHANNEL_SCAN_STARTED = 0,
        CHANNEL_FINISHED = 1,
        SCAN_FINISHED = 2,
        SCAN_FAILED = 3,
        SCAN_ABORTED = 4,
        TUNING_UPDATED = 5
    };
    UIChannelScanMessage(const CountedPointerOfUIMessageTargetPtr& target, int* serviceHandles, int numberOfServices,
                         const RFChannelDetails& channel, MessageReason reason, int percentage, bool networkScan)
        : UIAnyMessage(target),
          m_handles(serviceHandles),
          m_numberOfServices(numberOfServices),
          m_channel(channel),
          m_reason(reason),
          m_networkScan(networkScan),
          m_percentage(percentage) {}
    ~UIChannelScanMessage() override { delete[] m_handles; }
    int type() const override { return MessageType; }
    int id() const override { return m_channel.channelNumber(); }
    int numberOfServices() const { return m_numberOfServices; }
    // index below numberOfServices().
    int handle(int index) const { return m_handles[index]; }
    const RFChannelDetails& channel() const { return m_channel; }
    MessageReason reason() const { return m_reason; }
    bool networkScan() const { return m_networkScan; }
    int percentage() const { return m_percentage; }

private:
    UIChannelScanMessage(const UIChannelScanMessage&) = delete;
    UIChannelScanMessage& operator=(const UIChannelScanMessage&) = delete;

    int* m_handles;
    int m_numberOfServices;
    RFChannelDetails m_channel;
    MessageReason m_reason;
    bool m_networkScan;
    int m_percentage;
};

#endif
