// A file read through the porting layer's file functions.
#ifndef MEDIA_FRAMEWORK_ZAZFSSOURCE_H
#define MEDIA_FRAMEWORK_ZAZFSSOURCE_H

#include "media/framework/AnySource.h"
#include "porting/system/zaz_filesystem.h"

namespace Media {

class ZazFsSource : public AnySource {
public:
    enum { FILESPEC_SIZE = 2048 };
    // A prototype (no file).
    ZazFsSource();
    ~ZazFsSource() override;
    // A drive-form specification ("0,a:/..."), or the platform path that the porting layer's
    // player translated one into.
    bool canRead(const char* filespec) override;
    AnySource* clone(const char* filespec) override;
    uint32_t read(uint8_t* buffer, uint32_t length) override;
    bool tell(uint32_t& high, uint32_t& low) override;
    bool seek(uint32_t high, uint32_t low, int mode) override;
    bool size(uint32_t& high, uint32_t& low) override;
    const char* mimeType() override { return m_extension; }
    const char* filespec() override { return m_filespec; }
    bool isStreamed() override { return false; }
    bool isCached() override { return false; }
    bool getCachedRange(CachedRange&) override { return false; }
    AnyParser* embeddedParser() override { return nullptr; }
    int getSourceType() override { return 0; }
    ZAZ_FsHandle zazHandle() const { return m_handle; }

private:
    ZazFsSource(ZAZ_FsHandle handle, const char* filespec);
    ZazFsSource(const ZazFsSource&) = delete;
    ZazFsSource& operator=(const ZazFsSource&) = delete;
    ZAZ_FsHandle m_handle = nullptr;
    char m_filespec[FILESPEC_SIZE] = {};
    const char* m_extension = nullptr;
};

}  // namespace Media

#endif
