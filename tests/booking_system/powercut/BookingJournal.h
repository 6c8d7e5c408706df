// What the booking power-cut child has committed: per object ("B:<id>", "C:<id>", "T:<id>") the
// states a fresh start-up may find: the last saved one, and while a save, creation or deletion
// runs also the next ("-" for no object). The child rewrites the file around each change with
// plain POSIX calls, which the cut (in the porting layer's file calls) never interrupts.
#ifndef TESTS_BOOKING_SYSTEM_POWERCUT_BOOKINGJOURNAL_H
#define TESTS_BOOKING_SYSTEM_POWERCUT_BOOKINGJOURNAL_H

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace bookingpowercut {

struct BookingJournal {
    std::map<std::string, std::set<std::string>> states;

    // Lines "<key>\t<state>"; written to <path>.new and renamed over <path>.
    bool save(const std::string& path) const {
        {
            std::ofstream out(path + ".new", std::ios::trunc);
            for (const auto& entry : states)
                for (const std::string& state : entry.second) out << entry.first << "\t" << state << "\n";
            if (!out) return false;
        }
        return std::rename((path + ".new").c_str(), path.c_str()) == 0;
    }
    bool load(const std::string& path) {
        std::ifstream in(path);
        if (!in) return false;
        std::string line;
        while (std::getline(in, line)) {
            size_t tab = line.find('\t');
            if (tab != std::string::npos) states[line.substr(0, tab)].insert(line.substr(tab + 1));
        }
        return true;
    }
};

}  // namespace bookingpowercut

#endif
