// The viewer's preferences stored in the test's root folder before the receiver starts, as the
// box keeps them (the preferences record of block 100 of the data store): `change` sets what the
// test needs on a fresh record, which is then written. False when a step fails.
#ifndef TESTS_RECEIVER_ENDTOEND_STOREDPREFERENCES_H
#define TESTS_RECEIVER_ENDTOEND_STOREDPREFERENCES_H

#include "app/UserPreferences.h"
#include "ivra/ControlTaskCollaborators.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "porting/system/zaz_nvram.h"
#include "profile/nvds/NVDS.h"
#include "profile/nvds/NVDSAdapter.h"
#include "profile/nvds/NVDSPrivate.h"
#include "tests/support/NullSetTop.h"

#include <cstdlib>
#include <functional>
#include <string>

namespace storedpreferences {

inline bool store(const std::string& root, const std::function<bool(UserPreferences&)>& change) {
    if (system(("mkdir -p '" + root + "/root/rootfs_frequent_rw'").c_str()) != 0) return false;
    ICENVRAM_Init();
    NVShutDown();
    if (!NVDS_StartUp()) return false;
    bool stored = false;
    {
        NVDSAdapter storage;
        NullSetTop setTop;
        ControlTaskCollaborators collaborators;
        collaborators.storage = &storage;
        IVRAControlTask task(setTop, collaborators);
        IVRAControlInterface control(task);
        UserPreferences preferences(control);
        preferences.initialise();
        stored = change(preferences) && preferences.writeToNVRAM();
    }
    NVDS_ShutDown();
    return stored;
}

}  // namespace storedpreferences

#endif
