// Local times in Europe/London as python's zoneinfo turns them into UTC: the peer the tests of the
// receiver's own local-time rules check against. Also a guard that runs a test under TZ
// Europe/London and gives the process back its own TZ however the test ends.
#ifndef TESTS_SUPPORT_LONDONZONEINFO_H
#define TESTS_SUPPORT_LONDONZONEINFO_H

#include "tests/support/CommandOutput.h"

#include <array>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// The UTC seconds of each local time (year, month 1-12, day, hour, minute) in Europe/London;
// empty when python cannot answer.
inline std::vector<unsigned> londonUtc(const std::vector<std::array<int, 5>>& locals) {
    std::string list;
    for (const std::array<int, 5>& l : locals) {
        list += (list.empty() ? "(" : ",(") + std::to_string(l[0]) + "," + std::to_string(l[1]) + "," + std::to_string(l[2]) + "," +
                std::to_string(l[3]) + "," + std::to_string(l[4]) + ")";
    }
    const std::string command = "/usr/bin/python3 -c \"import datetime,zoneinfo;z=zoneinfo.ZoneInfo('Europe/London');"
                                "print(' '.join(str(int(datetime.datetime(*t,tzinfo=z).timestamp())) for t in [" +
                                list + "]))\"";
    std::vector<unsigned> times;
    std::istringstream out(commandOutput(command));
    unsigned t = 0;
    while (out >> t) times.push_back(t);
    return times;
}

// TZ is Europe/London while the guard lives; the TZ before it (or none) afterwards.
class LondonTz {
public:
    LondonTz() {
        const char* tz = std::getenv("TZ");
        m_had = tz != nullptr;
        if (m_had) m_before = tz;
        setenv("TZ", "Europe/London", 1);
        tzset();
    }
    ~LondonTz() {
        if (m_had) setenv("TZ", m_before.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    LondonTz(const LondonTz&) = delete;
    LondonTz& operator=(const LondonTz&) = delete;

private:
    bool m_had = false;
    std::string m_before;
};

}  // namespace testsupport

#endif
