// What the URL downloads share with the FTP software download: libcurl's one-time set-up, the
// verification of secure servers against the CA bundle setting, and the download limits.
#ifndef PORTING_SYSTEM_ZAZ_DOWNLOAD_PRIVATE_H
#define PORTING_SYSTEM_ZAZ_DOWNLOAD_PRIVATE_H

#include <cstdint>
#include <curl/curl.h>

// Initialises libcurl with all its features, once per program.
void zaz_curl_global_init(void);
// Makes the transfer verify the server's certificate and name against the CA bundle setting.
void zaz_curl_verify_peers(CURL* handle);
// Makes the transfer keep to the download limits: connecting within 10 seconds, the low-speed
// limit, and http, https and ftp only, also on redirects (never file:, or any other protocol
// libcurl knows). The size limit in bytes is returned (negative: none), for the caller's write
// function to stop a transfer whose server announces no size.
int64_t zaz_curl_apply_download_limits(CURL* handle);
// The speed of a download in kbit/s: the bytes over the milliseconds (whole bytes per ms), times
// 8; -1 when no time passed.
int zaz_download_speed_kbits(uint64_t bytes, uint32_t elapsedMs);

#endif
