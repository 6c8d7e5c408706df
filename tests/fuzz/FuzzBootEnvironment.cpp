#include "tests/fuzz/FuzzTargets.h"

#include "platform/kernel/plat_block.h"
#include "porting/system/zaz_cfe_env.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The flash partition "nvram" (number 2) in the root folder, made once.
std::string nvramImage() {
    static const std::string path = [] {
        fuzzRootFolder();
        plat_add_flash_image(2, "nvram", 0x20000);
        zaz_CfeEnvInit();
        return std::string(fuzzRootFolder()) + "/dev/mtd2";
    }();
    return path;
}

// The names of the variable records the input holds (what follows the flags byte up to "=").
std::vector<std::string> namesIn(const uint8_t* data, size_t size) {
    std::vector<std::string> names;
    for (size_t at = 0; at + 3 < size && names.size() < 8; ++at) {
        if (data[at] != 1) continue;
        const uint8_t* text = data + at + 3;
        const uint8_t* end = data + size;
        const uint8_t* equals = static_cast<const uint8_t*>(memchr(text, '=', static_cast<size_t>(end - text)));
        if (equals != nullptr && equals > text && equals - text < 64) names.emplace_back(text, equals);
    }
    names.push_back("ETH0_HWADDR");
    return names;
}

}  // namespace

unsigned fuzzBootEnvironment(const uint8_t* data, size_t size) {
    std::string path = nvramImage();
    std::vector<uint8_t> area(ZAZ_CFE_ENV_AREA + 64, 0xFF);
    memcpy(area.data(), data, size < area.size() ? size : area.size());
    FILE* image = fopen(path.c_str(), "r+b");
    if (image == nullptr) return 0;
    fwrite(area.data(), 1, area.size(), image);
    fclose(image);

    unsigned h = 0;
    char value[ZAZ_CFE_VALUE_SIZE];
    std::vector<std::string> names = namesIn(data, size);
    for (const std::string& name : names) h = h * 31u + static_cast<unsigned>(read_cfe_env(name.c_str(), value));
    // Writes of a shorter, an equal and a longer value; each must read back as written.
    static const char* const values[] = {"", "x", "00:11:22:33:44:55", "a-value-long-enough-to-move-the-record"};
    for (size_t i = 0; i < names.size(); ++i) {
        const char* written = values[(i + size) % 4];
        if (write_cfe_env(names[i].c_str(), written) == 1) {
            if (read_cfe_env(names[i].c_str(), value) != 1 || strcmp(value, written) != 0) __builtin_trap();
            ++h;
        }
    }
    return h;
}
