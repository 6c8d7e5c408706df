// CridLocationTable: a CRID location provider of a fixed table, the locations of each CRID (a
// CRID not in the table does not resolve).
#ifndef TESTS_SUPPORT_CRIDLOCATIONTABLE_H
#define TESTS_SUPPORT_CRIDLOCATIONTABLE_H

#include "booking_system/CridLocationProvider.h"
#include "slx/guide/ArrayOfUString.h"

#include <map>
#include <string>
#include <vector>

class CridLocationTable : public AnyCridLocationProvider {
public:
    bool getLocations(const char* crid, ArrayOfUString& out) override {
        auto at = table.find(crid);
        if (at == table.end()) return false;
        for (const std::string& s : at->second) out.push_back(UString(s.c_str()));
        return true;
    }
    std::map<std::string, std::vector<std::string>> table;
};

#endif
