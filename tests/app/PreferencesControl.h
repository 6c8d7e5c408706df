// The control facade the preferences tests stand on: the control task over a null set-top and a
// persistent store in memory, whose blocks a test reads and writes directly.
#ifndef TESTS_APP_PREFERENCESCONTROL_H
#define TESTS_APP_PREFERENCESCONTROL_H

#include "ivra/ControlTaskCollaborators.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "tests/slx/acquisition/MemoryStorage.h"
#include "tests/support/NullSetTop.h"

#include <vector>

namespace apptest {

struct PreferencesControl {
    PreferencesControl() : task(setTop, collaborators()), facade(task) {}
    ControlTaskCollaborators collaborators() {
        ControlTaskCollaborators c;
        c.storage = &storage;
        return c;
    }
    std::vector<unsigned char>& block(int number) { return storage.value(uint16_t(number), 0); }
    bool hasBlock(int number) { return storage.exists(uint16_t(number), 0); }

    storagetest::MemoryStorage storage;
    NullSetTop setTop;
    IVRAControlTask task;
    IVRAControlInterface facade;
};

}  // namespace apptest

#endif
