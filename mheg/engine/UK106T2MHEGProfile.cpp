#include "mheg/engine/UK106T2MHEGProfile.h"

#include "mheg/engine/AnyMhegProviders.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/host/FreesatMhegFilesystemProvider.h"
#include "mheg/host/MhegIcsBufferedStreamPlayer.h"

bool UK106T2MHEGProfile::isInputRegisterValid(int inputRegister) const {
    if (inputRegister == 6) return isICStreamingExtensionSupported();
    return DefaultMHEGProfile::isInputRegisterValid(inputRegister);
}

// Needs the interaction channel's access rules (made when the engine starts).
AnyMhegFilesystemProvider* UK106T2MHEGProfile::createFilesystemProvider() {
    if (mheg::ic_access_rules == nullptr) return nullptr;
    return new (mheg_alloc) FreesatMhegFilesystemProvider(dsmcc(), m_publisher, *mheg::ic_access_rules, mheg::ic_tls_certificates);
}

AnyMhegFontProvider* UK106T2MHEGProfile::createFontProvider() {
    static const int kSizes[] = {20, 22, 24, 26, 31, 36};
    return makeFontProvider(6, kSizes);
}

// The same stores as profile 0, but no provider at all when the drive's store cannot be walked.
AnyMhegStorageProvider* UK106T2MHEGProfile::createStorageProvider() { return makeDualStorageProvider(); }

// The buffered interaction-channel stream player on the engine's command thread: its reports are
// dropped once the engine's thread has ended. Needs the interaction channel's access rules.
AnyMhegStreamPlayerProvider* UK106T2MHEGProfile::createStreamPlayerProvider() {
    if (mheg::ic_access_rules == nullptr) return nullptr;
    MhegIcsBufferedStreamPlayerProvider* provider = new (mheg_alloc)
        MhegIcsBufferedStreamPlayerProvider(m_commands, *mheg::ic_access_rules, mheg::ic_tls_certificates, [] { return isMhegTaskRunning(); });
    if (provider != nullptr && !provider->initialise()) {
        delete provider;
        return nullptr;
    }
    return provider;
}

bool UK106T2MHEGProfile::fileExtSupported(const char* extension) const {
    if (extension == nullptr) return true;
    bool lower = extension[0] == 't' && extension[1] == 't' && extension[2] == 'c';
    bool upper = extension[0] == 'T' && extension[1] == 'T' && extension[2] == 'C';
    return !(lower || upper);
}
