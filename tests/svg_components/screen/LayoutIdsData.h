// The ids of layout-ids.txt per built-in layout: those code needs and those it may ask for.
#ifndef TESTS_SVG_COMPONENTS_SCREEN_LAYOUTIDSDATA_H
#define TESTS_SVG_COMPONENTS_SCREEN_LAYOUTIDSDATA_H

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace layoutidsdata {

struct LayoutIds {
    std::set<std::string> needed, optional;
};

inline std::map<unsigned, LayoutIds> read() {
    std::ifstream in(QUOLT_LAYOUT_IDS);
    std::map<unsigned, LayoutIds> ids;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        unsigned index = 0;
        std::string name, bar, word;
        fields >> index >> name >> bar;
        LayoutIds& t = ids[index];
        while (fields >> word && word != "|") t.needed.insert(word);
        while (fields >> word && word != "|") t.optional.insert(word);
    }
    return ids;
}

}  // namespace layoutidsdata

#endif
