// The mapping of "hybrid:" references onto other sources. A HybridMappingTableEntry maps one
// hybrid file or directory onto an ordered list of targets (valid, absolute, not hybrid, of the
// source's kind); a HybridMappingTable holds the entries, the first always the default mapping of
// "hybrid://" (onto "DSM://" unless reset with another target). A reference takes the entry
// whose source is the longest that matches it. Values: copied into requests and onto the
// application stack; the hybrid file system guards its own table with its mutex.
#ifndef MHEG_HOST_HYBRIDMAPPINGTABLE_H
#define MHEG_HOST_HYBRIDMAPPINGTABLE_H

#include "slx/dsmcc/FileReference.h"

#include <string>
#include <vector>

class HybridFileSource {
public:
    // True exactly for "hybrid:" (false for null).
    static bool isHybrid(const char* source);
};

class HybridMappingTableEntry {
public:
    HybridMappingTableEntry() = default;
    explicit HybridMappingTableEntry(const FileReference& source) : m_source(source) {}

    const FileReference& source() const { return m_source; }
    unsigned targets() const { return unsigned(m_targets.size()); }
    const FileReference& target(unsigned index) const { return m_targets[index]; }
    bool isValid() const { return isValidSource(m_source); }
    void clear() { m_targets.clear(); }
    static bool isValidSource(const FileReference& reference);
    static bool isValidTarget(const FileReference& reference);
    // Appends a valid target of the source's kind (file or directory); false otherwise.
    bool add(const FileReference& target);
    // A file source matches itself; a directory source every reference whose text begins with it.
    bool match(const FileReference& reference) const;
    // The reference mapped through target index; false (out invalid) when it cannot be.
    bool map(const FileReference& reference, FileReference& out, unsigned index) const;

private:
    FileReference m_source;
    std::vector<FileReference> m_targets;
};

class HybridMappingTable {
public:
    explicit HybridMappingTable(const char* defaultTarget = "DSM://") { reset(defaultTarget); }

    // Only the default mapping: "hybrid://" onto "DSM://", then onto the default target when that
    // one is accepted.
    bool reset(const char* defaultTarget);
    // The number of targets set; 0, the table unchanged, when the source or any target fails.
    unsigned set(const char* source, const char* targetList);
    // False for the default entry and for an unknown source.
    bool remove(const char* source);
    // The entry that applies to a reference, or null.
    const HybridMappingTableEntry* mapping(const FileReference& reference) const;
    bool map(const FileReference& reference, FileReference& out, unsigned index) const;
    // A text as a hybrid reference ("hybrid:" put in front of one without source), resolved by
    // the engine's resolver when asked; invalid for another source.
    static FileReference makeHybrid(const char* text, bool resolve);
    unsigned size() const { return unsigned(m_entries.size()); }
    const HybridMappingTableEntry& entry(unsigned index) const { return m_entries[index]; }

private:
    int find(const FileReference& source) const;

    std::vector<HybridMappingTableEntry> m_entries;
};

#endif
