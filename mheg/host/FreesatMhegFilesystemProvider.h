// FreesatMhegFilesystemProvider: the file systems of the UK HD profile: carousel and CI, the
// hybrid file system over them, and the interaction channel's HTTP and authenticated file
// systems. The interaction channel's are not built yet, so initialise fails, naming the first
// that is absent, and the provider serves nothing: the profile is never reported ready without
// them.
#ifndef MHEG_HOST_FREESATMHEGFILESYSTEMPROVIDER_H
#define MHEG_HOST_FREESATMHEGFILESYSTEMPROVIDER_H

#include "mheg/host/AnyMhegFilesystemProvider.h"
#include "mheg/host/CIMhegFilesystem.h"
#include "mheg/host/DsmccMhegFilesystem.h"
#include "mheg/host/HybridMhegFilesystem.h"

class DsmccInterface;
class MhegAutoBootPublisher;

class FreesatMhegFilesystemProvider : public AnyMhegFilesystemProvider {
public:
    FreesatMhegFilesystemProvider(DsmccInterface& dsmcc, MhegAutoBootPublisher& publisher)
        : m_dsmcc(dsmcc), m_hybrid(publisher) {}

    bool initialise() override;
    AnyMhegFilesystem* getFilesystem(const FileReference&) override { return nullptr; }
    AnyMhegFilesystem* getHybridFilesystem() override { return nullptr; }
    // The first member file system that is absent (empty once all exist).
    static const char* absentMember() { return "HttpMhegFilesystem"; }
    HybridMhegFilesystem& hybrid() { return m_hybrid; }

private:
    DsmccMhegFilesystem m_dsmcc;
    CIMhegFilesystem m_ci;
    HybridMhegFilesystem m_hybrid;
};

#endif
