/*
 * Keeps attached profiles in a fixed row of atomic slots and finds them by name. getProfile scans
 * from the first slot without taking the lock, so of two equal names the lower slot answers.
 * Ownership goes with the slot: the destructor deletes what is still attached, while a detached
 * profile is the caller's again.
 */
#include "profile/ProfileManager.h"

#include "profile/DummyProfile.h"

#include <cstring>

ProfileManager& ProfileManager::getInstance() {
    static ProfileManager manager;
    return manager;
}

ProfileManager::ProfileManager() : m_dummy(new DummyProfile) {
    for (std::atomic<AnyProfile*>& slot : m_slots) slot.store(nullptr);
    m_lock.initialise();
}

ProfileManager::~ProfileManager() {
    for (std::atomic<AnyProfile*>& slot : m_slots) delete slot.exchange(nullptr);
    delete m_dummy;
    m_dummy = nullptr;
}

bool ProfileManager::initialize() { return m_lock.initialise(); }

bool ProfileManager::attachProfile(AnyProfile* profile) {
    if (profile == nullptr) return false;
    ZidadMutexLock guard(m_lock);
    for (std::atomic<AnyProfile*>& slot : m_slots) {
        if (slot.load() != nullptr) continue;
        // Runs before the store, so readers do not meet a profile that is still being initialised;
        // with all slots taken it is not called at all.
        if (!profile->initialize()) return false;
        slot.store(profile);
        return true;
    }
    return false;
}

bool ProfileManager::detachProfile(AnyProfile* profile) {
    if (profile == nullptr) return false;
    for (std::atomic<AnyProfile*>& slot : m_slots) {
        // A failed exchange overwrites expected with the slot's content, so it is set again for
        // each slot.
        AnyProfile* expected = profile;
        if (slot.compare_exchange_strong(expected, nullptr)) return true;
    }
    return false;
}

bool ProfileManager::getProfile(const char* name, AnyProfile*& out) {
    if (name != nullptr) {
        for (std::atomic<AnyProfile*>& slot : m_slots) {
            AnyProfile* profile = slot.load();
            if (profile != nullptr && strcmp(profile->getName(), name) == 0) {
                out = profile;
                return true;
            }
        }
    }
    out = m_dummy;
    return false;
}
