#include "tests/fuzz/FuzzTargets.h"

#include "porting/system/zaz_vcp.h"
#include "utilities/os/QuietOutput.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void prepare() {
    static const bool done = [] {
        std::string root = fuzzRootFolder();
        mkdir((root + "/root").c_str(), 0755);
        mkdir((root + "/root/rootfs_frequent_rw").c_str(), 0755);
        mkdir((root + "/root/rootfs_rarely_rw").c_str(), 0755);
        return true;
    }();
    (void)done;
}

}  // namespace

// Input: the first byte chooses the command; the rest is its argument text (MAC address
// settings and uploads, up to the first zero byte) or the bytes of an HDCP key upload (the
// first two of them the length the station announced).
unsigned fuzzProductionCommands(const uint8_t* data, size_t size) {
    prepare();
    if (size == 0) return 0;
    QuietOutput quiet;
    const uint8_t* rest = data + 1;
    size_t length = size - 1;
    std::string text(reinterpret_cast<const char*>(rest), strnlen(reinterpret_cast<const char*>(rest), length));
    switch (data[0] % 3) {
    case 0:
        vcpMacAddressUpload(&text[0]);
        return 1;
    case 1:
        vcpSetMacAddress(&text[0]);
        return 2;
    default: {
        if (length < 2) return 3;
        uint32_t announced = (uint32_t(rest[0]) << 8) | rest[1];
        const char* reply = zaz_vcp_store_hdcp_upload(rest + 2, static_cast<uint32_t>(length - 2), announced);
        return static_cast<unsigned>(strlen(reply));
    }
    }
}
