// The kit's general call-backs: debug text (discarded), memory, the user-agent property, the
// renderer's sink protocol list, strings and characters, time, sleep and random numbers.
#include "dlna/DlnaPeers.h"
#include "utilities/QuoltTracer.h"
#include "utilities/os/zidad_os.h"

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <strings.h>

namespace {

QuoltTracer s_tracer("peer_debug", 1, false);

const char kUserAgent[] = "QUOLT/1.0 UPnP/1.0 DLNADOC/1.50";

char s_debugBuffer[512];

bool inCharacterRange(int c) { return c >= -1 && c <= 255; }

}  // namespace

int dlnaDebugPrintfPeer(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int result = std::vsnprintf(s_debugBuffer, sizeof s_debugBuffer, format, arguments);
    va_end(arguments);
    return result;
}

void* dlna_memory_zeroalloc(size_t size) { return std::calloc(1, size); }

int dlnaSystemGetPropertyPeer(int property, char* buffer, int size) {
    const int length = static_cast<int>(sizeof kUserAgent) - 1;
    if (property != 1) return -1;
    if (buffer == nullptr) return length;
    if (size < length + 1) return -1;
    std::memcpy(buffer, kUserAgent, sizeof kUserAgent);
    return length;
}

char* dlnaDMRSinkProtocolInfoPeer(const char* directory) {
    char path[1024];
    std::snprintf(path, sizeof path, "%s/sink_proto_info.xml", directory != nullptr ? directory : "");
    dlna_stat_ status{};
    if (dlnaFileSystemStatPeer(path, &status) != 0) {
        dlnaDebugPrintfPeer("[dlnaDMRSinkProtocolInfo] Cannot stat file %s\n", path);
        return nullptr;
    }
    if (status.sizeHigh != 0) {
        dlnaDebugPrintfPeer("ERROR: dlnaDMRSinkProtocolInfoPeer->wrong_value.\n");
        return nullptr;
    }
    int handle = dlnaFileOpenPeer(path, 1);
    if (handle < 0) {
        dlnaDebugPrintfPeer("[dlnaDMRSinkProtocolInfo] Cannot open file %s\n", path);
        return nullptr;
    }
    size_t size = status.sizeLow;
    char* block = static_cast<char*>(dlna_memory_zeroalloc(size + 1));
    if (block == nullptr) {
        dlnaFileClosePeer(handle);
        return nullptr;
    }
    int got = size > 0 ? dlnaFileReadPeer(handle, block, static_cast<int>(size)) : 0;
    if (got != static_cast<int>(size)) {
        dlnaDebugPrintfPeer("[dlnaDMRSinkProtocolInfo] Cannot read file %s\n", path);
        std::free(block);
        dlnaFileClosePeer(handle);
        return nullptr;
    }
    block[size] = '\0';
    dlnaFileClosePeer(handle);
    sXML_Node document = sXML_ParseStr(block);
    if (document == nullptr) {
        std::free(block);
        return nullptr;
    }
    block[0] = '\0';
    sXML_Node sink = sXML_getFirstElementByTagName(document, "SinkProtocolInfo");
    sXML_Node list = sink != nullptr ? sXML_getElementsByTagName(sink, "protocolInfo") : nullptr;
    if (list == nullptr) {
        std::free(block);
        sXML_Unlock(document);
        return nullptr;
    }
    // The entries together are never longer than the file that holds them.
    size_t used = 0;
    int count = sXML_NodeListLength(list);
    for (int i = 0; i < count; ++i) {
        const char* value = sXML_NodeValue(sXML_NodeListItem(list, i));
        if (value == nullptr) {
            dlnaDebugPrintfPeer("[dlnaDMRSinkProtocolInfo] No XML Value for element %d\n", i);
        } else {
            size_t n = std::strlen(value);
            if (used + n > size) n = size - used;
            std::memcpy(block + used, value, n);
            used += n;
        }
        if (i + 1 < count && used < size) block[used++] = ',';
        block[used] = '\0';
    }
    sXML_NodeFree(list);
    sXML_Unlock(document);
    return block;
}

// ---- Strings and characters ----

size_t dlna_strlen(const char* text) { return std::strlen(text); }
int dlna_strcmp(const char* a, const char* b) { return std::strcmp(a, b); }
int dlna_strncmp(const char* a, const char* b, size_t n) { return std::strncmp(a, b, n); }
char* dlna_strcpy(char* to, const char* from) { return std::strcpy(to, from); }
char* dlna_strncpy(char* to, const char* from, size_t n) { return std::strncpy(to, from, n); }
char* dlna_strdup(const char* text) { return strdup(text); }
const char* dlna_strstr(const char* text, const char* part) { return std::strstr(text, part); }
const char* dlna_strchr(const char* text, int c) { return std::strchr(text, c); }
const char* dlna_strrchr(const char* text, int c) { return std::strrchr(text, c); }
char* dlna_strcat(char* to, const char* from) { return std::strcat(to, from); }
char* dlna_strncat(char* to, const char* from, size_t n) { return std::strncat(to, from, n); }
size_t dlna_strspn(const char* text, const char* accept) { return std::strspn(text, accept); }
int dlna_atoi(const char* text) { return std::atoi(text); }
unsigned long dlna_strtoul(const char* text, char** end, int base) { return std::strtoul(text, end, base); }

long dlna_strtol(const char* text, char** end, int base) {
    errno = 0;
    return std::strtol(text, end, base);
}

int dlna_tolower(int c) { return std::tolower(c); }
int dlna_toupper(int c) { return std::toupper(c); }
int dlna_strcmp_nocase(const char* a, const char* b) { return strcasecmp(a, b); }
int dlna_strncmp_nocase(const char* a, const char* b, size_t n) { return strncasecmp(a, b, n); }
int dlna_isspace(int c) { return inCharacterRange(c) && c != -1 ? std::isspace(c) : 0; }
int dlna_isalpha(int c) { return inCharacterRange(c) && c != -1 ? std::isalpha(c) : 0; }
int dlna_isalnum(int c) { return inCharacterRange(c) && c != -1 ? std::isalnum(c) : 0; }
int dlna_isxdigit(int c) { return inCharacterRange(c) && c != -1 ? std::isxdigit(c) : 0; }
int dlna_isdigit(int c) { return c >= '0' && c <= '9' ? 1 : 0; }

int dlna_isstringofdigits(const char* text) {
    for (const char* p = text; *p != '\0'; ++p)
        if (*p < '0' || *p > '9') return 0;
    return 1;
}

// ---- Time, sleep and random numbers ----

int32_t dlna_time_currenttime(int32_t* out) {
    int32_t now = static_cast<int32_t>(std::time(nullptr));
    if (out != nullptr) *out = now;
    return now;
}

int32_t dlna_timeval_get(dlna_timeval_* value) {
    int32_t now = static_cast<int32_t>(std::time(nullptr));
    if (value != nullptr) *value = dlna_timeval_{now, 0};
    return now;
}

int dlna_time_utcdate(int32_t seconds, dlna_date_* date) {
    if (date == nullptr) return -1;
    time_t t = seconds;
    struct tm parts;
    if (gmtime_r(&t, &parts) == nullptr) return -1;
    *date = dlna_date_{parts.tm_year + 1900, parts.tm_mon, parts.tm_mday, parts.tm_wday, parts.tm_yday,
                       parts.tm_hour, parts.tm_min, parts.tm_sec, 0};
    return 0;
}

size_t dlna_time_format(char* buffer, size_t size, const char* format, const dlna_date_* date) {
    struct tm parts {};
    parts.tm_year = date->year - 1900;
    parts.tm_mon = date->month;
    parts.tm_mday = date->day;
    parts.tm_hour = date->hour;
    parts.tm_min = date->minute;
    parts.tm_sec = date->second;
    parts.tm_wday = date->weekday;
    parts.tm_yday = date->yearDay;
    return std::strftime(buffer, size, format, &parts);
}

int dlna_time_localdate(...) { return 0; }

void dlna_time_usleep(int32_t microseconds) { ZIDAD_Sleep(static_cast<unsigned>(microseconds / 1000)); }

void dlnaThreadSleepPeer(uint32_t microseconds) { ZIDAD_Sleep(microseconds / 1000); }

void dlna_set_random_seed(unsigned seed) { std::srand(seed); }

int dlna_random(int n) { return std::rand() % n; }
