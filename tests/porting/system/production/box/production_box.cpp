// A receiver reduced to what the factory station talks to: the boot loader's environment on its
// flash, the production protocol's start-up commands and the console. The PIN typed by
// "testmenu" opens the command set as the test menu does; "startfti" clears a store that refuses
// when the environment asks (QUOLT_BOX_STORE=failing).
//
// usage: production_box (QUOLT_ROOT set; QUOLT_BOX_SW_VERSION the software version to report)
#include "diagnostics/ProductionHooks.h"
#include "platform/kernel/plat_block.h"
#include "porting/system/zaz_cfe_env.h"
#include "porting/system/zaz_keys.h"
#include "porting/system/zaz_production_protocol.h"
#include "porting/system/zaz_vcp.h"
#include "tests/diagnostics/ClearableStorage.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_os.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

std::string g_typed;

void pinKeys(ZAZ_keypressId key, void*) {
    if (key < ZAZ_KEY_ZERO || key > ZAZ_KEY_ZERO + 9) return;
    g_typed += static_cast<char>('0' + (key - ZAZ_KEY_ZERO));
    if (g_typed.size() > 7) g_typed.erase(0, g_typed.size() - 7);
    if (g_typed == zaz_test_menu_pin_text()) {
        g_typed.clear();
        openVCP();
    }
}

int g_version = 0;
int version() { return g_version; }

}  // namespace

int main() {
    if (getenv("QUOLT_ROOT") == nullptr) return 2;
    const char* version = getenv("QUOLT_BOX_SW_VERSION");
    g_version = version != nullptr ? static_cast<int>(strtol(version, nullptr, 0)) : 0;
    const char* store = getenv("QUOLT_BOX_STORE");
    static ClearableStorage storage(store == nullptr || strcmp(store, "failing") != 0);

    // The box's own folders.
    std::string folder = getenv("QUOLT_ROOT");
    for (const char* part : {"/root", "/root/rootfs_rarely_rw"}) mkdir((folder + part).c_str(), 0755);
    plat_add_flash_image(0, "loader", 0x40000);
    plat_add_flash_image(2, "nvram", 0x20000);
    plat_add_flash_image(3, "oadflag", 0x20000);
    zaz_CfeEnvInit();

    // The receiver's own hooks, over the box's store.
    installProductionHooks(storage, version != nullptr ? ::version : nullptr);
    zaz_keys_install_callback(ZAZ_KeypressCallback{pinKeys, nullptr});
    zaz_init_production_protocol();
    ZIDAD_Thread console = ZIDAD_DebugStartConsole();
    if (console == nullptr) return 1;
    ZIDAD_ThreadWaitForExit(console);
    return 0;
}
