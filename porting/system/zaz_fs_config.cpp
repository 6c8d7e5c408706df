#include "porting/system/zaz_fs_config.h"

#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <cstdio>
#include <new>
#include <string>
#include <strings.h>
#include <unistd.h>

namespace {

ZAZ_FsConfigList g_list = nullptr;

bool isTokenCharacter(char c, bool inValue) {
    if (isalnum(static_cast<unsigned char>(c))) return true;
    if (inValue && c == '=') return true;
    return strchr(".;-_/\\:?&(),", c) != nullptr && c != '\0';
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

char* copyText(const char* begin, size_t length) {
    char* text = new (std::nothrow) char[length + 1];
    if (text == nullptr) return nullptr;
    memcpy(text, begin, length);
    text[length] = '\0';
    return text;
}

// Stores a setting: an exact name match takes the value, a new name goes to the front.
bool store(ZAZ_FsConfigList* list, const char* name, size_t nameLength, const char* value, size_t valueLength) {
    char* newValue = copyText(value, valueLength);
    if (newValue == nullptr) return false;
    for (ZAZ_FsConfigEntry* entry = *list; entry != nullptr; entry = entry->next) {
        if (strlen(entry->name) == nameLength && memcmp(entry->name, name, nameLength) == 0) {
            delete[] entry->value;
            entry->value = newValue;
            return true;
        }
    }
    ZAZ_FsConfigEntry* entry = new (std::nothrow) ZAZ_FsConfigEntry;
    char* newName = copyText(name, nameLength);
    if (entry == nullptr || newName == nullptr) {
        delete entry;
        delete[] newName;
        delete[] newValue;
        return false;
    }
    entry->name = newName;
    entry->value = newValue;
    entry->next = *list;
    *list = entry;
    return true;
}

bool isIgnoredValue(const char* value, size_t length) {
    return (length == 15 && memcmp(value, "255.255.255.255", 15) == 0) || (length == 7 && memcmp(value, "0.0.0.0", 7) == 0);
}

}  // namespace

int ZAZ_FsConfigGetTok(char** position, int* remaining, char** tokenStart, char** tokenEnd, int state) {
    bool inValue = state == ZAZ_FS_CONFIG_VALUE;
    char* p = *position;
    char* end = p + *remaining;
    while (p < end && isBlank(*p)) ++p;
    if (p == end) {
        *position = p;
        *remaining = 0;
        return ZAZ_FS_CONFIG_REFILL;
    }
    if (isLineEnd(*p)) {
        *position = p + 1;
        *remaining = static_cast<int>(end - p - 1);
        return ZAZ_FS_CONFIG_END_OF_LINE;
    }
    char* start = p;
    if (!isTokenCharacter(*p, inValue)) {
        *tokenStart = start;
        *tokenEnd = p + 1;
        *position = p + 1;
        *remaining = static_cast<int>(end - p - 1);
        return ZAZ_FS_CONFIG_TOKEN;
    }
    while (p < end && isTokenCharacter(*p, inValue)) ++p;
    if (p == end) {
        // The token may go on after the window: scan it again once the window is refilled.
        *position = start;
        *remaining = static_cast<int>(end - start);
        return ZAZ_FS_CONFIG_REFILL;
    }
    *tokenStart = start;
    *tokenEnd = p;
    *position = p;
    *remaining = static_cast<int>(end - p);
    return ZAZ_FS_CONFIG_TOKEN;
}

ZAZ_FsError ZAZ_FsConfigFillBuffer(FILE* file, char* window, char** position, int* remaining) {
    if (*remaining > 0 && *position != window) memmove(window, *position, static_cast<size_t>(*remaining));
    *position = window;
    size_t room = static_cast<size_t>(ZAZ_FS_CONFIG_WINDOW - *remaining);
    size_t got = room > 0 ? fread(window + *remaining, 1, room, file) : 0;
    *remaining += static_cast<int>(got);
    return got > 0 ? ZAZ_FS_OK : ZAZ_FS_FAILURE;
}

ZAZ_FsError ZAZ_FsConfigParseNameValues(FILE* file, ZAZ_FsConfigList* list) {
    if (file == nullptr || list == nullptr) return ZAZ_FS_FAILURE;
    char window[ZAZ_FS_CONFIG_WINDOW];
    char* position = window;
    int remaining = 0;
    if (ZAZ_FsConfigFillBuffer(file, window, &position, &remaining) != ZAZ_FS_OK) return ZAZ_FS_FAILURE;
    int state = ZAZ_FS_CONFIG_NAME;
    char name[ZAZ_FS_CONFIG_WINDOW];
    size_t nameLength = 0;
    for (;;) {
        char* start = nullptr;
        char* end = nullptr;
        int found = ZAZ_FsConfigGetTok(&position, &remaining, &start, &end, state);
        if (found == ZAZ_FS_CONFIG_END_OF_LINE) {
            state = ZAZ_FS_CONFIG_NAME;
            continue;
        }
        if (found == ZAZ_FS_CONFIG_REFILL) {
            if (ZAZ_FsConfigFillBuffer(file, window, &position, &remaining) != ZAZ_FS_OK) return ZAZ_FS_OK;
            continue;
        }
        size_t length = static_cast<size_t>(end - start);
        switch (state) {
            case ZAZ_FS_CONFIG_NAME:
                if (length >= 2 && start[0] == '/' && start[1] == '/') {
                    state = ZAZ_FS_CONFIG_SKIP;
                } else {
                    // The name is kept apart: a refill may move the window under it.
                    memcpy(name, start, length);
                    nameLength = length;
                    state = ZAZ_FS_CONFIG_EQUALS;
                }
                break;
            case ZAZ_FS_CONFIG_EQUALS:
                state = start[0] == '=' ? ZAZ_FS_CONFIG_VALUE : ZAZ_FS_CONFIG_SKIP;
                break;
            case ZAZ_FS_CONFIG_VALUE:
                if (!isIgnoredValue(start, length) && !store(list, name, nameLength, start, length)) {
                    return ZAZ_FS_FAILURE;
                }
                state = ZAZ_FS_CONFIG_SKIP;
                break;
            default:
                break;
        }
    }
}

ZAZ_FsConfigList* ZAZ_FsConfigLoad(const char* path) {
    FILE* file = path != nullptr ? fopen(path, "rb") : nullptr;
    if (file == nullptr) return &g_list;
    ZAZ_FsError parsed = ZAZ_FsConfigParseNameValues(file, &g_list);
    fclose(file);
    return parsed == ZAZ_FS_OK ? &g_list : nullptr;
}

ZAZ_FsError ZAZ_FsConfigGetValue(const char* path, const char* name, char* destination) {
    char* target = destination;
    if (target == nullptr) {
        target = new (std::nothrow) char[ZAZ_FS_CONFIG_VALUE_SIZE];
        if (target == nullptr) return ZAZ_FS_OUT_OF_MEMORY;
    }
    // The settings of the file join the module's list; an empty or unreadable file adds none.
    ZAZ_FsConfigLoad(path);
    if (name != nullptr) {
        for (ZAZ_FsConfigEntry* entry = g_list; entry != nullptr; entry = entry->next) {
            if (strcmp(entry->name, name) == 0) {
                strncpy(target, entry->value, ZAZ_FS_CONFIG_VALUE_SIZE - 1);
                target[ZAZ_FS_CONFIG_VALUE_SIZE - 1] = '\0';
                break;
            }
        }
    }
    if (target != destination) delete[] target;
    return ZAZ_FS_OK;
}

ZAZ_FsError ZAZ_FsConfigSetValue(const char* path, const char* name, const char* value) {
    if (path == nullptr || name == nullptr || value == nullptr) return ZAZ_FS_BAD_ARGUMENT;
    // A line break would end the line early and add lines of its own to the file.
    if (strpbrk(name, "\r\n") != nullptr || strpbrk(value, "\r\n") != nullptr) return ZAZ_FS_BAD_ARGUMENT;
    ZAZ_FsConfigLoad(path);
    ZAZ_FsConfigList* list = &g_list;
    bool matched = false;
    for (ZAZ_FsConfigEntry* entry = *list; entry != nullptr; entry = entry->next) {
        if (strcasecmp(entry->name, name) != 0) continue;
        char* copy = copyText(value, strlen(value));
        if (copy == nullptr) return ZAZ_FS_FAILURE;
        delete[] entry->value;
        entry->value = copy;
        matched = true;
    }
    if (!matched) {
        ZAZ_FsConfigEntry* entry = new (std::nothrow) ZAZ_FsConfigEntry;
        char* newName = copyText(name, strlen(name));
        char* newValue = copyText(value, strlen(value));
        if (entry == nullptr || newName == nullptr || newValue == nullptr) {
            delete entry;
            delete[] newName;
            delete[] newValue;
            return ZAZ_FS_FAILURE;
        }
        entry->name = newName;
        entry->value = newValue;
        entry->next = *list;
        *list = entry;
    }
    return ZAZ_FsConfigRestore(path, *list);
}

ZAZ_FsError ZAZ_FsConfigRestore(const char* path, ZAZ_FsConfigList list) {
    if (path == nullptr) return ZAZ_FS_FAILURE;
    // The settings go to a new file beside the old one, which it replaces in one step once it is
    // on the medium whole: a power cut leaves either file, never a part of one.
    std::string temporary = std::string(path) + ".new";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return ZAZ_FS_FAILURE;
    bool ok = true;
    for (ZAZ_FsConfigEntry* entry = list; entry != nullptr && ok; entry = entry->next) {
        size_t length = strlen(entry->name) + strlen(entry->value) + 2;
        char* line = new (std::nothrow) char[length + 1];
        if (line == nullptr) {
            ok = false;  // a file without one of its settings must not replace the old one
            break;
        }
        snprintf(line, length + 1, "%s=%s\n", entry->name, entry->value);
        ok = write(fd, line, length) == static_cast<ssize_t>(length);
        delete[] line;
    }
    if (ok && fsync(fd) != 0) ok = false;
    if (close(fd) != 0) ok = false;
    if (ok && rename(temporary.c_str(), path) != 0) ok = false;
    if (!ok) {
        unlink(temporary.c_str());
        return ZAZ_FS_FAILURE;
    }
    std::string folder(path);
    size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : folder.substr(0, slash);
    int directory = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        fsync(directory);  // the rename itself reaches the medium
        close(directory);
    }
    return ZAZ_FS_OK;
}

void zaz_fs_config_clear(void) {
    while (g_list != nullptr) {
        ZAZ_FsConfigEntry* entry = g_list;
        g_list = entry->next;
        delete[] entry->name;
        delete[] entry->value;
        delete entry;
    }
}
