// The limits the middleware sizes its service lists, caches and stores by, and a few small
// platform queries kept beside them: the picture for data-only services, the country code, the
// node identifier for unique identifiers and the output copy-protection setting.
#ifndef PORTING_SYSTEM_ZAZ_SETTINGS_H
#define PORTING_SYSTEM_ZAZ_SETTINGS_H

#include <cstdint>

int32_t ZAZ_SettingsMaxNumberOfServices(void);      // 1000
int32_t ZAZ_SettingsMaxNumberOfMultiplexes(void);   // 100
int32_t ZAZ_SettingsDsmccCacheLimit(void);          // 8 MiB of object carousel cache
int32_t ZAZ_SettingsEitCacheLimit(void);            // 5 MiB of event information cache
// 4096 when the software profile's PVR features setting is exactly 1, else 256.
int32_t ZAZ_SettingsMaxRemindersStorage(void);
int32_t ZAZ_SettingsFreesatMaxMhegNvmSize(void);    // 256 KiB for MHEG applications

// Kind of the splash picture: an MPEG-2 video elementary stream.
enum { ZAZ_SPLASH_KIND_MPEG2 = 2 };

// Hands out the built-in picture shown behind services without video: its address, size and
// kind 2; 1. The picture belongs to the program; callers neither change nor release it.
int ZAZ_GetDataServiceSplashIframe(const unsigned char** data, uint32_t* size, int* kind);

// The country code held by the porting layer; 0 until set. No check, no lock.
void ZAZ_CountrySetCode(int code);
int ZAZ_CountryGetCode(void);

// The 6 bytes of the hardware address of "eth0": 1, or 0 (buffer unchanged) when the socket or
// the query fails.
int ZAZ_GetNodeIdForUUID(uint8_t* node);

// Acknowledges the output copy-protection value without applying it: 1.
int ZAZ_AACSSet(int value);

// The AACS output settings of a tuner's content: six words whose meaning is the driver's.
struct ZAZ_AACSSettings {
    uint32_t word[6];
};
// Sets (or, without settings, clears) the AACS output settings of the tuner's content; the PC's
// outputs carry none, so the call is only kept for zaz_aacs_get_settings: 1.
int ZAZ_AACSSet(unsigned tuner, const ZAZ_AACSSettings* settings);
// What the last ZAZ_AACSSet of the tuner gave (false when it gave no settings or none came yet)
// and how many calls came for it.
bool zaz_aacs_get_settings(unsigned tuner, ZAZ_AACSSettings* settings, unsigned* calls);
void zaz_aacs_reset_for_test();

#endif
