// Helpers the table tests share.
#ifndef TESTS_SLX_TABLES_TABLESTESTSUPPORT_H
#define TESTS_SLX_TABLES_TABLESTESTSUPPORT_H

#include <string>

namespace tablestest {

// The path of a broadcast capture in the fixtures' streams folder.
inline std::string fixture(const char* name) { return std::string(QUOLT_FIXTURES_DIR) + "/streams/" + name; }

}  // namespace tablestest

#endif
