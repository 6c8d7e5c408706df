#include "slx/dsmcc/FileReference.h"

#include <cstring>

FileReference::FileReference(const char* text) {
    if (!text) return;
    size_t length = strnlen(text, kMaxLength + 1);
    if (length > kMaxLength) return;
    std::string rest(text, length);
    // The source: "~", or letters and digits up to a ':' that comes before any '/'.
    if (!rest.empty() && rest[0] == '~') {
        m_source = "~";
    } else {
        size_t colon = rest.find(':');
        if (colon != std::string::npos && rest.find('/') > colon) m_source = rest.substr(0, colon + 1);
    }
    rest.erase(0, m_source.size());
    if (rest.compare(0, 2, "//") == 0)
        m_origin = "//";
    else if (rest.compare(0, 1, "/") == 0)
        m_origin = "/";
    rest.erase(0, m_origin.size());
    size_t slash = rest.rfind('/');
    if (slash != std::string::npos) {
        m_path = rest.substr(0, slash + 1);
        m_filename = rest.substr(slash + 1);
    } else {
        m_filename = rest;
    }
    m_text = text;
    check();
}

FileReference::FileReference(const std::string& source, const std::string& origin, const std::string& path,
                             const std::string& filename)
    : m_source(source), m_origin(origin), m_path(path), m_filename(filename) {
    m_text = source + origin + path + filename;
    check();
}

void FileReference::check() {
    m_valid = false;
    if (m_filename.empty() || m_text.size() > kMaxLength) return;
    if (!m_path.empty() && (m_path[0] == '/' || m_path.find("//") != std::string::npos)) return;
    for (unsigned char c : m_text)
        if (c < 0x20 || c == 0x7F) return;
    for (unsigned char c : m_source)
        if (c != '~' && c != ':' && !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return;
    if (m_filename.find('/') != std::string::npos) return;
    m_valid = true;
}

const FileReference FileReference::invalid;

std::string FileReference::path(bool resolve) const {
    if (!resolve) return m_path;
    std::string out;
    return resolveRelativePath(m_path, out) ? out : std::string();
}

bool FileReference::isRelative() const {
    if (m_source.empty() || m_origin != "//") return true;
    return isRelativePath(m_path);
}

bool FileReference::isValidPath(const std::string& path) {
    if (path.empty()) return true;
    return path[0] != '/' && path.back() == '/' && path.find("//") == std::string::npos;
}

bool FileReference::isRelativePath(const std::string& text) {
    return text.compare(0, 3, "../") == 0 || text.find("/../") != std::string::npos;
}

bool FileReference::resolveRelativePath(const std::string& in, std::string& out) {
    std::string text = in;
    size_t from = 0;
    for (;;) {
        size_t dots = text.find("../", from);
        if (dots == std::string::npos) break;
        if (dots == 0) return false;
        if (text[dots - 1] != '/') {
            // "ab../": the end of a longer segment name, no ".." segment.
            from = dots + 3;
            continue;
        }
        // The segment before the "..": from after the previous "/" (or the start).
        size_t start = dots >= 2 ? text.rfind('/', dots - 2) : std::string::npos;
        start = start == std::string::npos ? 0 : start + 1;
        text.erase(start, dots + 3 - start);
        if (text.compare(0, 3, "../") == 0) return false;
        from = 0;
    }
    out = text;
    return true;
}
