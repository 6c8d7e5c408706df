// What the power-cut child has committed, as it goes: the names of the recordings its DVR module
// holds, and per recording the event names and associated data a fresh start-up may find (the
// last committed value, and the next while it was being written). The child rewrites the file
// after each change with plain POSIX calls, which the cut (in the porting layer's file calls)
// never interrupts; the test reads it after the child is gone.
#ifndef TESTS_DVR_POWERCUT_POWERCUTJOURNAL_H
#define TESTS_DVR_POWERCUT_POWERCUTJOURNAL_H

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace dvrpowercut {

struct Committed {
    std::set<std::string> events;
    std::set<std::string> datas;  // empty: no associated data to check
};

struct Journal {
    std::set<std::string> moduleRecordings;
    std::map<std::string, Committed> recordings;

    static std::string hex(const std::string& bytes) {
        std::string out;
        char two[3];
        for (unsigned char c : bytes) {
            std::snprintf(two, sizeof two, "%02x", c);
            out += two;
        }
        return out;
    }
    static std::string unhex(const std::string& text) {
        std::string out;
        for (size_t i = 0; i + 1 < text.size(); i += 2) out += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
        return out;
    }

    // Lines "M\t<name>", "E\t<name>\t<event>", "D\t<name>\t<hex>"; written to <path>.new and
    // renamed over <path>.
    bool save(const std::string& path) const {
        {
            std::ofstream out(path + ".new", std::ios::trunc);
            for (const std::string& name : moduleRecordings) out << "M\t" << name << "\n";
            for (const auto& r : recordings) {
                for (const std::string& e : r.second.events) out << "E\t" << r.first << "\t" << e << "\n";
                for (const std::string& d : r.second.datas) out << "D\t" << r.first << "\t" << hex(d) << "\n";
            }
            if (!out) return false;
        }
        return std::rename((path + ".new").c_str(), path.c_str()) == 0;
    }
    bool load(const std::string& path) {
        std::ifstream in(path);
        if (!in) return false;
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string kind, name, value;
            std::getline(fields, kind, '\t');
            std::getline(fields, name, '\t');
            std::getline(fields, value);
            if (kind == "M") moduleRecordings.insert(name);
            if (kind == "E") recordings[name].events.insert(value);
            if (kind == "D") recordings[name].datas.insert(unhex(value));
        }
        return true;
    }
};

}  // namespace dvrpowercut

#endif
