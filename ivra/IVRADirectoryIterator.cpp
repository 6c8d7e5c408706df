/*
 * Walks the matching entries of one directory over a single open search handle. Both constructors
 * end in start(), which opens the search and loads the first entry, so info() and path() are read
 * before the first next(). A non-null handle is what makes the listing valid, and close() ends it
 * by clearing the handle.
 */
#include "ivra/IVRADirectoryIterator.h"

#include "ivra/IVRAFileInformationTranslator.h"

#include <new>

IVRADirectoryIterator::IVRADirectoryIterator(const IVRAFilePath& directory, const UString& pattern)
    : m_directory(directory), m_find(nullptr), m_error(false) {
    start(pattern);
}

IVRADirectoryIterator::IVRADirectoryIterator(const IVRAFilePath& directory) : m_directory(directory), m_find(nullptr), m_error(false) {
    start(UString("*"));
}

IVRADirectoryIterator::~IVRADirectoryIterator() { close(); }

// The search runs only inside a directory in drive form: a pattern with a "/" (or "." or "..")
// gives no search path and the listing fails.
void IVRADirectoryIterator::start(const UString& pattern) {
    if (m_record == nullptr) m_record.reset(new (std::nothrow) IVRAFileInformationTranslator);
    if (m_record == nullptr) {
        m_error = true;
        return;
    }
    IVRAFilePath search(m_directory, pattern.charArray());
    if (search.isEmpty() || m_directory.getDrive() < 0 || m_directory.getPartition() == 0) {
        m_error = true;
        return;
    }
    ZAZ_FsFindHandle handle = nullptr;
    switch (ZAZ_FsFindFirstFile(search.getRawPath(), m_record->record(), &handle)) {
        case ZAZ_FS_OK:
            m_find = handle;
            takeEntry();
            break;
        // No match leaves m_find null and m_error false, which is how an empty listing differs
        // from a failed one.
        case ZAZ_FS_NOT_FOUND:
            break;
        default:
            m_error = true;
            break;
    }
}

// Copies the entry out of m_record, because next() hands the same buffer to the following find.
void IVRADirectoryIterator::takeEntry() {
    m_info = m_record->information();
    m_path = IVRAFilePath(m_directory, m_record->record()->longName);
}

void IVRADirectoryIterator::next() {
    if (m_find == nullptr) return;
    switch (ZAZ_FsFindNextFile(m_find, m_record->record())) {
        case ZAZ_FS_OK:
            takeEntry();
            break;
        case ZAZ_FS_NOT_FOUND:
            close();
            break;
        default:
            m_error = true;
            close();
            break;
    }
}

// The null test makes a repeated call, such as the destructor's after the end, do nothing.
void IVRADirectoryIterator::close() {
    if (m_find == nullptr) return;
    ZAZ_FsFindClose(m_find);
    m_find = nullptr;
}
