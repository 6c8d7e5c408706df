// The browser's HTML theme: "themes.ini" of DAVED_DIR/htmlui names the theme (lines "<name>
// <flag>", the first with flag 1 chosen; empty and "#" lines skipped), whose "layout.ini" holds
// the layout table (lines "<key> <value>", two words, in file order) through which the dialogs
// and the open internet browser find their pages and rectangles. Built once, then only read.
#ifndef DAVED_DAVEDHTMLTHEME_H
#define DAVED_DAVEDHTMLTHEME_H

#include <string>
#include <utility>
#include <vector>

class DavedHtmlTheme {
public:
    // Reads the theme of davedDir/htmlui: false when no theme was chosen (no table then). A
    // malformed layout line ends the table there (what came before stays) and returns false.
    bool load(const std::string& davedDir);
    bool hasTheme() const { return !m_name.empty(); }
    const std::string& name() const { return m_name; }
    // The value of the first pair named so, or null.
    const char* value(const char* key) const;
    // "file://localhost" + davedDir + "/htmlui/" + theme + "/" + file.
    std::string fileUrl(const char* file) const;
    // davedDir + "/htmlui/" + theme + "/" + file.
    std::string filePath(const char* file) const;
    size_t size() const { return m_table.size(); }
    bool tableComplete() const { return m_complete; }

private:
    std::string m_dir;
    std::string m_name;
    std::vector<std::pair<std::string, std::string>> m_table;
    bool m_complete = false;
};

#endif
