// FileReference: an MHEG content reference ("DSM://menu/start.mhg", "~//a", "/scenes/s1.mhg",
// "http://host:8080/dir/page") split into its four parts:
//   source     empty, "~", or letters followed by ":" ("DSM:", "CI:", "http:", "hybrid:");
//   origin     empty, "/" or "//";
//   path       empty, or segments each followed by "/";
//   file name  the rest, without "/"; empty when the reference names a directory.
// A text that cannot even be split (only a source, "///" after it, a source not followed by "/",
// or longer than kMaxLength bytes) keeps no text; one that splits but breaks a rule of its parts
// keeps its text and parts and is invalid. References come from broadcast data: the bound keeps a
// hostile one from growing without end. Every query works on the stored text, valid or not.
#ifndef SLX_DSMCC_FILEREFERENCE_H
#define SLX_DSMCC_FILEREFERENCE_H

#include <string>

class FileReference {
public:
    enum { kMaxLength = 1024 };

    FileReference() = default;
    explicit FileReference(const char* text);
    explicit FileReference(const std::string& text);
    // The parts joined and validated.
    FileReference(const std::string& source, const std::string& origin, const std::string& path,
                  const std::string& filename);

    const std::string& source() const { return m_source; }
    const std::string& origin() const { return m_origin; }
    // The directories as written, each with its closing "/"; resolved, with the ".." segments
    // collapsed (empty when they climb above the start).
    std::string path(bool resolve) const;
    const std::string& filename() const { return m_filename; }
    bool isValid() const { return m_valid; }
    unsigned size() const { return unsigned(m_text.size()); }
    const char* charArray() const { return m_text.c_str(); }
    const std::string& asString() const { return m_text; }
    bool isFile() const { return !m_filename.empty(); }
    bool isDirectory() const { return !isFile(); }
    // Relative: no source, or an origin other than "//", or a path with ".." segments.
    bool isRelative() const;
    bool isAbsolute() const { return !isRelative(); }
    // Both validities and both texts equal.
    bool operator==(const FileReference& other) const { return m_valid == other.m_valid && m_text == other.m_text; }
    bool operator!=(const FileReference& other) const { return !(*this == other); }

    // The empty, invalid reference.
    static const FileReference invalid;
    // Empty, or not beginning with "/", ending with "/" and without "//".
    static bool isValidPath(const std::string& path);
    // Begins with "../" or contains "/../".
    static bool isRelativePath(const std::string& text);
    // Collapses the ".." segments of a path into out (which may be in); false when one climbs
    // above the start.
    static bool resolveRelativePath(const std::string& in, std::string& out);
    // Empty, "~", or two or more characters: letters, then ":".
    static bool isValidSource(const std::string& source);

private:
    void parse(const char* text, size_t length);
    void validate();
    void clear();

    std::string m_source, m_origin, m_path, m_filename, m_text;
    bool m_valid = false;
};

#endif
