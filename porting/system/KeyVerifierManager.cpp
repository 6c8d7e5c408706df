#include "porting/system/KeyVerifierManager.h"

KeyVerifierManager& KeyVerifierManager::instance() {
    static KeyVerifierManager manager;
    return manager;
}

bool KeyVerifierManager::verify(int key) {
    ZAZ_TestMenuKeyVerifier verifier;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        verifier = m_verifier;
    }
    return verifier == nullptr || verifier(key);
}

ZAZ_TestMenuKeyVerifier KeyVerifierManager::change(ZAZ_TestMenuKeyVerifier verifier) {
    std::lock_guard<std::mutex> hold(m_lock);
    ZAZ_TestMenuKeyVerifier old = m_verifier;
    m_verifier = verifier;
    return old;
}
