// The USB image loader's file checks: an upgrade file on a stick (the input after its first two
// bytes, as "upgrade.bin" or, by the first byte's low bit, "force_upgrade.bin"), with a signature
// file beside it when the second byte is not 0 (its first that many bytes), searched for and
// checked as the upgrade from a USB drive does: header, version, name, size, CRC and signature.
#include "tests/fuzz/FuzzTargets.h"

#include "porting/system/zaz_filesystem.h"
#include "update/SoftwareUpgrader.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace {

void put(const std::string& path, const uint8_t* data, size_t size) {
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

}  // namespace

unsigned fuzzUsbImage(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static const std::string stick = std::string(fuzzRootFolder()) + "/stick";
    mkdir(stick.c_str(), 0755);
    zaz_fs_set_initialised(true);
    const std::string forced = stick + "/force_upgrade.bin", normal = stick + "/upgrade.bin";
    std::remove(forced.c_str());
    std::remove(normal.c_str());
    std::remove((forced + ".sig").c_str());
    std::remove((normal + ".sig").c_str());
    const std::string& image = (data[0] & 1) != 0 ? forced : normal;
    size_t signature = std::min<size_t>(data[1], size - 2);
    put(image, data + 2, size - 2);
    if (data[1] != 0) put(image + ".sig", data + 2, signature);
    SoftwareUpgrader upgrader;
    bool isForced = false;
    long version = 0;
    unsigned h = upgrader.searchForSoftwareUpgrade(stick.c_str(), long(data[0] >> 1), "/0009E5/quolt_box.dcf", isForced, version) ? 1 : 0;
    return h * 31 + unsigned(version) + (isForced ? 7 : 0);
}
