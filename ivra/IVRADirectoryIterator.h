// IVRADirectoryIterator: a listing of the entries of a directory that match a pattern ("*" unless
// given), one entry at a time, through the porting layer's search. Valid while a current entry
// exists; an empty directory is not an error; a failed search sets the error flag and ends the
// listing. Not shared between threads.
#ifndef IVRA_IVRADIRECTORYITERATOR_H
#define IVRA_IVRADIRECTORYITERATOR_H

#include "ivra/IVRAFileInformation.h"
#include "ivra/IVRAFilePath.h"
#include "porting/system/zaz_filesystem.h"

#include <memory>

class IVRAFileInformationTranslator;

class IVRADirectoryIterator {
public:
    IVRADirectoryIterator(const IVRAFilePath& directory, const UString& pattern);
    explicit IVRADirectoryIterator(const IVRAFilePath& directory);
    ~IVRADirectoryIterator();

    // The next entry; at the end the listing closes.
    void next();
    bool isValid() const { return m_find != nullptr; }
    bool isError() const { return m_error; }
    const IVRAFileInformation& info() const { return m_info; }
    const IVRAFilePath& path() const { return m_path; }
    void close();

private:
    IVRADirectoryIterator(const IVRADirectoryIterator&) = delete;
    IVRADirectoryIterator& operator=(const IVRADirectoryIterator&) = delete;

    void start(const UString& pattern);
    void takeEntry();

    IVRAFilePath m_directory;
    IVRAFileInformation m_info;
    IVRAFilePath m_path;
    ZAZ_FsFindHandle m_find;
    std::unique_ptr<IVRAFileInformationTranslator> m_record;
    bool m_error;
};

#endif
