// KeypressProcessor: the key input register of the current scene and the mapping of the host's
// key ids to the UserInput functions and engine events applications see. Made at profile
// selection and freed with the profile; used on the engine thread, and read by the host's key
// hand-over through the engine's key mutex.
#ifndef MHEG_ENGINE_KEYPRESSPROCESSOR_H
#define MHEG_ENGINE_KEYPRESSPROCESSOR_H

#include "slx/core/DIRU_HostTypes.h"

#include <atomic>

class KeypressProcessor {
public:
    static bool createInstance();
    static KeypressProcessor* getInstance();
    static void freeInstance();

    // The register becomes the requested one when the profile accepts it; the profile's answer.
    bool setRequestedInputRegister(int inputRegister);
    // The requested register takes effect.
    void setInputRegister();
    int getInputRegister() const { return m_inputRegister; }

    bool checkAgainstInputRegister(DIRU_KeypressId key) const;
    static bool checkAgainstInputRegister(int inputRegister, DIRU_KeypressId key);
    // The key's UserInput function and, for a key that raises one too, its engine event (true).
    bool isKeyAnEngineEvent(DIRU_KeypressId key, int& function, int& engineEvent) const;
    static bool isEngineEventAKey(int engineEvent);

    // Host threads: under the lock that the instance's making and freeing take. The key's
    // function and engine event when the processor exists and its register accepts the key;
    // 0 without a processor, 1 refused, 2 accepted.
    static int hostKeyLookup(DIRU_KeypressId key, int& function, int& engineEvent, bool& raisesEvent);
    // The current register, 3 without a processor.
    static int hostInputRegister();

private:
    KeypressProcessor();

    std::atomic<int> m_inputRegister;
    std::atomic<int> m_requestedRegister;
};

#endif
