#include "diagnostics/KeyNameTable.h"

#include <cstring>

void KeyNameTable::add(const Run& run) {
    ZAZ_keypressId id = run.first;
    const char* at = run.names;
    while (*at != '\0') {
        const char* end = std::strchr(at, ' ');
        if (end == nullptr) end = at + std::strlen(at);
        m_rows.push_back(Row{id++, std::string(at, end)});
        at = *end == ' ' ? end + 1 : end;
    }
}

ZAZ_keypressId KeyNameTable::first(const char* name) const {
    for (const Row& row : m_rows) {
        if (row.name == name) return row.id;
    }
    return -1;
}

ZAZ_keypressId KeyNameTable::last(const char* name) const {
    for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it) {
        if (it->name == name) return it->id;
    }
    return -1;
}
