#include "update/ZephrinUkOadDetector.h"

#include "slx/dsmcc/AnyDiruSoftwareUpdateNotifier.h"
#include "update/DiruSoftwareUpdate.h"
#include "update/DownloadServerInitiateUK.h"

#include <cstring>

bool ZephrinUkOadDetector::sendDetected(const DownloadServerInitiateUK& dsi, unsigned structureIndex) {
    if (structureIndex >= dsi.GetNumberOfMisStructures()) return false;
    DIRU_SoftwareUpdateDescription description{};
    description.oui = dsi.GetManufacturerOUI(structureIndex);
    if (!DIRU_SoftwareUpdateIsDescriptionApplicable(0, &description, false, false)) return false;
    unsigned length = 0;
    const unsigned char* information = dsi.GetMISUserInformation(structureIndex, &length);
    const char* name = DIRU_ZephrinGetDCFName();
    size_t nameLength = name != nullptr ? strlen(name) : 0;
    if (information == nullptr || nameLength == 0 || length < nameLength || memcmp(information, name, nameLength) != 0) {
        return false;
    }
    unsigned version = dsi.GetVersionId(structureIndex);
    description.version = version > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(version);
    if (!DIRU_SoftwareUpdateIsDescriptionApplicable(2, &description, false, false)) return false;
    m_notifier.notifySoftwareUpdateDetected(0, version, 0, nullptr, 0, nullptr);
    return true;
}
