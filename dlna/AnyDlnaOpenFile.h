// AnyDlnaOpenFile: one file the DLNA kit has open in the glue's file system.
#ifndef DLNA_ANYDLNAOPENFILE_H
#define DLNA_ANYDLNAOPENFILE_H

class AnyDlnaOpenFile {
public:
    virtual ~AnyDlnaOpenFile() {}
    virtual int read(void* buffer, int length) = 0;
    virtual int write(const void* data, int length) = 0;
    virtual bool seek(long long position) = 0;
    virtual long long tell() = 0;
    virtual long long size() = 0;
};

#endif
