#include "update/DiruCompatibilityHost.h"

#include "update/DiruSoftwareUpdate.h"

bool DiruCompatibilityHost::isDescriptionApplicable(unsigned kind, unsigned oui, unsigned model, unsigned version,
                                                    bool modelIdFlag) {
    DIRU_SoftwareUpdateDescription description{};
    description.oui = oui;
    description.modelId = static_cast<int32_t>(model & 0xFFFF);
    description.version = static_cast<int32_t>(version & 0xFFFF);
    return DIRU_SoftwareUpdateIsDescriptionApplicable(kind, &description, modelIdFlag, false);
}
