// UIWebUpdateMonitorMessage: an internet software update was announced; an own copy of the texts.
#ifndef UI_FRAMEWORK_SRC_UIWEBUPDATEMONITORMESSAGE_H
#define UI_FRAMEWORK_SRC_UIWEBUPDATEMONITORMESSAGE_H

#include "ivra/publishers/PublishedTypes.h"
#include "ivra/publishers/VectorOfIVRASoftwareUpdateMessageText.h"
#include "ui_framework_src/UIAnyMessage.h"
#include "ui_framework_src/UIUpdateIdentifiers.h"

class UIWebUpdateMonitorMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1044;
    UIWebUpdateMonitorMessage(UpdateType updateType, const IVRASoftwareUpdateIdentifiers& identifiers, IVRASoftwareUpdateDownloadType downloadType,
                              const VectorOfIVRASoftwareUpdateMessageText& descriptions)
        : m_identifiers(identifiers), m_updateType(updateType), m_downloadType(downloadType), m_descriptions(descriptions) {}
    int type() const override { return MessageType; }
    void getIdentifiers(unsigned& a, unsigned& b, unsigned& c, unsigned& d, unsigned& e) const { m_identifiers.get(a, b, c, d, e); }
    UpdateType getUpdateType() const { return m_updateType; }
    IVRASoftwareUpdateDownloadType getPermissionHint() const { return m_downloadType; }
    const VectorOfIVRASoftwareUpdateMessageText& getDescriptions() const { return m_descriptions; }

private:
    UIUpdateIdentifiers m_identifiers;
    UpdateType m_updateType;
    IVRASoftwareUpdateDownloadType m_downloadType;
    VectorOfIVRASoftwareUpdateMessageText m_descriptions;
};

#endif
