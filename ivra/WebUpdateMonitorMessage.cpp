/*
 * Converts a server's announcement into the types the control task publishes, copying the texts so
 * that the message does not depend on the report it was built from.
 */
#include "ivra/WebUpdateMonitorMessage.h"

#include "slx/core/SIText.h"

WebUpdateMonitorMessage::WebUpdateMonitorMessage(int updateType, uint32_t oui, unsigned version, int downloadType,
                                                 const std::vector<MultiLanguageString>& texts)
    : m_updateType(static_cast<UpdateType>(updateType)), m_permissionHint(convertDownloadType(downloadType)) {
    m_identifiers.values[0] = oui;
    // COUNT - 1 is the last slot: with five identifiers the version lands at index 4, and indexes
    // 1 to 3 are not written here.
    m_identifiers.values[IVRASoftwareUpdateIdentifiers::COUNT - 1] = version;
    m_descriptions = convertTexts(texts);
}

VectorOfIVRASoftwareUpdateMessageText WebUpdateMonitorMessage::convertTexts(const std::vector<MultiLanguageString>& texts) {
    VectorOfIVRASoftwareUpdateMessageText descriptions;
    descriptions.reserve(texts.size());
    for (const MultiLanguageString& text : texts) {
        IVRASoftwareUpdateMessageText converted;
        converted.language = UString(text.getLanguageCode());
        SIText::extractLongName(text.getString(), converted.text);
        descriptions.push_back(converted);
    }
    return descriptions;
}

IVRASoftwareUpdateDownloadType WebUpdateMonitorMessage::convertDownloadType(int downloadType) {
    // The range is checked before the cast: 2 stays 2, while 3 or -1 becomes 0.
    return static_cast<IVRASoftwareUpdateDownloadType>(downloadType >= 0 && downloadType <= 2 ? downloadType : 0);
}
