// UIUpdateMonitorMessage: an over-air software update was announced; own copies of the channel,
// the texts, the schedules and the private data.
#ifndef UI_FRAMEWORK_SRC_UIUPDATEMONITORMESSAGE_H
#define UI_FRAMEWORK_SRC_UIUPDATEMONITORMESSAGE_H

#include "ivra/publishers/IVRASoftwareUpdateProprietaryData.h"
#include "ivra/publishers/PublishedTypes.h"
#include "ivra/publishers/VectorOfIVRASoftwareUpdateMessageText.h"
#include "ivra/publishers/VectorOfIVRASoftwareUpdateSchedule.h"
#include "slx/servicelist/RFChannelDetails.h"
#include "ui_framework_src/UIAnyMessage.h"
#include "ui_framework_src/UIUpdateIdentifiers.h"

class UIUpdateMonitorMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1016;
    UIUpdateMonitorMessage(UpdateType updateType, const IVRASoftwareUpdateIdentifiers& identifiers, const RFChannelDetails& channel,
                           IVRASoftwareUpdateDownloadType downloadType, const VectorOfIVRASoftwareUpdateMessageText& descriptions,
                           const VectorOfIVRASoftwareUpdateSchedule& schedules, const IVRASoftwareUpdateProprietaryData& proprietaryData,
                           unsigned pid, unsigned programNumber, bool userValue1Present, unsigned userValue1)
        : m_identifiers(identifiers),
          m_updateType(updateType),
          m_channel(channel),
          m_pid(pid),
          m_programNumber(programNumber),
          m_downloadType(downloadType),
          m_descriptions(descriptions),
          m_schedules(schedules),
          m_proprietaryData(proprietaryData),
          m_userValue1Present(userValue1Present),
          m_userValue1(userValue1) {}
    int type() const override { return MessageType; }
    void getIdentifiers(unsigned& a, unsigned& b, unsigned& c, unsigned& d, unsigned& e) const { m_identifiers.get(a, b, c, d, e); }
    UpdateType getUpdateType() const { return m_updateType; }
    int getChannelContext() const { return m_channel.channelNumber(); }
    const RFChannelDetails& getChannelContextDetails() const { return m_channel; }
    unsigned getPidContext() const { return m_pid; }
    unsigned getProgramNumberContext() const { return m_programNumber; }
    bool getUserDefinedValue1(unsigned& value) const {
        value = m_userValue1;
        return m_userValue1Present;
    }
    IVRASoftwareUpdateDownloadType getPermissionHint() const { return m_downloadType; }
    bool getProprietaryData(unsigned& length, const unsigned char*& data) const {
        length = m_proprietaryData.getLength();
        data = m_proprietaryData.getData();
        return length != 0;
    }
    const VectorOfIVRASoftwareUpdateMessageText& getDescriptions() const { return m_descriptions; }
    const VectorOfIVRASoftwareUpdateSchedule& getSchedules() const { return m_schedules; }

private:
    UIUpdateIdentifiers m_identifiers;
    UpdateType m_updateType;
    RFChannelDetails m_channel;
    unsigned m_pid;
    unsigned m_programNumber;
    IVRASoftwareUpdateDownloadType m_downloadType;
    VectorOfIVRASoftwareUpdateMessageText m_descriptions;
    VectorOfIVRASoftwareUpdateSchedule m_schedules;
    IVRASoftwareUpdateProprietaryData m_proprietaryData;
    bool m_userValue1Present;
    unsigned m_userValue1;
};

#endif
