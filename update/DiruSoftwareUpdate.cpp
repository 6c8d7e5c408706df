#include "update/DiruSoftwareUpdate.h"

#include "porting/system/zaz_flashburner.h"
#include "update/UpdateMonitor.h"
#include "update/WebUpdateMonitor.h"

#include <atomic>
#include <cstring>

namespace {

std::atomic<DIRU_CountryCodeSource> g_countrySource{nullptr};

// The porting layer's fields are 16 bits wide: a larger value saturates instead of wrapping
// (a wrapped version could read as "any version").
uint16_t narrow(int32_t value) {
    if (value < 0) return 0;
    return value > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(value);
}

uint16_t narrowCount(unsigned count) { return count > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(count); }

}  // namespace

void DIRU_SoftwareUpdateSetCountrySource(DIRU_CountryCodeSource source) { g_countrySource.store(source); }

bool DIRU_SoftwareUpdateIsDescriptionApplicable(unsigned kind, const DIRU_SoftwareUpdateDescription* description,
                                                bool modelIdGiven, bool) {
    if (kind > 2 || description == nullptr) return false;
    ZAZ_SoftwareUpdateDescriptor copy{};
    copy.oui = description->oui;
    copy.modelId = narrow(description->modelId);
    copy.newVersion = narrow(description->version);
    copy.customerNames = description->customers;
    copy.customerNameCount = description->customers != nullptr ? narrowCount(description->customerCount) : 0;
    copy.macPatterns = description->deviceIds;
    copy.macPatternCount = description->deviceIds != nullptr ? narrowCount(description->deviceIdCount) : 0;
    copy.lowerVersionBound = narrow(description->versionRangeMin);
    copy.upperVersionBound = narrow(description->versionRangeMax);
    bool applies = ZAZ_SoftwareUpdateIsDescriptionApplicable(static_cast<int>(kind), &copy, modelIdGiven ? 1 : 0) == 1;
    if (description->countryCount == 0 || description->countries == nullptr) return applies;
    if (!applies) return false;
    DIRU_CountryCodeSource source = g_countrySource.load();
    const char* own = source != nullptr ? source() : nullptr;
    if (own == nullptr || own[0] == '\0') return false;
    for (unsigned i = 0; i < description->countryCount; ++i) {
        const char* country = description->countries[i];
        if (country != nullptr && strcmp(country, own) == 0) return true;
    }
    return false;
}

void DIRU_SoftwareUpdateDetected(int tunerId, int downloadType, unsigned version, unsigned textCount,
                                 const DIRU_SoftwareUpdateMessageText* texts, unsigned scheduleCount,
                                 const DIRU_SoftwareUpdateSchedule* schedules) {
    UpdateMonitor::softwareUpdateFound(tunerId, downloadType, version, textCount, texts, scheduleCount, schedules);
}

void DIRU_WebSoftwareUpdateDetected(DIRU_SoftwareUpdateDownloadType type, unsigned version, unsigned textCount,
                                    const DIRU_SoftwareUpdateMessageText* texts) {
    WebUpdateMonitor::softwareUpdateFound(type, version, textCount, texts);
}
