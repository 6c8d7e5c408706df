// DlnaMemoryFile: a read-only file held in memory under a path, counted (registration and every
// open file hold one reference each); DlnaOpenMemoryFile: one open file over it.
#ifndef DLNA_DLNAMEMORYFILE_H
#define DLNA_DLNAMEMORYFILE_H

#include "dlna/AnyDlnaOpenFile.h"
#include "utilities/QuoltString.h"

class DlnaOpenMemoryFile;

class DlnaMemoryFile {
public:
    // Over fixed data (not owned, not copied; nor is the path).
    DlnaMemoryFile(const char* path, const char* data, long long size);
    // Takes the text over by swapping it in.
    DlnaMemoryFile(const char* path, quolt::String* text);

    const char* path() const { return m_path; }
    const char* data() const { return m_data; }
    long long size() const { return m_size; }
    // A new open file at position 0; adds one reference.
    DlnaOpenMemoryFile* open();
    void addReference() { ++m_references; }
    // Drops one reference; the last deletes the file.
    void release();

private:
    ~DlnaMemoryFile() {}
    DlnaMemoryFile(const DlnaMemoryFile&) = delete;
    DlnaMemoryFile& operator=(const DlnaMemoryFile&) = delete;

    const char* m_path;
    quolt::String m_text;
    const char* m_data;
    long long m_size;
    int m_references;
};

class DlnaOpenMemoryFile : public AnyDlnaOpenFile {
public:
    explicit DlnaOpenMemoryFile(DlnaMemoryFile* file) : m_file(file), m_position(0) {}
    ~DlnaOpenMemoryFile() override { m_file->release(); }
    int read(void* buffer, int length) override;
    int write(const void*, int) override { return -1; }
    bool seek(long long position) override;
    long long tell() override { return m_position; }
    long long size() override { return m_file->size(); }

private:
    DlnaMemoryFile* m_file;
    long long m_position;
};

#endif
