#include "porting/system/zaz_tulve.h"

#include "porting/system/zaz_download_private.h"
#include "porting/system/zaz_filesystem.h"
#include "porting/system/zaz_system_command.h"
#include "profile/ProfileAccessors.h"
#include "utilities/os/quolt_root.h"
#include "utilities/os/zidad_debug.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace {

const char kDownloadFolder[] = "/root/tulve";
const char kPingFile[] = "ping.me";

struct TulveState {
    std::mutex lock;  // guards activePath
    std::string activePath;
    std::atomic<bool> active{false};
    std::atomic<bool> stop{false};
    std::atomic<bool> folderPrepared{false};
    std::atomic<uint16_t> postfix{0};
};

TulveState& state() {
    static TulveState* made = new TulveState;
    return *made;
}

std::string downloadFolder() { return quoltRootPath(kDownloadFolder); }

void setActivePath(const std::string& path) {
    TulveState& s = state();
    std::lock_guard<std::mutex> hold(s.lock);
    s.activePath = path;
}

std::string activePath() {
    TulveState& s = state();
    std::lock_guard<std::mutex> hold(s.lock);
    return s.activePath;
}

// The local file of a remote path, or "" when the path would leave the download folder.
std::string confinedLocalPath(const char* remotePath) {
    if (remotePath == nullptr || remotePath[0] != '/' || !zaz_fs_path_stays_inside(remotePath)) return std::string();
    if (strlen(kDownloadFolder) + strlen(remotePath) >= ZAZ_TULVE_PATH_SIZE) return std::string();
    return downloadFolder() + remotePath;
}

// One update server of the software profile (server n is the profile's entry n + 1).
struct UpdateServer {
    char type[128] = {};
    char address[128] = {};
    char user[32] = {};
    char password[32] = {};
};

UpdateServer readServer(int server) {
    UpdateServer details;
    Profile_GetWebServerType(details.type, server + 1);
    Profile_GetWebDownloadAddress(details.address, server + 1);
    Profile_GetWebUserName(details.user, server + 1);
    Profile_GetWebUserPassword(details.password, server + 1);
    return details;
}

// Secure FTP servers are not used.
bool usable(const UpdateServer& server) {
    return strstr(server.type, "SERVER_FTP_BASIC_TYPE") != nullptr ||
           strstr(server.type, "SERVER_FTP_SECURE_TYPE") == nullptr;
}

// The update folder on the servers: the DCF name without its extension, with the postfix.
std::string remoteDirectory() {
    char name[64] = {};
    Profile_GetDcfName(name);
    std::string directory(name);
    size_t dot = directory.rfind('.');
    if (dot != std::string::npos) directory.resize(dot);
    uint16_t postfix = state().postfix.load();
    if (postfix != 0) {
        char suffix[8];
        snprintf(suffix, sizeof suffix, "_%03u", static_cast<unsigned>(postfix % 1000));
        directory += suffix;
    }
    return directory;
}

// A path for a URL: every byte but letters, digits, "-._~" and "/" percent-encoded.
std::string escapePath(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (unsigned char c : path) {
        if (isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 15];
        }
    }
    return escaped;
}

struct FtpTransfer {
    std::string path;
    ZAZ_FsHandle file = nullptr;
    int64_t limit = -1;     // the download size limit; negative: none
    uint64_t received = 0;
    bool overLimit = false;
};

size_t ftpWrite(char* data, size_t size, size_t count, void* user) {
    FtpTransfer* transfer = static_cast<FtpTransfer*>(user);
    size_t bytes = size * count;
    if (state().stop.load()) return 0;
    if (transfer->limit >= 0 && transfer->received + bytes > static_cast<uint64_t>(transfer->limit)) {
        transfer->overLimit = true;
        return 0;
    }
    if (transfer->file == nullptr) {
        std::string folder = transfer->path.substr(0, transfer->path.rfind('/'));
        zaz_system_command_mkdir_parents(folder.c_str(), 0755);
        if (ZAZ_FsOpenAbsoluteNameFile(transfer->path.c_str(), ZAZ_FS_OPEN_TRUNCATE, &transfer->file) != ZAZ_FS_OK) {
            return 0;
        }
    }
    uint32_t written = 0;
    if (ZAZ_FsWrite(transfer->file, data, static_cast<uint32_t>(bytes), &written) != ZAZ_FS_OK || written != bytes) {
        return 0;
    }
    transfer->received += bytes;
    return bytes;
}

int ftpProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return state().stop.load() ? 1 : 0; }

// Fetches the remote file of the server's update folder into the active download file: 0 on
// success, 1 on failure or when stopped (the stop request is then cleared).
int ftpTransfer(const UpdateServer& server, const char* remoteFile) {
    TulveState& s = state();
    std::string url = std::string("ftp://") + server.address + "/" + escapePath(remoteDirectory()) + "/" +
                      escapePath(remoteFile);
    std::string credentials = std::string(server.user) + ":" + server.password;
    zaz_curl_global_init();
    CURL* handle = curl_easy_init();
    if (handle == nullptr) return 1;
    FtpTransfer transfer;
    transfer.path = activePath();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_USERPWD, credentials.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, ftpWrite);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, ftpProgress);
    // The limits of every download: connect time-out, low-speed limit, size limit.
    transfer.limit = zaz_curl_apply_download_limits(handle);
    if (transfer.limit >= 0) curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.limit));
    s.active = true;
    CURLcode result = curl_easy_perform(handle);
    s.active = false;
    curl_easy_cleanup(handle);
    if (transfer.file != nullptr) ZAZ_FsCloseFile(transfer.file);
    if (transfer.overLimit || result == CURLE_FILESIZE_EXCEEDED) {
        ZIDAD_DebugPrintf("Download of %s refused: larger than the download size limit of %lld bytes\n", remoteFile,
                          static_cast<long long>(transfer.limit));
        ZAZ_FsDeleteFile(transfer.path.c_str());
    }
    if (s.stop.exchange(false)) return 1;
    return result == CURLE_OK ? 0 : 1;
}

}  // namespace

int ZAZ_TulveGetRegisteredUpdateServerCount(void) {
    for (int server = 0; server < ZAZ_TULVE_SERVERS; ++server) {
        char address[128] = {};
        Profile_GetWebDownloadAddress(address, server + 1);
        if (address[0] == '\0') return server;
    }
    return -1;
}

int ZAZ_TulveCheckServerConnection(int server, uint16_t postfix) {
    TulveState& s = state();
    if (postfix >= 999 || server < 0 || server >= ZAZ_TULVE_SERVERS) return 0;
    s.postfix = postfix;
    if (!s.folderPrepared.load()) {
        char oui[64] = {};
        Profile_GetOui(oui);
        std::string folder = downloadFolder() + "/" + oui;
        bool made = zaz_system_command_mkdir_parents(folder.c_str(), 0755) == 0 &&
                    zaz_system_command_mkdir_parents((folder + "/images").c_str(), 0755) == 0;
        s.folderPrepared = made;
    }
    std::string ping = downloadFolder() + "/" + kPingFile;
    setActivePath(ping);
    ZAZ_FsDeleteFile(ping.c_str());
    UpdateServer details = readServer(server);
    if (!usable(details)) return 0;
    return ftpTransfer(details, kPingFile) == 0 ? 1 : 0;
}

int ZAZ_TulveDownload(int server, const char* remotePath, int* status, char* localPath, unsigned localPathSize) {
    int result = 1;
    std::string local = confinedLocalPath(remotePath);
    if (local.empty()) {
        ZIDAD_DebugPrintf("Remote path refused: it leaves the download folder\n");
    } else if (server >= 0 && server < ZAZ_TULVE_SERVERS) {
        setActivePath(local);
        ZAZ_FsDeleteFile(local.c_str());
        UpdateServer details = readServer(server);
        if (usable(details)) result = ftpTransfer(details, remotePath + 1);
    }
    if (status != nullptr) *status = result;
    if (result == 0 && localPath != nullptr && localPathSize > 0) snprintf(localPath, localPathSize, "%s", local.c_str());
    return result;
}

const char* ZAZ_TulveGetLocalFilePath(const char* remotePath) {
    static thread_local std::string text;
    text = confinedLocalPath(remotePath);
    if (text.empty()) return nullptr;
    text.resize(text.rfind('/') + 1);
    return text.c_str();
}

const char* ZAZ_TulveGetLocalFilePathAndName(const char* remotePath) {
    static thread_local std::string text;
    text = confinedLocalPath(remotePath);
    return text.empty() ? nullptr : text.c_str();
}

int ZAZ_TulveDeleteDownloadedFile(const char* localPath) {
    std::string folder = downloadFolder() + "/";
    if (localPath == nullptr || strncmp(localPath, folder.c_str(), folder.size()) != 0 ||
        !zaz_fs_path_stays_inside(localPath + folder.size())) {
        return 0;
    }
    ZAZ_FsError result = ZAZ_FsDeleteFile(localPath);
    return result == ZAZ_FS_OK || result == ZAZ_FS_NOT_FOUND ? 1 : 0;
}

int ZAZ_TulveReadBytesFromRam(void* buffer, uint32_t size, uint32_t offset) {
    if (buffer == nullptr) return 0;
    FILE* file = fopen(activePath().c_str(), "rb");
    if (file == nullptr) return 0;
    bool ok = fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 && fread(buffer, 1, size, file) == size;
    fclose(file);
    return ok ? 1 : 0;
}

int ZAZ_TulveIsDownloadActive(void) { return state().active.load() ? 1 : 0; }

int ZAZ_TulveGetActiveDownloadFileSize(void) {
    if (!state().active.load()) return -1;
    ZAZ_FsStatBuffer info;
    if (ZAZ_FsStatFile(activePath().c_str(), &info) != ZAZ_FS_OK) return 0;
    return static_cast<int>(info.sizeLow);
}

void ZAZ_TulveStopActiveDownloadAction(void) { state().stop = true; }

void zaz_tulve_reset(void) {
    TulveState& s = state();
    s.folderPrepared = false;
    s.postfix = 0;
    s.stop = false;
    setActivePath(std::string());
}
