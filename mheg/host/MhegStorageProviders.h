// The storage providers of the engine profiles: BasicMhegStorageProvider serves "ram://" names
// from the memory store; DualMhegStorageProvider adds another store (the "pst://" one, owned)
// for every other name.
#ifndef MHEG_HOST_MHEGSTORAGEPROVIDERS_H
#define MHEG_HOST_MHEGSTORAGEPROVIDERS_H

#include "mheg/host/AnyMhegStorage.h"
#include "mheg/host/MhegRamPersistentStorage.h"

class BasicMhegStorageProvider : public AnyMhegStorageProvider {
public:
    BasicMhegStorageProvider() : m_ram(1024) {}
    bool initialise() override { return true; }
    AnyMhegStorage* getStorage(const char* name) override;
    static const char* prefix() { return "ram://"; }

private:
    MhegRamPersistentStorage m_ram;
};

class DualMhegStorageProvider : public AnyMhegStorageProvider {
public:
    DualMhegStorageProvider(int ramMaximum, AnyMhegStorage* other) : m_ram(ramMaximum), m_other(other) {}
    ~DualMhegStorageProvider() override { delete m_other; }
    bool initialise() override { return m_other != nullptr; }
    AnyMhegStorage* getStorage(const char* name) override;

private:
    DualMhegStorageProvider(const DualMhegStorageProvider&) = delete;
    DualMhegStorageProvider& operator=(const DualMhegStorageProvider&) = delete;

    MhegRamPersistentStorage m_ram;
    AnyMhegStorage* m_other;
};

#endif
