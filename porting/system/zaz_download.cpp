#include "porting/system/zaz_download.h"

#include "porting/system/zaz_diagnostic.h"
#include "porting/system/zaz_download_private.h"
#include "porting/system/zaz_filesystem.h"
#include "porting/system/zaz_flashburner.h"
#include "porting/system/zaz_system_command.h"
#include "profile/ProfileAccessors.h"
#include "utilities/os/quolt_root.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_os.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <curl/curl.h>
#include <mutex>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#define IP_ERROR(...)                                                    \
    do {                                                                 \
        ZIDAD_DebugPrintf("ZAZ_IP ERR : %d: %s() ", __LINE__, __func__); \
        ZIDAD_DebugPrintf(__VA_ARGS__);                                  \
    } while (0)

struct ZAZ_DownloadRecord {
    std::string url;
    std::string path;
    bool resume = false;
    ZAZ_DownloadProgress progress = nullptr;
    void* progressData = nullptr;
    uint64_t received = 0;     // bytes of this transfer written to the file
    uint64_t resumeFrom = 0;   // bytes the file held before
    int64_t limit = ZAZ_DOWNLOAD_DEFAULT_LIMIT;
    CURL* handle = nullptr;
    FILE* file = nullptr;
    bool abort = false;
    bool dataReceived = false;
    bool overLimit = false;
    std::string credentials;
};

namespace {

const char kProductCode[] = "QLTBX";
const char kDefaultPortal[] = "http://portal.quolt-tv.com";
const char kNtpPool[] = "pool.ntp.org";
const char kSpeedTestFile[] = "/root/rootfs_frequent_rw/browser/1mb.txt";
const char kNtpResult[] = "/tmp/ntpdate_result.txt";
const char kPortalFile[] = "/sys/quolt/net/portal";
const long kConnectTimeoutSeconds = 10;
const long kCheckTimeoutSeconds = 20;
// The only protocols a download or check may use, redirects included.
const char kProtocols[] = "http,https,ftp";

struct DownloadSettings {
    std::mutex lock;  // guards caBundle and portal
    std::string caBundle;
    std::string portal = kDefaultPortal;
    bool portalSet = false;
    std::atomic<int64_t> limit{ZAZ_DOWNLOAD_DEFAULT_LIMIT};
    std::atomic<long> lowSpeedBytes{10};
    std::atomic<long> lowSpeedSeconds{35};
};

DownloadSettings& settings() {
    static DownloadSettings* made = new DownloadSettings;
    return *made;
}

size_t writeToFile(char* data, size_t size, size_t count, void* user) {
    ZAZ_DownloadRecord* record = static_cast<ZAZ_DownloadRecord*>(user);
    size_t bytes = size * count;
    record->dataReceived = true;
    if (record->abort) return 0;
    if (record->limit >= 0 && record->resumeFrom + record->received + bytes > static_cast<uint64_t>(record->limit)) {
        record->overLimit = true;
        return 0;
    }
    if (record->file == nullptr) {
        if (record->resume && record->resumeFrom > 0) {
            record->file = fopen(record->path.c_str(), "rb+");
            if (record->file != nullptr && fseeko(record->file, 0, SEEK_END) != 0) {
                fclose(record->file);
                record->file = nullptr;
            }
        }
        if (record->file == nullptr) record->file = fopen(record->path.c_str(), "wb");
        if (record->file == nullptr) return 0;
    }
    size_t written = fwrite(data, 1, bytes, record->file);
    record->received += written;
    return written;
}

int reportProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t) {
    ZAZ_DownloadRecord* record = static_cast<ZAZ_DownloadRecord*>(user);
    if (record->abort) return 1;
    if (record->progress != nullptr) {
        record->progress(record, record->progressData, static_cast<double>(record->received),
                         static_cast<double>(downloaded));
    }
    return 0;
}

size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

void freeRecord(ZAZ_DownloadRecord* record) {
    if (record->file != nullptr) fclose(record->file);
    if (record->handle != nullptr) curl_easy_cleanup(record->handle);
    delete record;
}

// Runs the transfer and closes the file: true when libcurl reported success. A transfer stopped
// by the size limit leaves no file behind.
bool perform(ZAZ_DownloadRecord* record) {
    CURLcode result = curl_easy_perform(record->handle);
    if (record->file != nullptr) {
        if (fclose(record->file) != 0 && result == CURLE_OK) result = CURLE_WRITE_ERROR;
        record->file = nullptr;
    }
    if (record->overLimit || result == CURLE_FILESIZE_EXCEEDED) {
        ZIDAD_DebugPrintf("Download of %s refused: larger than the download size limit of %lld bytes\n",
                          record->url.c_str(), static_cast<long long>(record->limit));
        unlink(record->path.c_str());
    }
    return result == CURLE_OK;
}

// On a PC (a root folder is set) the portal service may be a server of the simulated box's
// network, named in "<root>/sys/quolt/net/portal"; a test's own setting comes first.
std::string portal() {
    DownloadSettings& s = settings();
    {
        std::lock_guard<std::mutex> hold(s.lock);
        if (s.portalSet || quoltRootFolder().empty()) return s.portal;
    }
    std::string named;
    if (FILE* file = fopen(quoltRootPath(kPortalFile).c_str(), "r")) {
        char line[256] = {};
        if (fgets(line, sizeof line, file) != nullptr) named = line;
        fclose(file);
    }
    while (!named.empty() && (named.back() == '\n' || named.back() == '\r' || named.back() == ' ')) named.pop_back();
    // Only a web address: the text goes into URLs, never anywhere else.
    bool web = named.compare(0, 7, "http://") == 0 || named.compare(0, 8, "https://") == 0;
    if (web && named.find_first_of(" \t\"'") == std::string::npos) return named;
    std::lock_guard<std::mutex> hold(s.lock);
    return s.portal;
}

}  // namespace

void zaz_curl_global_init(void) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

void zaz_curl_verify_peers(CURL* handle) {
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    DownloadSettings& s = settings();
    std::lock_guard<std::mutex> hold(s.lock);
    if (!s.caBundle.empty()) curl_easy_setopt(handle, CURLOPT_CAINFO, s.caBundle.c_str());
}

int64_t zaz_curl_apply_download_limits(CURL* handle) {
    DownloadSettings& s = settings();
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, s.lowSpeedBytes.load());
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, s.lowSpeedSeconds.load());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
    return s.limit.load();
}

int zaz_download_speed_kbits(uint64_t bytes, uint32_t elapsedMs) {
    if (elapsedMs == 0) return -1;
    return static_cast<int>(bytes / elapsedMs * 8);
}

ZAZ_DownloadRecord* ZAZ_DownloadInitialise(const char* url, const char* destination, const char* user,
                                           const char* password, int resume, ZAZ_DownloadProgress progress,
                                           void* progressData, struct curl_slist* headers) {
    if (url == nullptr || destination == nullptr) return nullptr;
    ZAZ_DownloadRecord* record = new (std::nothrow) ZAZ_DownloadRecord;
    if (record == nullptr) return nullptr;
    zaz_curl_global_init();
    record->handle = curl_easy_init();
    if (record->handle == nullptr) {
        delete record;
        return nullptr;
    }
    record->url = url;
    record->resume = resume != 0;
    record->progress = progress;
    record->progressData = progressData;
    // A destination that does not translate (a name leaving its drive, a drive not there) is
    // refused: it is never taken as a path of its own.
    char path[ZAZ_FS_PATH_SIZE];
    if (ZAZ_FsFilespecToPlatformPath(destination, path) != ZAZ_FS_OK) {
        freeRecord(record);
        return nullptr;
    }
    record->path = path;

    CURL* handle = record->handle;
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    record->limit = zaz_curl_apply_download_limits(handle);
    zaz_curl_verify_peers(handle);
    curl_easy_setopt(handle, CURLOPT_URL, record->url.c_str());
    if (headers != nullptr) curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, writeToFile);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, record);
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    // An error page is not the file asked for.
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, reportProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, record);
    if (user != nullptr && password != nullptr) {
        record->credentials = std::string(user) + ":" + password;
        curl_easy_setopt(handle, CURLOPT_USERPWD, record->credentials.c_str());
    }
    struct stat info;
    if (record->resume && stat(record->path.c_str(), &info) == 0 && info.st_size > 0) {
        record->resumeFrom = static_cast<uint64_t>(info.st_size);
        curl_easy_setopt(handle, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(info.st_size));
    }
    if (record->limit >= 0) {
        int64_t left = record->limit - static_cast<int64_t>(record->resumeFrom);
        curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(left > 0 ? left : 0));
    }
    return record;
}

int ZAZ_DownloadStart(ZAZ_DownloadRecord* record) {
    if (record == nullptr) return 0;
    bool ok = perform(record);
    freeRecord(record);
    return ok ? 1 : 0;
}

void ZAZ_DownloadLimit(int64_t bytes) {
    if (bytes <= 0) settings().limit = ZAZ_DOWNLOAD_DEFAULT_LIMIT;
    else if (bytes <= ZAZ_DOWNLOAD_DEFAULT_LIMIT) settings().limit = bytes;
}

void ZAZ_DownloadSetCABundle(const char* path) {
    DownloadSettings& s = settings();
    std::lock_guard<std::mutex> hold(s.lock);
    s.caBundle = path != nullptr && path[0] != '\0' ? quoltRootPath(path) : std::string();
}

void ZAZ_DownloadSetLowSpeedLimit(long bytesPerSecond, long seconds) {
    settings().lowSpeedBytes = bytesPerSecond;
    settings().lowSpeedSeconds = seconds;
}

int ZAZ_InternetPing(const char* host, int count) {
    if (host == nullptr) return -1;
    std::string times = std::to_string(count);
    const char* argv[] = {zaz_tool("/etc/iceinternetping"), host, times.c_str(), nullptr};
    return zaz_run_tool(argv);
}

int ZAZ_CheckInternetConnection(const char* url) { return ZAZ_CheckInternetConnection(url, 0, nullptr); }

int ZAZ_CheckInternetConnection(const char* url, unsigned timeoutSeconds, const char* userAgent) {
    zaz_curl_global_init();
    CURL* handle = curl_easy_init();
    if (handle == nullptr) return 0;
    std::string target = url != nullptr ? std::string(url) : portal() + "/";
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_URL, target.c_str());
    curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, timeoutSeconds > 0 ? static_cast<long>(timeoutSeconds) : kCheckTimeoutSeconds);
    if (userAgent != nullptr && userAgent[0] != 0) curl_easy_setopt(handle, CURLOPT_USERAGENT, userAgent);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, discard);
    zaz_curl_verify_peers(handle);
    CURLcode result = curl_easy_perform(handle);
    curl_easy_cleanup(handle);
    return result == CURLE_OK ? 1 : 0;
}

int ZAZ_InternetDoSpeedTest(const char* url) { return ZAZ_InternetDoSpeedTest(url, 0, nullptr); }

int ZAZ_InternetDoSpeedTest(const char* url, unsigned timeoutSeconds, const char* userAgent) {
    std::string path = quoltRootPath(kSpeedTestFile);
    zaz_system_command_mkdir_parents(path.substr(0, path.rfind('/')).c_str(), 0755);
    ZAZ_DownloadRecord* record =
        ZAZ_DownloadInitialise(url, path.c_str(), nullptr, nullptr, 0, nullptr, nullptr, nullptr);
    if (record == nullptr) return 0;
    if (timeoutSeconds > 0) curl_easy_setopt(record->handle, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds));
    if (userAgent != nullptr && userAgent[0] != 0) curl_easy_setopt(record->handle, CURLOPT_USERAGENT, userAgent);
    ZIDAD_Time_t before = ZIDAD_Time();
    bool ok = perform(record);
    ZIDAD_Time_t elapsed = ZIDAD_TimeSubtract(ZIDAD_Time(), before);
    uint64_t bytes = record->received;
    freeRecord(record);
    if (!ok) {
        unlink(path.c_str());
        return 0;
    }
    int speed = zaz_download_speed_kbits(bytes, elapsed);
    ZIDAD_DebugPrintf("%lu bytes retrieved\n", static_cast<unsigned long>(bytes));
    unlink(path.c_str());
    return speed;
}

void ZAZ_InternetPostConnectivityLog(void) {
    zaz_curl_global_init();
    CURL* handle = curl_easy_init();
    if (handle == nullptr) {
        IP_ERROR("\n* COULD NOT INIT CURL ");
        return;
    }
    std::string url = portal() + "/tvservice.aspx";
    const char* mac = ZAZ_DiagnosticGetMacAddress();
    if (mac == nullptr) {
        IP_ERROR("\n*ZAZ_DiagnosticGetMacAddress returned null");
        curl_easy_cleanup(handle);
        return;
    }
    std::string body = mac;
    char customer[256] = {};
    Profile_GetCustomerName(customer);
    std::string agent = std::string("INTRO (") + customer + ";" + kProductCode + ";" +
                        std::to_string(ZAZ_SOFTWARE_VERSION) + ";kt41;" + body + ") OUTRO";
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, kCheckTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, discard);
    zaz_curl_verify_peers(handle);
    curl_easy_perform(handle);
    curl_easy_cleanup(handle);
}

int ZAZ_InternetGetTimeOffset(void) {
    const char* argv[] = {zaz_tool("/bin/ntpdate"), "-q", kNtpPool, nullptr};
    pid_t pid = 0;
    FILE* output = zaz_popen_tool(argv, "r", &pid);
    if (output == nullptr) return 0;
    std::string kept;
    char line[512];
    while (fgets(line, sizeof line, output) != nullptr) {
        if (strstr(line, "ntpdate") != nullptr) kept += line;
    }
    zaz_pclose_command(output, pid);
    std::string resultPath = quoltRootPath(kNtpResult);
    zaz_system_command_mkdir_parents(resultPath.substr(0, resultPath.rfind('/')).c_str(), 0755);
    FILE* result = fopen(resultPath.c_str(), "w");
    if (result != nullptr) {
        fputs(kept.c_str(), result);
        fclose(result);
    }
    // Like a filter through grep: no line of ntpdate's own means no answer.
    if (kept.empty()) return 0;
    result = fopen(resultPath.c_str(), "r");
    if (result == nullptr) return 0;
    char first[501] = {};
    if (fgets(first, sizeof first, result) == nullptr) first[0] = '\0';
    fclose(result);
    const char* offset = strstr(first, "offset");
    if (offset == nullptr || strstr(offset, "sec") == nullptr) return 0;
    return atoi(offset + 6);
}

int ZAZ_IsStartUrlValid(void) { return 0; }
int ZAZ_UpdateProfileFiles(void) { return 0; }
int ZAZ_IsIPTVEnabled(void) { return 0; }
void ZAZ_InternetPostChannelInfoLog(void) {}
void ZAZ_InternetPostPortalUrlLog(void) {}
void ZAZ_InternetPostExtendedTvLog(void) {}

std::string zaz_internet_portal(void) { return portal(); }

void zaz_internet_set_portal(const char* base) {
    DownloadSettings& s = settings();
    std::lock_guard<std::mutex> hold(s.lock);
    s.portal = base != nullptr ? base : kDefaultPortal;
    s.portalSet = base != nullptr;
}
