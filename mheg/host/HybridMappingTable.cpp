#include "mheg/host/HybridMappingTable.h"

#include "mheg/host/AnyMhegFilenameResolver.h"
#include "mheg/host/MhegFilesystemOwner.h"

#include <cstring>

bool HybridFileSource::isHybrid(const char* source) { return source != nullptr && std::strcmp(source, "hybrid:") == 0; }

bool HybridMappingTableEntry::isValidSource(const FileReference& reference) {
    return reference.isValid() && reference.isAbsolute() && HybridFileSource::isHybrid(reference.source().c_str());
}

bool HybridMappingTableEntry::isValidTarget(const FileReference& reference) {
    return reference.isValid() && reference.isAbsolute() && !HybridFileSource::isHybrid(reference.source().c_str());
}

bool HybridMappingTableEntry::add(const FileReference& target) {
    if (!isValid() || !isValidTarget(target) || target.isFile() != m_source.isFile()) return false;
    m_targets.push_back(target);
    return true;
}

bool HybridMappingTableEntry::match(const FileReference& reference) const {
    if (!isValid()) return false;
    if (m_source.isFile()) return reference == m_source;
    return reference.asString().compare(0, m_source.asString().size(), m_source.asString()) == 0;
}

bool HybridMappingTableEntry::map(const FileReference& reference, FileReference& out, unsigned index) const {
    out = FileReference::invalid;
    if (!isValid() || index >= m_targets.size() || !match(reference)) return false;
    const FileReference& target = m_targets[index];
    if (target.isFile()) {
        out = target;
        return true;
    }
    std::string referencePath = reference.path(false);
    std::string below = referencePath.size() > m_source.path(false).size() ? referencePath.substr(m_source.path(false).size()) : "";
    FileReference mapped(target.source(), target.origin(), target.path(false) + below, reference.filename());
    if (!mapped.isValid()) return false;
    out = mapped;
    return true;
}

bool HybridMappingTable::reset(const char* defaultTarget) {
    m_entries.clear();
    // The default mapping stands whether or not a file system serves "DSM:" yet.
    HybridMappingTableEntry entry(FileReference("hybrid://"));
    entry.add(FileReference("DSM://"));
    m_entries.push_back(entry);
    if (defaultTarget == nullptr || std::strcmp(defaultTarget, "DSM://") == 0) return true;
    return set("hybrid://", defaultTarget) != 0;
}

FileReference HybridMappingTable::makeHybrid(const char* text, bool resolve) {
    if (text == nullptr) return FileReference::invalid;
    FileReference parsed(text);
    FileReference result;
    if (parsed.source().empty()) {
        result = FileReference("hybrid:", parsed.origin(), parsed.path(false), parsed.filename());
    } else if (HybridFileSource::isHybrid(parsed.source().c_str())) {
        result = parsed;
    } else {
        return FileReference::invalid;
    }
    if (!result.isValid()) return FileReference::invalid;
    return resolve ? mheg::resolveReference(result) : result;
}

int HybridMappingTable::find(const FileReference& source) const {
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].source() == source) return int(i);
    return -1;
}

unsigned HybridMappingTable::set(const char* sourceText, const char* targetList) {
    HybridMappingTableEntry entry(makeHybrid(sourceText, false));
    if (!entry.isValid() || targetList == nullptr) return 0;
    bool failed = false;
    std::string list = targetList;
    size_t start = 0;
    while (true) {
        size_t space = list.find(' ', start);
        std::string token = list.substr(start, space == std::string::npos ? std::string::npos : space - start);
        FileReference target = mheg::resolveReference(FileReference(token));
        if (!target.isValid() || mheg::filesystem_owner.getFilesystem(target) == nullptr || !entry.add(target)) failed = true;
        if (space == std::string::npos) break;
        start = space + 1;
    }
    if (failed || entry.targets() == 0) return 0;
    int existing = find(entry.source());
    if (existing >= 0) {
        m_entries[size_t(existing)] = entry;
    } else {
        m_entries.push_back(entry);
    }
    return entry.targets();
}

bool HybridMappingTable::remove(const char* source) {
    int index = find(makeHybrid(source, false));
    if (index <= 0) return false;
    m_entries.erase(m_entries.begin() + index);
    return true;
}

const HybridMappingTableEntry* HybridMappingTable::mapping(const FileReference& reference) const {
    FileReference normalised = makeHybrid(reference.charArray(), true);
    if (!normalised.isValid()) return nullptr;
    const HybridMappingTableEntry* best = nullptr;
    for (const HybridMappingTableEntry& entry : m_entries) {
        if (!entry.match(normalised)) continue;
        if (best == nullptr || entry.source().size() > best->source().size()) best = &entry;
    }
    return best;
}

bool HybridMappingTable::map(const FileReference& reference, FileReference& out, unsigned index) const {
    out = FileReference::invalid;
    FileReference normalised = makeHybrid(reference.charArray(), true);
    const HybridMappingTableEntry* entry = mapping(normalised);
    return entry != nullptr && entry->map(normalised, out, index);
}
