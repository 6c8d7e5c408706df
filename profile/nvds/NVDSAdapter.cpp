#include "profile/nvds/NVDSAdapter.h"

#include "profile/nvds/NVDS.h"
#include "utilities/os/zidad_os.h"

bool NVDSAdapter::read(uint16_t table, uint32_t key, uint32_t offset, uint32_t size, void* destination) const {
    return NVDS_ReadValue(table, key, offset, size, destination);
}

bool NVDSAdapter::write(uint16_t table, uint32_t key, uint32_t offset, uint32_t size, const void* source) {
    return NVDS_WriteValue(table, key, offset, size, source);
}

bool NVDSAdapter::writeCompleteValue(uint16_t table, uint32_t key, uint32_t size, const void* source) {
    return NVDS_WriteCompleteValue(table, key, size, source);
}

bool NVDSAdapter::size(uint16_t table, uint32_t key, uint32_t& size) const {
    if (NVDS_ValueSize(table, key, size)) return true;
    size = 0;
    return false;
}

bool NVDSAdapter::exists(uint16_t table, uint32_t key) const { return NVDS_KeyExists(table, key); }

bool NVDSAdapter::remove(uint16_t table, uint32_t key) { return NVDS_DeleteKey(table, key); }

bool NVDSAdapter::removeAll(uint16_t table) { return NVDS_DeleteKeys(table); }

bool NVDSAdapter::clear() {
    NVDS_RevertBackup();
    return NVDS_DeleteAllKeys();
}

bool NVDSAdapter::backup() { return NVDS_Backup(); }

bool NVDSAdapter::restoreFromBackup() {
    bool shutDown = NVDS_ShutDown();
    ZIDAD_Sleep(100);
    bool restored = NVDS_RestoreFromBackup();
    ZIDAD_Sleep(100);
    bool started = NVDS_StartUp();
    return shutDown && restored && started;
}

bool NVDSAdapter::globalStartup() { return NVDS_StartUp(); }

bool NVDSAdapter::globalShutdown() { return NVDS_ShutDown(); }
