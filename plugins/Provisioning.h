// The plug-ins' provisioning file, DAVED_DIR/provisioning: what the device-identity and VOD
// plug-ins need that must not be built into them. Read only when it is a plain file (not a link)
// of the receiver's user that no one else may read or write (mode 0600 or stricter); otherwise,
// or when it is missing, the plug-ins have none of it. Lines ("#" comments):
//   device-constant <32 lowercase hexadecimal digits>
//   identity-server <https://... address of the portal authentication server>
//   vod-service <service id> <API key> <destination type>
#ifndef PLUGINS_PROVISIONING_H
#define PLUGINS_PROVISIONING_H

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace plugins {

struct VodService {
    long id = 0;
    std::string apiKey;
    long destinationType = 0;
};

struct Provisioning {
    std::string deviceConstant;
    std::string identityServer;
    std::vector<VodService> vodServices;
};

// The file's text, or false when there is none the receiver may trust.
inline bool readProvisioningFile(const std::string& path, std::string& text) {
    // Non-blocking, so that a named pipe there is refused rather than waited on.
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info = {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() || (info.st_mode & 077) != 0 ||
        info.st_size > 64 * 1024) {
        std::printf("Provisioning, %s refused: not the receiver's own private file\n", path.c_str());
        close(fd);
        return false;
    }
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
    close(fd);
    return n == 0;
}

inline bool isLowerHex(const std::string& text) {
    return text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Reads DAVED_DIR/provisioning (empty values when it is missing or refused); bad lines are dropped.
inline Provisioning loadProvisioning() {
    Provisioning provisioning;
    const char* dir = std::getenv("DAVED_DIR");
    std::string text;
    if (!dir || !*dir || !readProvisioningFile(std::string(dir) + "/provisioning", text)) return provisioning;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string key;
        if (!(words >> key) || key[0] == '#') continue;
        if (key == "device-constant") {
            std::string value;
            if (words >> value && value.size() == 32 && isLowerHex(value)) provisioning.deviceConstant = value;
        } else if (key == "identity-server") {
            std::string value;
            if (words >> value && value.compare(0, 8, "https://") == 0 && value.size() > 8) {
                if (value.back() != '/') value += '/';
                provisioning.identityServer = value;
            }
        } else if (key == "vod-service") {
            VodService service;
            if (words >> service.id >> service.apiKey >> service.destinationType) provisioning.vodServices.push_back(service);
        }
    }
    return provisioning;
}

}  // namespace plugins

#endif
