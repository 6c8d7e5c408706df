// The device-identity plug-in ("application/macid"): the MAC address, and the identification
// with the portal's authentication server, whose address and the product's device constant come
// from the provisioning file (none: "identify" fails with code 5). The server must be https (the
// download verifies it against the receiver's CA bundle); its key line is taken only when it holds
// 1 to 255 letters and digits (cut at its line end).
#include "plugins/PluginSupport.h"
#include "plugins/Provisioning.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

struct ZAZ_DownloadRecord;
struct curl_slist;
typedef void (*ZAZ_DownloadProgress)(ZAZ_DownloadRecord* record, void* userData, double written, double downloaded);
extern "C" {
ZAZ_DownloadRecord* ZAZ_DownloadInitialise(const char* url, const char* destination, const char* user, const char* password, int resume,
                                           ZAZ_DownloadProgress progress, void* progressData, struct curl_slist* headers);
int ZAZ_DownloadStart(ZAZ_DownloadRecord* record);
}

namespace {

jsplugin_callbacks* daved_callbacks = nullptr;
const char* const global_names[] = {nullptr};
const char* const object_types[] = {"application/macid", nullptr};

char s_mac[20] = {0};
char s_identifier[256] = {0};

const char* macText(size_t most) {
    if (!s_mac[0]) {
        const char* mac = getMacId();
        std::snprintf(s_mac, most + 1 < sizeof s_mac ? most + 1 : sizeof s_mac, "%s", mac ? mac : "");
    }
    return s_mac;
}

std::string md5Hex(const std::string& text) {
    unsigned char digest[64] = {0};
    int length = getMD5DigestLength();
    if (length <= 0 || length > int(sizeof digest)) return "";
    if (!calculateMD5(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest)) return "";
    std::string hex;
    char pair[3];
    for (int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

std::string tempFolder() {
    const char* temp = std::getenv("DAVED_TEMP");
    if (temp && *temp) return temp;
    const char* home = std::getenv("DAVED_HOME");
    return home ? home : "";
}

// A fresh file of the answer: what an earlier identification left is never read as this one's.
bool download(const std::string& url, const std::string& file) {
    std::remove(file.c_str());
    ZAZ_DownloadRecord* record = ZAZ_DownloadInitialise(url.c_str(), file.c_str(), nullptr, nullptr, 0, nullptr, nullptr, nullptr);
    return record && ZAZ_DownloadStart(record);
}

// The first line of a file (at most 255 bytes), without its line end; false when unreadable.
bool firstLine(const std::string& path, std::string& line) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char buffer[256] = {0};
    bool read = std::fgets(buffer, sizeof buffer, file) != nullptr;
    std::fclose(file);
    line = read ? buffer : "";
    size_t end = line.find_first_of("\r\n");
    if (end != std::string::npos) line.erase(end);
    return true;
}

bool isKey(const std::string& line) {
    if (line.empty() || line.size() > 255) return false;
    for (char c : line)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string percentEncoded(const std::string& text) {
    std::string out;
    char escape[4];
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else {
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            out += escape;
        }
    }
    return out;
}

int identify(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value* result) {
    std::memset(s_identifier, 0, sizeof s_identifier);
    plugins::Provisioning provisioning = plugins::loadProvisioning();
    if (provisioning.deviceConstant.empty() || provisioning.identityServer.empty()) {
        std::printf("DeviceIdPlugin, no provisioned identity server\n");
        return JSP_CALL_FAILED_5;
    }
    std::string hash = md5Hex(std::string(macText(17)) + provisioning.deviceConstant);
    std::string folder = tempFolder();
    if (hash.empty() || folder.empty()) return JSP_CALL_FAILED_5;
    std::string keyFile = folder + "/auth_key";
    if (!download(provisioning.identityServer + "?cmd=init&device=" + hash, keyFile)) return JSP_CALL_FAILED_5;
    std::string line;
    if (!firstLine(keyFile, line) || !isKey(line)) return JSP_CALL_FAILED_5;
    std::string checksum = md5Hex(hash + line);
    std::string answerFile = folder + "/temp.txt";
    if (!download(provisioning.identityServer + "?cmd=challenge&checksum=" + checksum + "&key=" + percentEncoded(line), answerFile))
        return JSP_CALL_FAILED_5;
    FILE* answer = std::fopen(answerFile.c_str(), "rb");
    if (!answer) {
        // An empty answer leaves no file: not known.
        std::snprintf(s_identifier, sizeof s_identifier, "0");
        return plugins::textValue(result, s_identifier, JSP_CALL_VALUE);
    }
    int first = std::fgetc(answer);
    std::fclose(answer);
    std::snprintf(s_identifier, sizeof s_identifier, "%s", first == '1' ? hash.c_str() : "0");
    // The engine copies the text at once: the library's buffer serves until the next call.
    return plugins::textValue(result, s_identifier, JSP_CALL_VALUE);
}

int getMacIdCall(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value* result) {
    return plugins::textValue(result, macText(20), JSP_CALL_VALUE);
}

int getter(jsplugin_obj* obj, const char* name, jsplugin_value* result) {
    if (std::strcmp(name, "version") == 0) return plugins::numberValue(result, 1.0);
    if (std::strcmp(name, "getMACID") == 0) return plugins::method(daved_callbacks, obj, getMacIdCall, result);
    if (std::strcmp(name, "identify") == 0) return plugins::method(daved_callbacks, obj, identify, result);
    return JSP_GET_NOTFOUND;
}

jsplugin_cap cap = plugins::statelessCapabilities<getter>(global_names, object_types);

}  // namespace

QUOLT_PLUGIN_ENTRY int jsplugin_capabilities(jsplugin_cap** result, jsplugin_callbacks* callbacks) {
    return plugins::offerCapabilities(cap, result, daved_callbacks, callbacks);
}
