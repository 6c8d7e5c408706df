// FileReference: an MHEG content reference split into its parts: the source ("~", "DSM:", "CI:",
// ... or none), the origin ("//" or "/" or none), the path of directories (each followed by "/")
// and the file name. The four-part constructor joins them back. A reference is valid when it has
// a file name, no empty directory, no control characters and fits kMaxLength bytes.
#ifndef SLX_DSMCC_FILEREFERENCE_H
#define SLX_DSMCC_FILEREFERENCE_H

#include <string>

class FileReference {
public:
    enum { kMaxLength = 1024 };

    explicit FileReference(const char* text);
    FileReference(const std::string& source, const std::string& origin, const std::string& path,
                  const std::string& filename);

    const std::string& source() const { return m_source; }
    const std::string& origin() const { return m_origin; }
    // The directories as written, each with its closing "/"; the absolute form starts with "/".
    std::string path(bool absolute) const { return absolute ? "/" + m_path : m_path; }
    const std::string& filename() const { return m_filename; }
    bool isValid() const { return m_valid; }
    unsigned size() const { return unsigned(m_text.size()); }
    const char* charArray() const { return m_text.c_str(); }

private:
    void check();

    std::string m_source, m_origin, m_path, m_filename, m_text;
    bool m_valid = false;
};

#endif
