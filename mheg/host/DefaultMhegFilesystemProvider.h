// DefaultMhegFilesystemProvider: the file systems of the default profile: the carousel's for
// "DSM:" references and the CI module's for "CI:"; no hybrid file system.
#ifndef MHEG_HOST_DEFAULTMHEGFILESYSTEMPROVIDER_H
#define MHEG_HOST_DEFAULTMHEGFILESYSTEMPROVIDER_H

#include "mheg/host/AnyMhegFilesystemProvider.h"
#include "mheg/host/CIMhegFilesystem.h"
#include "mheg/host/DsmccMhegFilesystem.h"

class DefaultMhegFilesystemProvider : public AnyMhegFilesystemProvider {
public:
    explicit DefaultMhegFilesystemProvider(DsmccInterface& dsmcc) : m_dsmcc(dsmcc) {}

    bool initialise() override { return true; }
    AnyMhegFilesystem* getFilesystem(const FileReference& reference) override;
    AnyMhegFilesystem* getHybridFilesystem() override { return nullptr; }
    DsmccMhegFilesystem& carousel() { return m_dsmcc; }

private:
    DsmccMhegFilesystem m_dsmcc;
    CIMhegFilesystem m_ci;
};

#endif
