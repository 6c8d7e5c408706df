// The OSD planes the porting layer reports (ZAZ_OsdGetCapability): the PC's four 1280 x 720
// ARGB8888 rows, or the rows of the simulated box's capability file when it has one (see
// zaz_osd_private.h), read when the OSD module is initialised.
#include "porting/media/zaz_osd_private.h"

#include "utilities/os/quolt_root.h"
#include "utilities/os/zidad_debug.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <list>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The plane modes: one 1280 x 720 ARGB8888 plane each.
const ZAZ_OsdPlaneCapability osd_plane_modes_fhd[4] = {
    {1, ZAZ_OSD_ARGB8888, 1280, 720, ZAZ_OSD_PURPOSE_UI},
    {1, ZAZ_OSD_ARGB8888, 1280, 720, ZAZ_OSD_PURPOSE_MHEG},
    {1, ZAZ_OSD_ARGB8888, 1280, 720, ZAZ_OSD_PURPOSE_TELETEXT | ZAZ_OSD_PURPOSE_SUBTITLES | ZAZ_OSD_PURPOSE_PICTURES},
    {1, ZAZ_OSD_ARGB8888, 1280, 720, ZAZ_OSD_PURPOSE_BROWSER},
};

struct Table {
    const ZAZ_OsdPlaneCapability* rows;
    uint32_t count;
};

const Table kBuiltIn = {osd_plane_modes_fhd, 4};
std::atomic<const Table*> g_table{&kBuiltIn};

// Tables read from files stay for the life of the process: a caller may still hold the rows of
// an earlier one (the capability's rows are the porting layer's static data).
std::mutex g_readLock;
std::list<std::vector<ZAZ_OsdPlaneCapability>> g_readRows;
std::list<Table> g_readTables;

// One word of a row: a number of 32 bits, decimal or 0x hexadecimal.
bool readWord(const std::string& word, uint32_t& value) {
    if (word.empty() || word[0] == '-' || word[0] == '+') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long number = std::strtoull(word.c_str(), &end, 0);
    if (errno != 0 || end == word.c_str() || *end != '\0' || number > 0xFFFFFFFFull) return false;
    value = static_cast<uint32_t>(number);
    return true;
}

// The rows of the file, or false with the line that is not a row.
bool readRows(std::istream& in, std::vector<ZAZ_OsdPlaneCapability>& rows, unsigned& badLine) {
    std::string line;
    for (unsigned number = 1; std::getline(in, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string word; words >> word;) fields.push_back(word);
        if (fields.empty()) continue;
        uint32_t v[5] = {};
        bool good = fields.size() == 5 && rows.size() < OSD_CAPABILITY_MAX_ROWS;
        for (size_t i = 0; good && i < 5; ++i) good = readWord(fields[i], v[i]);
        if (!good) {
            badLine = number;
            return false;
        }
        rows.push_back(ZAZ_OsdPlaneCapability{v[0], v[1], v[2], v[3], v[4]});
    }
    return true;
}

}  // namespace

void zaz_osd_load_capability() {
    std::string path = quoltRootPath(OSD_CAPABILITY_FILE);
    std::ifstream in(path.c_str());
    if (!in) {
        g_table.store(&kBuiltIn);
        return;
    }
    std::vector<ZAZ_OsdPlaneCapability> rows;
    unsigned badLine = 0;
    if (!readRows(in, rows, badLine)) {
        ZIDAD_DebugPrintf("OSD capability %s line %u is not a plane row (count, colour model, width, height, purpose; at most %u "
                          "rows): the built-in planes are kept\n",
                          path.c_str(), badLine, static_cast<unsigned>(OSD_CAPABILITY_MAX_ROWS));
        g_table.store(&kBuiltIn);
        return;
    }
    std::lock_guard<std::mutex> hold(g_readLock);
    g_readRows.push_back(std::move(rows));
    g_readTables.push_back(Table{g_readRows.back().data(), static_cast<uint32_t>(g_readRows.back().size())});
    g_table.store(&g_readTables.back());
    ZIDAD_DebugPrintf("OSD capability: %u plane rows from %s\n", g_readTables.back().count, path.c_str());
}

const ZAZ_OsdPlaneCapability* zaz_osd_capability_rows(uint32_t* count) {
    const Table* table = g_table.load();
    *count = table->count;
    return table->rows;
}
