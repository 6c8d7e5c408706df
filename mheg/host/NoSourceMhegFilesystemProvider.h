// NoSourceMhegFilesystemProvider: the file-system provider of the profiles until the carousel and
// CI file systems exist: it initialises and serves no source, so every open finds no file system.
#ifndef MHEG_HOST_NOSOURCEMHEGFILESYSTEMPROVIDER_H
#define MHEG_HOST_NOSOURCEMHEGFILESYSTEMPROVIDER_H

#include "mheg/host/AnyMhegFilesystemProvider.h"

class NoSourceMhegFilesystemProvider : public AnyMhegFilesystemProvider {
public:
    bool initialise() override { return true; }
    AnyMhegFilesystem* getFilesystem(const FileReference&) override { return nullptr; }
    AnyMhegFilesystem* getHybridFilesystem() override { return nullptr; }
};

#endif
