/*
 * Puts the engine-wide service objects in one place and gives them their behaviour. Work for the
 * engine thread travels as commands inside messages: the command adapter posts to the asynchronous
 * queue, while resident programs run on their own thread and post their completion to the
 * transition queue. Content references are made absolute from the profile and the application's
 * context, and service URLs become DVB services through the host's service information. The
 * interaction channel's rules and certificates are started and stopped as a pair, tied to the
 * auto-boot publisher, which has to exist before the start and outlive the stop.
 */
#include "mheg/engine/MhegEngineServices.h"

#include "ivra/diru/DiruOsd.h"
#include "ivra/diru/DiruServiceInformation.h"
#include "mheg/engine/AnyMHEGProfile.h"
#include "mheg/engine/AnyMhegProviders.h"
#include "mheg/engine/MHEGProfileManager.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/MhegMessageTypes.h"
#include "mheg/host/MhegFilesystemOwner.h"
#include "mheg/host/MhegAuthTlsProvider.h"
#include "mheg/host/MhegIcAccessRules.h"
#include "mheg/host/MhegInteractionChannel.h"
#include "utilities/QuoltTracer.h"
#include "ivra/diru/DiruServiceIndex.h"
#include "mheg/engine/MhegAlloc.h"
#include "utilities/CommandThread.h"

#include <cstdio>
#include <cstring>

#include <algorithm>
#include <atomic>

namespace mheg {

MhegStorageOwner storage_owner;
MhegCertificateOwner certificate_owner;
MhegStreamPlayerOwner stream_player_owner;
MhegFilenameResolver filename_resolver;
// The host's file systems resolve through the engine's resolver.
[[maybe_unused]] static const bool s_resolverInstalled = (installReferenceResolver(&filename_resolver), true);
MhegCommandThreadAdapter command_thread;
// Null between runs: MHEG_EngineStart creates it and releaseStartObjects deletes it, so code here
// tests it before use.
MhegAutoBootPublisher* autoboot_publisher = nullptr;
MhegResidentProgramThread resident_program_thread;

namespace {
std::atomic<MHEGDisplayResources*> s_installed{nullptr};
}  // namespace

// Null in s_installed selects the function's own static object, which is built on the first call
// even when another is installed. Installed resources are borrowed, not deleted here.
MHEGDisplayResources& displayResources() {
    static MHEGDisplayResources own;
    MHEGDisplayResources* installed = s_installed.load();
    return installed != nullptr ? *installed : own;
}

void installDisplayResources(MHEGDisplayResources* resources) { s_installed.store(resources); }

}  // namespace mheg

// Takes ownership of the provider and deletes the one before. Setting the same pointer again must
// return early, or the provider would be deleted and then kept.
void MhegStorageOwner::setProvider(AnyMhegStorageProvider* provider) {
    if (provider == m_provider) return;
    delete m_provider;
    m_provider = provider;
}

// The old provider goes first, with its users told, so a failed creation leaves the owner with no
// provider rather than the earlier one.
bool MhegStreamPlayerOwner::initialise() {
    destroy();
    AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
    m_provider = profile != nullptr ? profile->createStreamPlayerProvider() : nullptr;
    return m_provider != nullptr;
}

void MhegStreamPlayerOwner::destroy() {
    // A user may remove itself (or another) while it lets go.
    while (!m_users.empty()) {
        // The list is read afresh on each turn and the entry is popped before the call. A
        // removeUser from inside the callback therefore invalidates nothing held here, and the
        // loop still gets shorter.
        AnyMhegStreamPlayerUser* user = m_users.back();
        m_users.pop_back();
        user->streamPlayerProviderGone();
    }
    delete m_provider;
    m_provider = nullptr;
}

// A second add of the same user is ignored, so destroy tells it once.
void MhegStreamPlayerOwner::addUser(AnyMhegStreamPlayerUser& user) {
    if (std::find(m_users.begin(), m_users.end(), &user) == m_users.end()) m_users.push_back(&user);
}

void MhegStreamPlayerOwner::removeUser(AnyMhegStreamPlayerUser& user) {
    m_users.erase(std::remove(m_users.begin(), m_users.end(), &user), m_users.end());
}

// Takes the command over whatever the result: when this returns false the command has already been
// deleted, and the caller must not touch it. On success the pointer travels in the message's
// second word and executeCommand frees it after running it.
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

// A relative context is refused because resolve builds on this one: its source and path fill the
// gaps of other references.
bool MhegFilenameResolver::setAppContext(const FileReference& context) {
    if (!context.isValid() || context.isRelative()) return false;
    m_context = context;
    return true;
}

bool MhegFilenameResolver::resolveSource(std::string& source) const {
    if (source.empty()) {
        if (!m_context.isValid()) return false;
        source = m_context.source();
    }
    // Tested after the empty case because the context's own source may be "~". An empty source
    // with such a context thus ends as the profile's default source. On failure the string may
    // already have been changed.
    if (source == "~") {
        if (m_profile == nullptr) return false;
        source = m_profile->defaultFileSource();
    }
    return true;
}

bool MhegFilenameResolver::resolvePath(std::string& origin, std::string& path) const {
    if (origin == "/") {
        if (!m_context.isValid()) return false;
        origin = "//";
        // The context's path goes in front as plain text, before the collapse, so ".." segments in
        // the reference can climb through the context's directories.
        path = m_context.path(false) + path;
    } else if (origin != "//") {
        return false;
    }
    std::string collapsed;
    if (!FileReference::resolveRelativePath(path, collapsed)) return false;
    path = collapsed;
    return true;
}

// Works on copies of the parts, because both steps may alter their arguments and then fail. The
// filename is carried over untouched, and the assembled reference is checked once more before it
// is returned.
FileReference MhegFilenameResolver::resolve(const FileReference& reference) const {
    if (!reference.isValid()) return FileReference::invalid;
    std::string source = reference.source();
    std::string origin = reference.origin();
    std::string path = reference.path(false);
    if (!resolveSource(source) || !resolvePath(origin, path)) return FileReference::invalid;
    FileReference resolved(source, origin, path, reference.filename());
    return resolved.isValid() ? resolved : FileReference::invalid;
}

bool MhegServiceInformation::getDefaultServiceIndex(int& index) { return DIRU_SIGetDefaultServiceIndex(&index); }

namespace {

const DIRU_DVBService kNoService = {-1, -1, -1, -1};
DIRU_DVBService s_currentService = kNoService;

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

DIRU_DVBService MhegServiceInformation::getCurrentDVBService() { return s_currentService; }

void MhegServiceInformation::setCurrentDVBService(const DIRU_DVBService& service) { s_currentService = service; }

// When there is no default service, the current one is cleared to kNoService instead of keeping
// its old value.
bool MhegServiceInformation::setCurrentServiceToDefaultService() {
    int index = -1;
    DIRU_DVBService service = kNoService;
    if (getDefaultServiceIndex(index) && DIRU_SIGetDVBService(index, &service)) {
        s_currentService = service;
        return true;
    }
    s_currentService = kNoService;
    return false;
}

// For "233a." the result is 4 with value 9018 (0x233A). Eight digits "ffffffff" also give value
// -1, so callers tell a missing number by the returned count, not by the value.
int MhegServiceInformation::readHexNumber(const char* text, int& value) {
    value = -1;
    if (text == nullptr || !isHex(*text)) return 0;
    uint32_t number = 0;
    int read = 0;
    for (; isHex(text[read]); ++read) {
        char c = text[read];
        // Relies on the ASCII order of digits, then capitals, then small letters; isHex has
        // already excluded everything between them.
        unsigned digit = c <= '9' ? unsigned(c - '0') : c <= 'F' ? unsigned(c - 'A' + 10) : unsigned(c - 'a' + 10);
        number = number * 16 + digit;
    }
    value = int(number);
    return read;
}

int MhegServiceInformation::mapURLToService(const char* url, DIRU_DVBService& service) {
    if (url == nullptr) return NotAService;
    if (std::strncmp(url, "dvb://", 6) == 0) {
        const char* at = url + 6;
        int onid = -1, tsid = -1, sid = -1;
        int read = readHexNumber(at, onid);
        if (read == 0 || at[read] != '.') return NoService;
        at += read + 1;
        read = readHexNumber(at, tsid);  // may be empty
        if (at[read] != '.') return NoService;
        at += read + 1;
        read = readHexNumber(at, sid);
        if (read == 0 || at[read] != 0) return NoService;
        service = DIRU_DVBService{-1, onid, tsid, sid};
        int index = -1;
        return DIRU_SIGetDVBServiceIndex(&service, &index) ? Found : NoService;
    }
    if (std::strncmp(url, "rec://", 6) != 0) return NotAService;
    const char* rest = url + 6;
    // Answers Current even when no service is set; the service is then kNoService.
    if (std::strcmp(rest, "svc/cur") == 0) {
        service = s_currentService;
        return Current;
    }
    if (std::strcmp(rest, "svc/def") == 0) {
        int index = -1;
        return getDefaultServiceIndex(index) && DIRU_SIGetDVBService(index, &service) ? Found : NoService;
    }
    int lcn = 0;
    char after = 0;
    // The extra %c detects trailing text: "svc/lcn/12" converts one item and is accepted,
    // "svc/lcn/12x" converts two and falls through to NoService.
    if (std::sscanf(rest, "svc/lcn/%d%c", &lcn, &after) == 1) {
        // The range 1 to 799 applies when no profile is selected.
        int first = 1, last = 799;
        if (AnyMHEGProfile* profile = MHEGProfileManager::getProfile()) profile->getLCNRange(&first, &last);
        int index = -1;
        if (lcn < first || lcn > last || !DIRU_SIGetLCNServiceIndex(lcn, &index)) return NoService;
        return DIRU_SIGetDVBService(index, &service) ? Found : NoService;
    }
    return NoService;
}

bool MhegServiceInformation::getSIServiceIndex(const char* url, int* index) {
    if (index == nullptr) return false;
    *index = -1;
    // The index is already -1 here, and the host writes to a local, so a failure from this point
    // on leaves -1 with the caller.
    DIRU_DVBService service = kNoService;
    int mapping = mapURLToService(url, service);
    if (mapping != Found && mapping != Current) return false;
    int found = -1;
    if (!DIRU_SIGetDVBServiceIndex(&service, &found)) return false;
    *index = found;
    return true;
}

// A second call keeps the running thread. A thread that fails to initialise is deleted, so a
// non-null m_thread means one that can take commands.
bool MhegResidentProgramThread::initialise() {
    if (m_thread != nullptr) return true;
    m_thread = new (mheg_alloc) CommandThread;
    if (m_thread == nullptr) return false;
    if (!m_thread->initialise("resident_program_forker", 1, 65536, 256)) {
        delete m_thread;
        m_thread = nullptr;
        return false;
    }
    return true;
}

bool MhegResidentProgramThread::scheduleResidentProgram(AnyCommand* command) {
    if (command == nullptr || m_thread == nullptr) return false;
    // The wrapper does not delete its command when it is itself deleted, so after a false result
    // the command still belongs to the caller.
    CommandWrapper* wrapper = new (mheg_alloc) CommandWrapper(command);
    if (wrapper == nullptr) return false;
    // The thread deletes a command it cannot queue.
    return m_thread->enqueueCommand(wrapper);
}

void MhegResidentProgramThread::destroy() {
    delete m_thread;
    m_thread = nullptr;
}

// The posted message hands the command to the engine, which is why it is not deleted after a
// successful post. If the engine has stopped running, nobody will take it and it is deleted here.
// Clearing m_command makes a second execute do nothing.
void CommandWrapper::execute() {
    if (m_command == nullptr) return;
    m_command->execute();
    ZIDAD_Message message = {{MSG_RESIDENT_PROGRAM_DONE, reinterpret_cast<uintptr_t>(m_command), 0}};
    // The application waits for this completion: retried while the engine runs.
    while (!PassMsgToTransitionQueue(&message, 5)) {
        if (!isMhegTaskRunning()) {
            delete m_command;
            break;
        }
        ZIDAD_Sleep(10);
    }
    m_command = nullptr;
}

// ---- Interaction channel ----

namespace {

QuoltTracer s_services_tracer("mheg_ic_start", false);

// Holds references to the rules and certificates, so it must be removed and deleted before them. A
// new data service revalidates both but keeps the cookies; an auto-boot clears those as well.
class IcAutoBootListener : public AnyMhegAutoBootListener {
public:
    IcAutoBootListener(MhegIcAccessRules& rules, MhegAuthTlsCertificates& certificates) : m_rules(rules), m_certificates(certificates) {}
    void onAutoBoot() override {
        m_rules.onAutoBoot();
        m_certificates.forceValidation();
        MhegInteractionChannel::instance().clearCookies();
    }
    void onGotDataService() override {
        m_rules.onGotDataService();
        m_certificates.forceValidation();
    }

private:
    MhegIcAccessRules& m_rules;
    MhegAuthTlsCertificates& m_certificates;
};

IcAutoBootListener* s_icListener = nullptr;

}  // namespace

namespace mheg {

MhegIcAccessRules* ic_access_rules = nullptr;
MhegAuthTlsCertificates* ic_tls_certificates = nullptr;

// Does nothing when the rules already exist. Rules and certificates are published together or not
// at all: if either fails to initialise, both are deleted and the globals stay null.
void startInteractionChannel() {
    if (ic_access_rules != nullptr) return;
    if (!MhegInteractionChannel::instance().init())
        trace_output(&s_services_tracer, 2, 1, 0, trace_string("interaction channel not opened: the engine runs without it\n"));
    MhegIcAccessRules* rules = new MhegIcAccessRules(nullptr);
    MhegAuthTlsCertificates* certificates = new MhegAuthTlsCertificates(nullptr);
    if (!rules->initialise() || !certificates->initialise()) {
        delete rules;
        delete certificates;
        return;
    }
    ic_access_rules = rules;
    ic_tls_certificates = certificates;
    s_icListener = new IcAutoBootListener(*rules, *certificates);
    if (autoboot_publisher != nullptr) autoboot_publisher->addListener(s_icListener);
}

bool setIcTrustedFileSystem(AnyMhegFilesystem* trusted) {
    if (ic_access_rules != nullptr) ic_access_rules->setTrustedFileSystem(trusted);
    if (ic_tls_certificates != nullptr) ic_tls_certificates->setTrustedFileSystem(trusted);
    return trusted == nullptr || ic_access_rules != nullptr;
}

// The listener goes first, since it refers to the two objects deleted after it. Null pointers are
// tolerated throughout, so this also cleans up after a start that got only part of the way.
void stopInteractionChannel() {
    if (s_icListener != nullptr && autoboot_publisher != nullptr) autoboot_publisher->removeListener(s_icListener);
    delete s_icListener;
    s_icListener = nullptr;
    delete ic_access_rules;
    ic_access_rules = nullptr;
    delete ic_tls_certificates;
    ic_tls_certificates = nullptr;
    MhegInteractionChannel::instance().close();
}

}  // namespace mheg
