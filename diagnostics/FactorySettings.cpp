#include "diagnostics/FactorySettings.h"

#include "profile/nvds/AnyPersistentStorage.h"
#include "utilities/os/zidad_debug.h"

#include <atomic>

namespace {

std::atomic<AnyPersistentStorage*> g_storage{nullptr};

}  // namespace

void setFactorySettingsStorage(AnyPersistentStorage* storage) { g_storage = storage; }

AnyPersistentStorage* factorySettingsStorage() { return g_storage.load(); }

bool factorySettings(void*, void*) {
    AnyPersistentStorage* storage = g_storage.load();
    if (storage == nullptr || !storage->clear()) {
        ZIDAD_DebugOut("#*", 0);
        ZIDAD_DebugOut("NVDS_DeleteAllKeys() returns unsuccessfully!\n", 0);
        return false;
    }
    ZIDAD_DebugOut("#*", 0);
    ZIDAD_DebugOut("Restored factory settings.\n", 0);
    return true;
}
