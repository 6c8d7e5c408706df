// Downloads and internet checks over libcurl.
//
// A URL download fetches a URL into a file, with optional credentials, resume and progress
// reports; the speed test, the browser core and the device-identity browser plug-in use it.
// Secure transfers verify the server's certificate and host name against the CA bundle setting
// (the system's bundle by default). A download stops when the file would grow beyond the
// download size limit (and then leaves no file), when fewer bytes than the low-speed limit
// arrive over its time, or when connecting takes over 10 seconds. An error answer of the server
// (404, ...) is a failed download, not the file. Only http, https and ftp URLs are fetched, and
// redirects are followed to those protocols only.
//
// The internet checks: a ping through the box's ping script, a reachability check, a download
// speed test, the connectivity report posted to the TV maker's portal service, and the clock
// offset against an NTP server pool.
#ifndef PORTING_SYSTEM_ZAZ_DOWNLOAD_H
#define PORTING_SYSTEM_ZAZ_DOWNLOAD_H

#include <cstdint>
#include <string>

struct curl_slist;
struct ZAZ_DownloadRecord;

enum { ZAZ_DOWNLOAD_DEFAULT_LIMIT = 0x6400000 };  // 100 MiB

// Told of progress: the record, the caller's data, the bytes written so far and the bytes
// libcurl counted as downloaded.
typedef void (*ZAZ_DownloadProgress)(ZAZ_DownloadRecord* record, void* userData, double written, double downloaded);

extern "C" {
// Prepares the download of url into destination (a file specification or a platform path):
// credentials when user and password are both given, resume from the end of an existing
// destination when asked, progress reports, extra request headers. The record, or null for a
// null url or destination, a destination that does not translate (ZAZ_FsFilespecToPlatformPath)
// or when libcurl gives no handle. The browser plug-ins call this.
ZAZ_DownloadRecord* ZAZ_DownloadInitialise(const char* url, const char* destination, const char* user,
                                           const char* password, int resume, ZAZ_DownloadProgress progress,
                                           void* progressData, struct curl_slist* headers);
// Performs the download and frees the record: 1 when the whole file arrived, else 0.
int ZAZ_DownloadStart(ZAZ_DownloadRecord* record);
}

// Sets the download size limit: 0 or less restores 0x6400000; a value above 0x6400000 is ignored.
void ZAZ_DownloadLimit(int64_t bytes);
// The CA bundle secure downloads verify servers against: a PEM file (a box path, on a PC under
// the root folder), or null or "" for the system's own bundle.
void ZAZ_DownloadSetCABundle(const char* path);
// The low-speed limit: a download is stopped when fewer than bytesPerSecond arrive for the given
// number of seconds (10 bytes per second over 35 seconds unless set).
void ZAZ_DownloadSetLowSpeedLimit(long bytesPerSecond, long seconds);

// Runs the ping script "/etc/iceinternetping" with the host and count: the runner's status.
int ZAZ_InternetPing(const char* host, int count);
// 1 when a request to the URL (null: the portal service's page) was answered, else 0.
int ZAZ_CheckInternetConnection(const char* url);
// The same within timeoutSeconds (0: the usual 20), sent with the user agent (null or "": none).
int ZAZ_CheckInternetConnection(const char* url, unsigned timeoutSeconds, const char* userAgent);
// Downloads the URL into the browser folder and reports the speed measured in kbit/s: 0 when
// the download failed, -1 when no time passed.
int ZAZ_InternetDoSpeedTest(const char* url);
// The same, the download given at most timeoutSeconds (0: no limit of its own) and sent with
// the user agent (null or "": none).
int ZAZ_InternetDoSpeedTest(const char* url, unsigned timeoutSeconds, const char* userAgent);
// Posts the connectivity report (customer, product, version, MAC address) to the portal service.
void ZAZ_InternetPostConnectivityLog(void);
// The clock offset in whole seconds against the NTP pool; 0 when none was found.
int ZAZ_InternetGetTimeOffset(void);
int ZAZ_IsStartUrlValid(void);
int ZAZ_UpdateProfileFiles(void);
int ZAZ_IsIPTVEnabled(void);
void ZAZ_InternetPostChannelInfoLog(void);
void ZAZ_InternetPostPortalUrlLog(void);
void ZAZ_InternetPostExtendedTvLog(void);

// The portal service's address ("http://host[:port]"), for tests and PC runs; null restores the
// product's portal, or on a PC the one named in "<root>/sys/quolt/net/portal" (an http or https
// address) when that file exists.
void zaz_internet_set_portal(const char* base);
// The portal service's address in use.
std::string zaz_internet_portal(void);

#endif
