// WebUpdateMonitorMessage (41): a software update announced by an update server, as the internet
// update monitor reports it to the control task: the update type (5, an internet update), the
// five identifiers (the receiver's OUI, three unused, the software version), the permission hint
// (0 none, 1 automatic, 2 the user must agree) and the texts describing the update, one per
// language. The message owns copies of all of them.
#ifndef IVRA_WEBUPDATEMONITORMESSAGE_H
#define IVRA_WEBUPDATEMONITORMESSAGE_H

#include "ivra/publishers/IVRASoftwareUpdateIdentifiers.h"
#include "ivra/publishers/PublishedTypes.h"
#include "ivra/publishers/VectorOfIVRASoftwareUpdateMessageText.h"
#include "slx/core/MultiLanguageString.h"
#include "utilities/AnyMessage.h"

#include <cstdint>
#include <vector>

class WebUpdateMonitorMessage : public AnyMessage {
public:
    enum { TYPE = 41 };
    enum { INTERNET_UPDATE = 5 };

    // The identifiers are (OUI, 0, 0, 0, version); the download type 0, 1 or 2 keeps its number,
    // any other becomes 0; each text becomes its language code and its text.
    WebUpdateMonitorMessage(int updateType, uint32_t oui, unsigned version, int downloadType,
                            const std::vector<MultiLanguageString>& texts);

    int type() const override { return TYPE; }
    UpdateType getUpdateType() const { return m_updateType; }
    const IVRASoftwareUpdateIdentifiers& getIdentifiers() const { return m_identifiers; }
    IVRASoftwareUpdateDownloadType getIVRAPermissionHint() const { return m_permissionHint; }
    const VectorOfIVRASoftwareUpdateMessageText& getDescriptions() const { return m_descriptions; }

    static IVRASoftwareUpdateDownloadType convertDownloadType(int downloadType);
    // Each text as its language code and its text.
    static VectorOfIVRASoftwareUpdateMessageText convertTexts(const std::vector<MultiLanguageString>& texts);

private:
    UpdateType m_updateType;
    IVRASoftwareUpdateIdentifiers m_identifiers;
    IVRASoftwareUpdateDownloadType m_permissionHint;
    VectorOfIVRASoftwareUpdateMessageText m_descriptions;
};

#endif
