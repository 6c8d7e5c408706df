// KeyNameTable: a table of key names as the test tools know them, written as runs of consecutive
// key ids (the first id, then the names separated by blanks) and expanded once into rows.
#ifndef DIAGNOSTICS_KEYNAMETABLE_H
#define DIAGNOSTICS_KEYNAMETABLE_H

#include "porting/system/zaz_keys.h"

#include <cstddef>
#include <string>
#include <vector>

class KeyNameTable {
public:
    struct Run {
        ZAZ_keypressId first;
        const char* names;
    };
    struct Row {
        ZAZ_keypressId id;
        std::string name;
    };

    template <size_t N>
    explicit KeyNameTable(const Run (&runs)[N]) {
        for (const Run& run : runs) add(run);
    }

    size_t size() const { return m_rows.size(); }
    const Row& row(size_t index) const { return m_rows[index]; }
    const std::vector<Row>& rows() const { return m_rows; }
    // The id of the first (or the last) row with the name, or -1.
    ZAZ_keypressId first(const char* name) const;
    ZAZ_keypressId last(const char* name) const;

private:
    void add(const Run& run);

    std::vector<Row> m_rows;
};

#endif
