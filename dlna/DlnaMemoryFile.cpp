#include "dlna/DlnaMemoryFile.h"

#include <cstring>

DlnaMemoryFile::DlnaMemoryFile(const char* path, const char* data, long long size)
    : m_path(path), m_data(data), m_size(size), m_references(1) {}

DlnaMemoryFile::DlnaMemoryFile(const char* path, quolt::String* text) : m_path(path), m_data(nullptr), m_size(0), m_references(1) {
    if (text != nullptr) m_text.swap(*text);
    m_data = m_text.charArray();
    m_size = m_text.length();
}

DlnaOpenMemoryFile* DlnaMemoryFile::open() {
    addReference();
    return new DlnaOpenMemoryFile(this);
}

void DlnaMemoryFile::release() {
    if (--m_references == 0) delete this;
}

int DlnaOpenMemoryFile::read(void* buffer, int length) {
    long long size = m_file->size();
    if (m_position >= size) return 0;
    if (length < 0) return -1;
    if (length == 0) return 0;
    long long n = size - m_position;
    if (n > length) n = length;
    std::memcpy(buffer, m_file->data() + m_position, static_cast<size_t>(n));
    m_position += n;
    return static_cast<int>(n);
}

bool DlnaOpenMemoryFile::seek(long long position) {
    if (position < 0 || position > m_file->size()) return false;
    m_position = position;
    return true;
}
