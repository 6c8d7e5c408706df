// FreesatMhegFilesystemProvider: the file systems of the UK HD profile: carousel and CI, and the
// interaction channel's HTTP, authenticated and hybrid file systems. The last three are not built
// yet, so initialise fails, naming the first that is absent, and the provider serves nothing: the
// profile is never reported ready without them.
#ifndef MHEG_HOST_FREESATMHEGFILESYSTEMPROVIDER_H
#define MHEG_HOST_FREESATMHEGFILESYSTEMPROVIDER_H

#include "mheg/host/AnyMhegFilesystemProvider.h"

class DsmccInterface;

class FreesatMhegFilesystemProvider : public AnyMhegFilesystemProvider {
public:
    explicit FreesatMhegFilesystemProvider(DsmccInterface& dsmcc) : m_dsmcc(dsmcc) {}

    bool initialise() override;
    AnyMhegFilesystem* getFilesystem(const FileReference&) override { return nullptr; }
    AnyMhegFilesystem* getHybridFilesystem() override { return nullptr; }
    // The first member file system that is absent (empty once all exist).
    static const char* absentMember() { return "HttpMhegFilesystem"; }

private:
    DsmccInterface& m_dsmcc;
};

#endif
