#include "porting/system/zaz_cfe_env.h"

#include "utilities/os/quolt_root.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_os.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

#define CFE_ERROR(...)                                              \
    do {                                                            \
        ZIDAD_DebugPrintf("ZAZ CFE ERROR:  %s() ", __func__);       \
        ZIDAD_DebugPrintf(__VA_ARGS__);                             \
    } while (0)

namespace {

const char kVariableMac[] = "ETH0_HWADDR";
const unsigned kVersionOffset = 0x1FFF8;

ZIDAD_Semaphore g_environment = nullptr;
std::once_flag g_created;

ZIDAD_Semaphore environmentSemaphore() {
    std::call_once(g_created, [] { g_environment = ZIDAD_SemaphoreCreate(1); });
    return g_environment;
}

// Holds the environment semaphore for a scope.
class EnvironmentLock {
public:
    EnvironmentLock() : m_semaphore(environmentSemaphore()) { ZIDAD_SemaphoreWait(m_semaphore); }
    ~EnvironmentLock() { ZIDAD_SemaphoreSignal(m_semaphore); }

private:
    ZIDAD_Semaphore m_semaphore;
};

std::string blockDevice(int number) { return quoltRootPath(("/dev/mtdblock" + std::to_string(number)).c_str()); }

// The environment area as read from the device; bytes the device does not hold read as 0 (the
// end of the environment), with a few spare bytes so that a length field at the very end can
// be read.
struct EnvironmentArea {
    std::vector<unsigned char> bytes = std::vector<unsigned char>(ZAZ_CFE_ENV_AREA + 4, 0);
};

bool readArea(int fd, EnvironmentArea& area) {
    ssize_t count = pread(fd, area.bytes.data(), ZAZ_CFE_ENV_AREA, 0);
    return count >= 0;
}

// One record found by the scan.
struct Record {
    size_t start = 0;
    size_t header = 0;
    size_t length = 0;
    size_t end() const { return start + header + length; }
};

// The scan over the records: for every variable record it calls visit(record, data) until visit
// says stop; the position where the scan ended (the end record, or where the budget ran out) is
// returned in *end.
template <typename Visit>
bool scanRecords(const EnvironmentArea& area, size_t* end, Visit visit) {
    const unsigned char* bytes = area.bytes.data();
    size_t position = 0;
    long budget = ZAZ_CFE_ENV_AREA;
    while (position < ZAZ_CFE_ENV_AREA && bytes[position] != 0 && budget > 1) {
        unsigned type = bytes[position];
        Record record;
        record.start = position;
        if ((type & 1) != 0) {
            record.header = 2;
            record.length = bytes[position + 1];
        } else {
            record.header = 3;
            record.length = (static_cast<size_t>(bytes[position + 1]) << 8) | bytes[position + 2];
        }
        budget -= static_cast<long>(record.header);
        if (static_cast<long>(record.length) > budget) break;
        if (type == 1 && visit(record, bytes + position + record.header)) {
            *end = position;
            return true;
        }
        position = record.end();
        budget -= static_cast<long>(record.length);
    }
    *end = position;
    return false;
}

// True when the variable record's data (flags byte, NAME=VALUE) holds the name; *valueAt is the
// value's offset in the data.
bool holdsVariable(const Record& record, const unsigned char* data, const char* name, size_t* valueAt) {
    if (record.length < 1) return false;
    const unsigned char* equals =
        static_cast<const unsigned char*>(memchr(data + 1, '=', record.length - 1));
    if (equals == nullptr) return false;
    size_t nameLength = static_cast<size_t>(equals - (data + 1));
    if (nameLength != strlen(name) || memcmp(data + 1, name, nameLength) != 0) return false;
    *valueAt = nameLength + 2;
    return true;
}

bool writeAll(int fd, const void* data, size_t size, size_t offset) {
    ssize_t written = pwrite(fd, data, size, static_cast<off_t>(offset));
    if (written != static_cast<ssize_t>(size)) {
        CFE_ERROR("Could not write requested bytes...!!");
        return false;
    }
    return true;
}

}  // namespace

int get_mtd_device_no(const char* name) {
    std::string path = quoltRootPath("/proc/mtd");
    FILE* list = fopen(path.c_str(), "r");
    if (list == nullptr) {
        CFE_ERROR("%s: fopen() @ %s failed, errno = %d\n", __func__, path.c_str(), errno);
        return -1;
    }
    std::string quoted = std::string("\"") + (name != nullptr ? name : "") + "\"";
    char line[512];
    int number = -1;
    while (number < 0 && fgets(line, sizeof line, list) != nullptr) {
        char device[512], label[512];
        unsigned long size = 0, erase = 0;
        if (sscanf(line, "%511s %lx %lx %511s", device, &size, &erase, label) == 4 && quoted == label &&
            strlen(device) > 3) {
            number = atoi(device + 3);
        }
    }
    fclose(list);
    return number;
}

void zaz_CfeEnvInit(void) { environmentSemaphore(); }

int read_cfe_env(const char* name, char* value) {
    if (name == nullptr || value == nullptr) return 0;
    EnvironmentLock hold;
    int partition = get_mtd_device_no("nvram");
    if (partition < 0) {
        CFE_ERROR("No 'nvram' partition found.!");
        return 0;
    }
    int fd = open(blockDevice(partition).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        CFE_ERROR("Could not open cfe enviroment partition for reading!");
        return 0;
    }
    EnvironmentArea area;
    bool readable = readArea(fd, area);
    close(fd);
    if (!readable) {
        CFE_ERROR("Could not read requested bytes...!!");
        return 0;
    }
    int found = 0;
    size_t end = 0;
    scanRecords(area, &end, [&](const Record& record, const unsigned char* data) {
        size_t valueAt = 0;
        if (!holdsVariable(record, data, name, &valueAt)) return false;
        size_t length = record.length - valueAt;
        memcpy(value, data + valueAt, length);
        value[length] = '\0';
        found = 1;
        return true;
    });
    return found;
}

int write_cfe_env(const char* name, const char* value) {
    if (name == nullptr || value == nullptr) return 0;
    size_t nameLength = strlen(name);
    size_t valueLength = strlen(value);
    if (nameLength == 0 || strchr(name, '=') != nullptr || nameLength + valueLength > ZAZ_CFE_MAX_NAME_AND_VALUE) {
        CFE_ERROR("Variable %s cannot be stored in one record\n", name);
        return 0;
    }
    EnvironmentLock hold;
    int partition = get_mtd_device_no("nvram");
    if (partition < 0) {
        CFE_ERROR("No 'nvram' partition found!");
        return 0;
    }
    int fd = open(blockDevice(partition).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        CFE_ERROR("Could not open cfe enviroment partition for writing!");
        return 0;
    }
    EnvironmentArea area;
    if (!readArea(fd, area)) {
        CFE_ERROR("Could not read requested bytes...!!");
        close(fd);
        return 0;
    }

    Record found;
    size_t foundValueAt = 0;
    size_t stop = 0;
    bool present = scanRecords(area, &stop, [&](const Record& record, const unsigned char* data) {
        if (!holdsVariable(record, data, name, &foundValueAt)) return false;
        found = record;
        return true;
    });

    int result = 0;
    // The copy reads find is the first one: a value of the same length goes over it.
    if (present && found.length - foundValueAt == valueLength) {
        // Same length: the value is written over the old one.
        result = writeAll(fd, value, valueLength, found.start + found.header + foundValueAt) ? 1 : 0;
        close(fd);
        return result;
    }

    // The records after the variable, up to the end of the environment. Further copies of the
    // same name are left out: the new record then is the only one, and reads find it.
    size_t end = stop;
    std::vector<unsigned char> following;
    if (present) {
        size_t scanEnd = 0;
        size_t kept = found.end();
        scanRecords(area, &scanEnd, [&](const Record& record, const unsigned char* data) {
            size_t valueAt = 0;
            if (record.start < found.end() || !holdsVariable(record, data, name, &valueAt)) return false;
            following.insert(following.end(), area.bytes.begin() + static_cast<long>(kept),
                             area.bytes.begin() + static_cast<long>(record.start));
            kept = record.end();
            return false;
        });
        following.insert(following.end(), area.bytes.begin() + static_cast<long>(kept),
                         area.bytes.begin() + static_cast<long>(scanEnd));
        end = found.start + following.size();
    }
    std::vector<unsigned char> record;
    record.push_back(1);
    record.push_back(static_cast<unsigned char>(nameLength + valueLength + 2));
    record.push_back(0);
    record.insert(record.end(), name, name + nameLength);
    record.push_back('=');
    record.insert(record.end(), value, value + valueLength);
    record.push_back(0);
    if (end + record.size() > ZAZ_CFE_ENV_AREA) {
        CFE_ERROR("No room for variable %s in the environment\n", name);
        close(fd);
        return 0;
    }
    if (present) {
        // The following records move over the old variable; a zero byte ends them for now.
        following.push_back(0);
        if (!writeAll(fd, following.data(), following.size(), found.start)) {
            close(fd);
            return 0;
        }
    }
    result = writeAll(fd, record.data(), record.size(), end) ? 1 : 0;
    close(fd);
    return result;
}

int zaz_CfeSetMacAddress(char* text) {
    if (text == nullptr || strnlen(text, 17) < 17) return 0;
    for (int dash : {2, 5, 8, 11, 14}) {
        if (text[dash] != '-') return 0;
    }
    for (int dash : {2, 5, 8, 11, 14}) text[dash] = ':';
    text[17] = '\0';
    return write_cfe_env(kVariableMac, text);
}

int ZAZ_GetBootloaderVersion(char* text) {
    if (text == nullptr) return 0;
    int partition = -1;
    for (const char* name : {"loader", "Loader", "cfe"}) {
        partition = get_mtd_device_no(name);
        if (partition >= 0) break;
    }
    if (partition < 0) return 0;
    int fd = open(blockDevice(partition).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    ssize_t count = pread(fd, text, 8, kVersionOffset);
    close(fd);
    text[count > 0 ? count : 0] = '\0';
    return count > 0 ? 1 : 0;
}
