#include "slx/dsmcc/FileReference.h"

#include <cstring>

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

FileReference::FileReference(const char* text) {
    if (text != nullptr) parse(text, strnlen(text, kMaxLength + 1));
}

FileReference::FileReference(const std::string& text) {
    // Up to a zero byte, as the text's character array reads.
    parse(text.c_str(), strnlen(text.c_str(), text.size()));
}

FileReference::FileReference(const std::string& source, const std::string& origin, const std::string& path,
                             const std::string& filename) {
    if (source.size() + origin.size() + path.size() + filename.size() > kMaxLength) return;
    m_source = source;
    m_origin = origin;
    m_path = path;
    m_filename = filename;
    m_text = source + origin + path + filename;
    validate();
}

void FileReference::clear() {
    m_source.clear();
    m_origin.clear();
    m_path.clear();
    m_filename.clear();
    m_text.clear();
    m_valid = false;
}

void FileReference::parse(const char* text, size_t length) {
    clear();
    if (length == 0 || length > kMaxLength) return;
    std::string whole(text, length);
    // The source: "~", or up to and with the first ':', unless that ':' sits between two '/'
    // (then it belongs to the path and there is no source).
    size_t sourceEnd = 0;
    if (whole[0] == '~') {
        sourceEnd = 1;
    } else {
        size_t colon = whole.find(':');
        bool inPath = colon != std::string::npos && colon > 0 && colon + 1 < whole.size() && whole[colon - 1] == '/' &&
                      whole[colon + 1] == '/';
        if (colon != std::string::npos && !inPath) sourceEnd = colon + 1;
    }
    if (sourceEnd == whole.size()) return;
    // The origin: "/" or "//"; a third '/' breaks the reference, and so does a source followed by
    // anything else.
    size_t originEnd = sourceEnd;
    if (whole[sourceEnd] == '/') {
        originEnd = sourceEnd + 1;
        if (originEnd < whole.size() && whole[originEnd] == '/') {
            ++originEnd;
            if (originEnd < whole.size() && whole[originEnd] == '/') return;
        }
    } else if (sourceEnd > 0) {
        return;
    }
    // The path up to and with the last '/'; the file name after it.
    size_t slash = whole.rfind('/');
    size_t pathEnd = slash != std::string::npos && slash >= originEnd ? slash + 1 : originEnd;
    m_source = whole.substr(0, sourceEnd);
    m_origin = whole.substr(sourceEnd, originEnd - sourceEnd);
    m_path = whole.substr(originEnd, pathEnd - originEnd);
    m_filename = whole.substr(pathEnd);
    m_text.swap(whole);
    validate();
}

bool FileReference::isValidSource(const std::string& source) {
    if (source.empty() || source == "~") return true;
    if (source.size() < 2 || source.back() != ':') return false;
    for (size_t i = 0; i + 1 < source.size(); ++i)
        if (!isLetter(source[i])) return false;
    return true;
}

void FileReference::validate() {
    m_valid = false;
    if (m_text.empty() || !isValidSource(m_source)) return;
    if (!m_origin.empty() && m_origin != "/" && m_origin != "//") return;
    if (!isValidPath(m_path)) return;
    std::string collapsed;
    if (m_origin == "//" && !resolveRelativePath(m_path, collapsed)) return;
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
