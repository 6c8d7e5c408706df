/*
 * Decides which host keys are let through and which numbers they are given. A register number
 * selects a set of key ids, and a key that passes is translated through a table into a function
 * and, for some keys, an engine event. A new register is first requested and later put into effect
 * by setInputRegister. The one instance sits in an atomic pointer; the host lookups hold the mutex
 * for as long as they use it, while getInstance takes no lock.
 */
#include "mheg/engine/KeypressProcessor.h"

#include "mheg/engine/AnyMHEGProfile.h"
#include "mheg/engine/MHEGProfileManager.h"
#include "mheg/engine/MhegAlloc.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<KeypressProcessor*> s_instance{nullptr};

// Taken by the making and freeing of the instance and by the host threads' lookups.
std::mutex& lifetimeMutex() {
    static std::mutex mutex;
    return mutex;
}

bool between(DIRU_KeypressId key, int low, int high) { return key >= low && key <= high; }

}  // namespace

KeypressProcessor::KeypressProcessor() : m_inputRegister(3), m_requestedRegister(3) {
    // Without a profile both registers stay at 3, the value hostInputRegister also reports when
    // there is no instance.
    if (AnyMHEGProfile* profile = MHEGProfileManager::getProfile()) {
        m_inputRegister = profile->getDefaultInputRegister();
        m_requestedRegister = m_inputRegister.load();
    }
}

bool KeypressProcessor::createInstance() {
    KeypressProcessor* made = new (mheg_alloc) KeypressProcessor;
    KeypressProcessor* old = nullptr;
    {
        std::lock_guard<std::mutex> lock(lifetimeMutex());
        old = s_instance.exchange(made);
    }
    // Deleting after the lock is released is enough: the pointer was swapped under it, so a host
    // lookup has either finished with the old instance or will see the new one.
    delete old;
    return made != nullptr;
}

KeypressProcessor* KeypressProcessor::getInstance() { return s_instance.load(); }

void KeypressProcessor::freeInstance() {
    KeypressProcessor* old = nullptr;
    {
        std::lock_guard<std::mutex> lock(lifetimeMutex());
        old = s_instance.exchange(nullptr);
    }
    delete old;
}

// The output arguments are written only when the result is 2.
int KeypressProcessor::hostKeyLookup(DIRU_KeypressId key, int& function, int& engineEvent, bool& raisesEvent) {
    std::lock_guard<std::mutex> lock(lifetimeMutex());
    KeypressProcessor* keys = s_instance.load();
    if (keys == nullptr) return 0;
    if (!keys->checkAgainstInputRegister(key)) return 1;
    raisesEvent = keys->isKeyAnEngineEvent(key, function, engineEvent);
    return 2;
}

int KeypressProcessor::hostInputRegister() {
    std::lock_guard<std::mutex> lock(lifetimeMutex());
    KeypressProcessor* keys = s_instance.load();
    return keys != nullptr ? keys->getInputRegister() : 3;
}

bool KeypressProcessor::setRequestedInputRegister(int inputRegister) {
    AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
    bool valid = profile != nullptr && profile->isInputRegisterValid(inputRegister);
    // A refused number leaves the earlier request standing.
    if (valid) m_requestedRegister = inputRegister;
    return valid;
}

void KeypressProcessor::setInputRegister() { m_inputRegister.store(m_requestedRegister.load()); }

bool KeypressProcessor::checkAgainstInputRegister(DIRU_KeypressId key) const { return checkAgainstInputRegister(m_inputRegister, key); }

// Key 12 passes register 5 (10 to 20) but not 3 (15 to 20); key 32 passes 6 but not 4. Registers
// 4, 6 and 7 work by exclusion, so ids outside 0 to 33 pass them too.
bool KeypressProcessor::checkAgainstInputRegister(int inputRegister, DIRU_KeypressId key) {
    bool extra = key == 21 || key == 22 || between(key, 31, 33);
    switch (inputRegister) {
        case 3: return between(key, 15, 20);
        case 4: return !between(key, 21, 33);
        case 5: return between(key, 10, 20);
        case 6: return key != 21 && key != 22;
        case 7: return key != 21;
        case 13: return key == 21 || between(key, 15, 20);
        case 14:
        case 24:
        case 34: return true;
        case 15: return key == 21 || between(key, 10, 20);
        case 25:
        case 35: return extra || between(key, 10, 20);
        default: return extra || between(key, 15, 20);
    }
}

// Key 3 gives function 8 and no event, key 17 gives 100 for both, and key 16 gives function 104
// but event 4. An id outside the table is returned as its own function, without an event.
bool KeypressProcessor::isKeyAnEngineEvent(DIRU_KeypressId key, int& function, int& engineEvent) const {
    static const int kFunctions[34] = {5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  1,   2,   3,   4,   15,  16,  104,
                                       100, 101, 102, 103, 300, 105, 120, 121, 122, 124, 123, 126, 125, 127, 301, 302, 304};
    engineEvent = 0;
    if (key < 0 || key > 33) {
        function = key;
        return false;
    }
    function = kFunctions[key];
    if (key == 15) engineEvent = 16;
    else if (key == 16) engineEvent = 4;
    else if (between(key, 17, 20) || key == 21) engineEvent = function;
    else if (key == 22 && (MHEGProfileManager::getProfileType() == 2 || MHEGProfileManager::getProfileType() == 3)) engineEvent = 105;
    return engineEvent != 0;
}

// Accepts every event isKeyAnEngineEvent can produce, and 301, 302 and 304 as well.
bool KeypressProcessor::isEngineEventAKey(int engineEvent) {
    return engineEvent == 4 || engineEvent == 16 || between(engineEvent, 100, 103) || engineEvent == 105 || between(engineEvent, 300, 302) ||
           engineEvent == 304;
}
