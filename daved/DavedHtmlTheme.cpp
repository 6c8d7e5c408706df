// The browser's HTML theme: see DavedHtmlTheme.h.
#include "daved/DavedHtmlTheme.h"

#include "utilities/QuoltTracer.h"

#include <cstdio>
#include <cstring>

namespace {

QuoltTracer s_tracer("daved/htmlui", false);

// Only the first character counts: blank lines and those starting with # are passed over, but a
// line that starts with a space is not.
bool skipped(const char* line) { return line[0] == '\n' || line[0] == '\r' || line[0] == '#' || line[0] == 0; }

}  // namespace

// Everything from an earlier load is dropped first, so a failed load leaves no old theme behind.
bool DavedHtmlTheme::load(const std::string& davedDir) {
    m_dir = davedDir;
    m_name.clear();
    m_table.clear();
    m_complete = false;
    FILE* themes = std::fopen((davedDir + "/htmlui/themes.ini").c_str(), "r");
    if (!themes) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("no themes file in %s/htmlui\n", davedDir.c_str()));
        return false;
    }
    char line[1200];
    while (std::fgets(line, sizeof line, themes)) {
        if (skipped(line)) continue;
        char name[50] = {0};
        int flag = 0;
        // The first theme with flag 1 wins: "blue 0" then "red 1" chooses red. A line without a
        // name and a number ends the search, so themes after it are not seen.
        if (std::sscanf(line, "%49s %d", name, &flag) != 2) break;
        if (flag == 1) {
            m_name = name;
            break;
        }
    }
    std::fclose(themes);
    if (m_name.empty()) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("no theme chosen in %s/htmlui/themes.ini\n", davedDir.c_str()));
        return false;
    }
    FILE* layout = std::fopen(filePath("layout.ini").c_str(), "r");
    if (!layout) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("theme %s has no layout.ini\n", m_name.c_str()));
        return true;
    }
    bool whole = true;
    while (std::fgets(line, sizeof line, layout)) {
        if (skipped(line)) continue;
        // A value may be a whole address (the home page's, with the folder the theme lies in).
        char key[100] = {0}, value[1024] = {0};
        // The widths leave room for the closing zero in each array. The longest pair, 99 and 1023
        // characters with a space between, fits in the 1200 of line. Entries read before a
        // malformed line stay in the table.
        if (std::sscanf(line, "%99s %1023s", key, value) != 2) {
            trace_output(&s_tracer, 1, 1, 0, trace_string("layout of %s ends at a malformed line\n", m_name.c_str()));
            whole = false;
            break;
        }
        m_table.emplace_back(key, value);
    }
    std::fclose(layout);
    m_complete = whole;
    return whole;
}

// With a repeated key the first entry wins. The pointer leads into the table, so it is good only
// until the next load().
const char* DavedHtmlTheme::value(const char* key) const {
    if (!key) return nullptr;
    for (const auto& pair : m_table)
        if (pair.first == key) return pair.second.c_str();
    return nullptr;
}

// Uses m_name, so it gives a theme's path only once load() has chosen one; a null file gives the
// theme's folder with its closing slash.
std::string DavedHtmlTheme::filePath(const char* file) const { return m_dir + "/htmlui/" + m_name + "/" + (file ? file : ""); }

std::string DavedHtmlTheme::fileUrl(const char* file) const { return "file://localhost" + filePath(file); }
