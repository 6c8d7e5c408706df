// The factory test menu's current key verifier: a function of the key code that says whether the
// dialog may pass the key on. Guarded by a lock; none set lets every key through.
#ifndef PORTING_SYSTEM_KEYVERIFIERMANAGER_H
#define PORTING_SYSTEM_KEYVERIFIERMANAGER_H

#include <mutex>

typedef bool (*ZAZ_TestMenuKeyVerifier)(int key);

class KeyVerifierManager {
public:
    static KeyVerifierManager& instance();
    // The current verifier's answer, true when none is set.
    bool verify(int key);
    // Replaces the verifier (null clears it); returns the old one.
    ZAZ_TestMenuKeyVerifier change(ZAZ_TestMenuKeyVerifier verifier);

private:
    std::mutex m_lock;
    ZAZ_TestMenuKeyVerifier m_verifier = nullptr;
};

#endif
