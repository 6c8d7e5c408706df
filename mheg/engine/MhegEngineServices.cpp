#include "mheg/engine/MhegEngineServices.h"

#include "ivra/diru/DiruOsd.h"
#include "ivra/diru/DiruServiceInformation.h"
#include "mheg/engine/AnyMHEGProfile.h"
#include "mheg/engine/AnyMhegProviders.h"
#include "mheg/engine/MHEGProfileManager.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/MhegMessageTypes.h"
#include "mheg/host/MhegFilesystemOwner.h"

#include <algorithm>
#include <atomic>

namespace mheg {

MhegFilesystemOwner filesystem_owner;
MhegStorageOwner storage_owner;
MhegCertificateOwner certificate_owner;
MhegStreamPlayerOwner stream_player_owner;
MhegFilenameResolver filename_resolver;
MhegCommandThreadAdapter command_thread;
MhegAutoBootPublisher* autoboot_publisher = nullptr;

namespace {
std::atomic<MHEGDisplayResources*> s_installed{nullptr};
}  // namespace

MHEGDisplayResources& displayResources() {
    static MHEGDisplayResources own;
    MHEGDisplayResources* installed = s_installed.load();
    return installed != nullptr ? *installed : own;
}

void installDisplayResources(MHEGDisplayResources* resources) { s_installed.store(resources); }

}  // namespace mheg

MHEGDisplayResources::~MHEGDisplayResources() { delete m_fonts; }

bool MHEGDisplayResources::initialise() {
    DIRU_OsdGetResolution(m_width, m_height);
    return true;
}

void MHEGDisplayResources::destroy() {
    delete m_fonts;
    m_fonts = nullptr;
}

bool MHEGDisplayResources::setFontProvider(AnyMhegFontProvider* provider) {
    if (provider == nullptr) return false;
    delete m_fonts;
    m_fonts = provider;
    return true;
}

void MhegStorageOwner::setProvider(AnyMhegStorageProvider* provider) {
    if (provider == m_provider) return;
    delete m_provider;
    m_provider = provider;
}

bool MhegStreamPlayerOwner::initialise() {
    destroy();
    AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
    m_provider = profile != nullptr ? profile->createStreamPlayerProvider() : nullptr;
    return m_provider != nullptr;
}

void MhegStreamPlayerOwner::destroy() {
    delete m_provider;
    m_provider = nullptr;
}

void MhegAutoBootPublisher::addListener(AnyMhegAutoBootListener* listener) {
    if (listener != nullptr) m_listeners.push_back(listener);
}

void MhegAutoBootPublisher::removeListener(AnyMhegAutoBootListener* listener) {
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

void MhegAutoBootPublisher::onAutoBoot() {
    std::vector<AnyMhegAutoBootListener*> listeners = m_listeners;
    for (AnyMhegAutoBootListener* listener : listeners) listener->onAutoBoot();
}

void MhegAutoBootPublisher::onGotDataService() {
    std::vector<AnyMhegAutoBootListener*> listeners = m_listeners;
    for (AnyMhegAutoBootListener* listener : listeners) listener->onGotDataService();
}

bool MhegCommandThreadAdapter::enqueueCommand(AnyCommand* command) {
    if (command == nullptr) return false;
    ZIDAD_Message message = {{MSG_EXECUTE_COMMAND, reinterpret_cast<uintptr_t>(command), 0}};
    if (isMhegTaskRunning() && PassMsgToAsyncEventQueue(&message)) return true;
    delete command;
    return false;
}

void MhegCommandThreadAdapter::executeCommand(AnyCommand* command) {
    if (command == nullptr) return;
    command->execute();
    delete command;
}

FileReference MhegFilenameResolver::resolve(const FileReference& reference) const {
    if (!reference.isValid()) return FileReference::invalid;
    std::string source = reference.source();
    if (source.empty()) {
        if (!m_context.isValid()) return FileReference::invalid;
        source = m_context.source();
    }
    if (source == "~") {
        if (m_profile == nullptr) return FileReference::invalid;
        source = m_profile->defaultFileSource();
    }
    std::string origin = reference.origin();
    std::string path = reference.path(false);
    if (origin == "/") {
        if (!m_context.isValid()) return FileReference::invalid;
        origin = "//";
        path = m_context.path(false) + path;
    } else if (origin != "//") {
        return FileReference::invalid;
    }
    std::string collapsed;
    if (!FileReference::resolveRelativePath(path, collapsed)) return FileReference::invalid;
    FileReference resolved(source, origin, collapsed, reference.filename());
    return resolved.isValid() ? resolved : FileReference::invalid;
}

bool MhegServiceInformation::getDefaultServiceIndex(int& index) { return DIRU_SIGetDefaultServiceIndex(&index); }
