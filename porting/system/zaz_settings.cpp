/*
 * Answers the middleware's questions about limits and platform facts, mostly with constants. Two
 * pieces of state are kept: the country code, a plain variable, and one record per tuner of the
 * last copy-protection settings, guarded by a mutex. Nothing here passes those settings to
 * hardware; they are stored so that zaz_aacs_get_settings can report them.
 */
#include "porting/system/zaz_settings.h"

#include "porting/system/zaz_splash_iframe.h"
#include "profile/ProfileAccessors.h"

#include <cstring>
#include <mutex>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_countryCode = 0;

}  // namespace

int32_t ZAZ_SettingsMaxNumberOfServices(void) { return 1000; }

int32_t ZAZ_SettingsMaxNumberOfMultiplexes(void) { return 100; }

int32_t ZAZ_SettingsDsmccCacheLimit(void) { return 0x800000; }

int32_t ZAZ_SettingsEitCacheLimit(void) { return 0x500000; }

int32_t ZAZ_SettingsMaxRemindersStorage(void) { return Profile_IsPVRFeaturesEnabled() == 1 ? 4096 : 256; }

int32_t ZAZ_SettingsFreesatMaxMhegNvmSize(void) { return 0x40000; }

int ZAZ_GetDataServiceSplashIframe(const unsigned char** data, uint32_t* size, int* kind) {
    // Each output is optional; a null pointer skips that value.
    if (data != nullptr) *data = zaz_splash_iframe;
    if (size != nullptr) *size = zaz_splash_iframe_size;
    if (kind != nullptr) *kind = ZAZ_SPLASH_KIND_MPEG2;
    return 1;
}

void ZAZ_CountrySetCode(int code) { g_countryCode = code; }

int ZAZ_CountryGetCode(void) { return g_countryCode; }

int ZAZ_GetNodeIdForUUID(uint8_t* node) {
    if (node == nullptr) return 0;
    // The socket carries no traffic; it merely gives the ioctl a descriptor to work on.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    ifreq request;
    memset(&request, 0, sizeof request);
    // One byte less than the field, so the zeroed structure keeps the name terminated.
    strncpy(request.ifr_name, "eth0", IFNAMSIZ - 1);
    int result = ioctl(fd, SIOCGIFHWADDR, &request);
    close(fd);
    if (result != 0) return 0;
    memcpy(node, request.ifr_hwaddr.sa_data, 6);
    return 1;
}

int ZAZ_AACSSet(int value) { return 1; }

namespace {

// Keeps given apart from the settings, so that six zero words differ from no settings at all.
struct AacsRecord {
    bool given;
    unsigned calls;
    ZAZ_AACSSettings settings;
};

std::mutex g_aacsMutex;
AacsRecord g_aacs[2];

}  // namespace

int ZAZ_AACSSet(unsigned tuner, const ZAZ_AACSSettings* settings) {
    if (tuner >= 2) return 0;
    std::lock_guard<std::mutex> lock(g_aacsMutex);
    AacsRecord& record = g_aacs[tuner];
    // Counts clearing calls too, but not calls refused for a tuner number above 1.
    ++record.calls;
    record.given = settings != nullptr;
    if (settings != nullptr) record.settings = *settings;
    return 1;
}

bool zaz_aacs_get_settings(unsigned tuner, ZAZ_AACSSettings* settings, unsigned* calls) {
    if (tuner >= 2) return false;
    std::lock_guard<std::mutex> lock(g_aacsMutex);
    const AacsRecord& record = g_aacs[tuner];
    if (calls != nullptr) *calls = record.calls;
    // When nothing was given the caller's structure stays unchanged, though the call count is
    // still delivered.
    if (record.given && settings != nullptr) *settings = record.settings;
    return record.given;
}

void zaz_aacs_reset_for_test() {
    std::lock_guard<std::mutex> lock(g_aacsMutex);
    for (AacsRecord& record : g_aacs) record = AacsRecord{false, 0, {{0, 0, 0, 0, 0, 0}}};
}
