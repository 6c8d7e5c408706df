/*
 * Writes the input out as a settings file, loads it and looks up each entry by name, then sets one
 * value cut from the same input and loads the file again.
 */
#include "tests/fuzz/FuzzTargets.h"

#include "porting/system/zaz_fs_config.h"

#include <cstdio>
#include <string>

unsigned fuzzNameValues(const uint8_t* data, size_t size) {
    static const std::string path = std::string(fuzzRootFolder()) + "/settings.conf";
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    fwrite(data, 1, size, file);
    fclose(file);

    unsigned h = 0;
    // The path is the same in every run, so what was loaded for an earlier input is dropped before
    // this load.
    zaz_fs_config_clear();
    ZAZ_FsConfigList* list = ZAZ_FsConfigLoad(path.c_str());
    if (list != nullptr) {
        for (ZAZ_FsConfigEntry* entry = *list; entry != nullptr; entry = entry->next) {
            char value[ZAZ_FS_CONFIG_VALUE_SIZE] = {};
            ZAZ_FsConfigGetValue(path.c_str(), entry->name, value);
            h = h * 31u + static_cast<unsigned char>(value[0]);
        }
    }
    // A change rewrites the whole file; what is read back must parse again.
    std::string name(reinterpret_cast<const char*>(data), size < 12 ? size : 12);
    // The first 12 bytes are the name and up to 20 more the value: 15 bytes of input give 12 and
    // 3, while 12 or fewer leave the value empty.
    std::string value(reinterpret_cast<const char*>(data) + (size < 12 ? size : 12), size > 12 ? (size - 12 < 20 ? size - 12 : 20) : 0);
    // Assigning from the C string cuts the text at its first zero byte.
    name = name.c_str();
    value = value.c_str();
    h += static_cast<unsigned>(ZAZ_FsConfigSetValue(path.c_str(), name.c_str(), value.c_str()));
    zaz_fs_config_clear();
    if (ZAZ_FsConfigLoad(path.c_str()) != nullptr) ++h;
    zaz_fs_config_clear();
    return h;
}
