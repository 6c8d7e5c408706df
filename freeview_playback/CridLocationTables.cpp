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
    m_programmes.reserve(4);
}

bool SeriesEntry::sameProgramme(const ProgrammeRef& ref, const ProgrammeEntry& programme) const {
    return ref.hash == programme.hash() && ref.authority == &programme.authority() &&
           crids::sameFolded(ref.path.charArray(), programme.path().charArray());
}

bool SeriesEntry::holds(const ProgrammeEntry& programme) const {
    auto range = m_byHash.equal_range(programme.hash());
    for (auto it = range.first; it != range.second; ++it) {
        if (sameProgramme(m_programmes[it->second], programme)) return true;
    }
    return false;
}

bool SeriesEntry::add(const ProgrammeEntry& programme) {
    if (holds(programme)) return false;
    append(programme);
    return true;
}

void SeriesEntry::addMade(const ProgrammeEntry& programme) {
    if (!m_programmes.empty() && sameProgramme(m_programmes.back(), programme)) return;
    append(programme);
}

void SeriesEntry::append(const ProgrammeEntry& programme) {
    m_byHash.emplace(programme.hash(), static_cast<unsigned>(m_programmes.size()));
    m_programmes.push_back(ProgrammeRef{programme.hash(), &programme.authority(), programme.path()});
}

void SeriesEntry::reindex() {
    m_byHash.clear();
    for (unsigned i = 0; i < m_programmes.size(); ++i) m_byHash.emplace(m_programmes[i].hash, i);
}
