#include "freeview_playback/CridLocationTables.h"

#include <algorithm>

void ProgrammeLocation::sortLocators() {
    std::stable_sort(locators.begin(), locators.end(),
                     [](const TvaDvbLocator& a, const TvaDvbLocator& b) { return a.startTime() < b.startTime(); });
}

CridEntry::CridEntry(const AuthorityEntry& authority, const char* path, unsigned pathLength)
    : m_authority(&authority), m_path(path, pathLength) {
    m_hash = cridHash(m_path.charArray(), authority.hash());
}

bool CridEntry::names(const AuthorityEntry& authority, const char* path, unsigned pathLength) const {
    return m_authority == &authority && crids::sameFolded(m_path.charArray(), path, pathLength);
}

ProgrammeEntry::ProgrammeEntry(const AuthorityEntry& authority, const char* path, unsigned pathLength, const DateTime& expiry)
    : CridEntry(authority, path, pathLength), m_expiry(expiry) {
    locations.reserve(RESERVED_LOCATIONS);
}

SeriesEntry::SeriesEntry(const AuthorityEntry& authority, const char* path, unsigned pathLength)
    : CridEntry(authority, path, pathLength) {
    programmes.reserve(4);
}

bool SeriesEntry::holds(const ProgrammeEntry& programme) const {
    for (const ProgrammeRef& ref : programmes) {
        if (ref.hash == programme.hash() && ref.authority == &programme.authority() &&
            crids::sameFolded(ref.path.charArray(), programme.path().charArray()))
            return true;
    }
    return false;
}
