// The engine-wide services of namespace mheg that live as long as the program: the display
// resources, the storage, stream-player and certificate owners, the auto-boot publisher, the
// engine's command-thread adapter, the filename resolver and the service information.
#ifndef MHEG_ENGINE_MHEGENGINESERVICES_H
#define MHEG_ENGINE_MHEGENGINESERVICES_H

#include "mheg/engine/MHEGDisplayResources.h"
#include "mheg/host/AnyMhegFilenameResolver.h"
#include "mheg/host/MhegAutoBootPublisher.h"
#include "slx/core/DIRU_DVBService.h"
#include "slx/dsmcc/FileReference.h"
#include "utilities/AnyCommandThread.h"

#include <vector>

class AnyMHEGProfile;
class AnyMhegFilesystem;
class AnyMhegFontProvider;
class AnyMhegStorageProvider;
class AnyMhegStreamPlayerProvider;
class MhegIcAccessRules;
class MhegAuthTlsCertificates;
class MhegFilesystemOwner;

class MhegStorageOwner {
public:
    ~MhegStorageOwner() { destroy(); }
    bool initialise() { return true; }
    void destroy() { setProvider(nullptr); }
    void setProvider(AnyMhegStorageProvider* provider);
    AnyMhegStorageProvider* getProvider() const { return m_provider; }

private:
    AnyMhegStorageProvider* m_provider = nullptr;
};

// What holds a player of the current provider: told before the provider (and every player it
// made) goes, so that it lets go of its player.
class AnyMhegStreamPlayerUser {
public:
    virtual void streamPlayerProviderGone() = 0;

protected:
    virtual ~AnyMhegStreamPlayerUser() {}
};

// Engine thread only.
class MhegStreamPlayerOwner {
public:
    ~MhegStreamPlayerOwner() { destroy(); }
    // Asks the current profile for a new provider; false when there is no profile or provider.
    bool initialise();
    // Every user is told first, while the provider and its players still exist.
    void destroy();
    AnyMhegStreamPlayerProvider* getProvider() const { return m_provider; }
    // A user holding one of the provider's players; removing one not added does nothing.
    void addUser(AnyMhegStreamPlayerUser& user);
    void removeUser(AnyMhegStreamPlayerUser& user);

private:
    AnyMhegStreamPlayerProvider* m_provider = nullptr;
    std::vector<AnyMhegStreamPlayerUser*> m_users;
};

// The certificates of the interaction channel's TLS; no provider until the channel exists.
class MhegCertificateOwner {
public:
    bool initialise() { return true; }
    void destroy() {}
};

// Queues commands to run on the engine thread ("MSG_EXECUTE_COMMAND").
class MhegCommandThreadAdapter : public AnyCommandThread {
public:
    bool enqueueCommand(AnyCommand* command) override;
    static void executeCommand(AnyCommand* command);
};

// Turns content references into absolute ones under the profile's default source and the
// application's context.
class MhegFilenameResolver : public AnyMhegFilenameResolver {
public:
    void setProfile(const AnyMHEGProfile* profile) { m_profile = profile; }
    // The reference of the current application's file; false, the context kept, for an invalid
    // or relative one.
    bool setAppContext(const FileReference& context);
    bool setAppContext(const char* context) { return setAppContext(FileReference(context)); }
    FileReference resolve(const FileReference& reference) const override;
    FileReference resolve(const char* reference) const { return resolve(FileReference(reference)); }
    // The two steps of resolve: an empty source takes the context's, "~" the profile's default
    // source; an origin "/" becomes "//" with the context's path in front, "//" stays, any other
    // fails; then the ".." segments are collapsed. False when a step fails.
    bool resolveSource(std::string& source) const;
    bool resolvePath(std::string& origin, std::string& path) const;

private:
    const AnyMHEGProfile* m_profile = nullptr;
    FileReference m_context{""};
};

// The service facts the engine asks of the host, and the stream and service references
// "dvb://onid.tsid.sid" and "rec://svc/cur", "rec://svc/def", "rec://svc/lcn/N".
class MhegServiceInformation {
public:
    enum Mapping { NotAService = 0, Found = 1, Current = 2, NoService = 3 };

    static bool getDefaultServiceIndex(int& index);
    static DIRU_DVBService getCurrentDVBService();
    static void setCurrentDVBService(const DIRU_DVBService& service);
    static bool setCurrentServiceToDefaultService();
    // What the reference names; the service is written for 1 and 2 (and with the ids read for a
    // "dvb://" reference the host does not know).
    static int mapURLToService(const char* url, DIRU_DVBService& service);
    static bool getSIServiceIndex(const char* url, int* index);
    // Hexadecimal digits from the text's start into value (wrapping at 32 bits); the characters
    // read, 0 and value -1 when the first is none.
    static int readHexNumber(const char* text, int& value);
};

// Runs resident programs that do network or user-interface work on "resident_program_forker"
// and hands each one's completion back to the engine thread.
class MhegResidentProgramThread {
public:
    ~MhegResidentProgramThread() { destroy(); }
    bool initialise();
    // The command runs on the thread; its completion (message 0x7000000B with the command) goes
    // to the engine's transition queue. False without a thread or command.
    bool scheduleResidentProgram(AnyCommand* command);
    void destroy();

private:
    class CommandThread* m_thread = nullptr;
};

// The wrapper a resident program runs in: the command, then its completion posted to the engine,
// retried until the engine takes it (the application waits for it).
class CommandWrapper : public AnyCommand {
public:
    explicit CommandWrapper(AnyCommand* command) : m_command(command) {}
    void execute() override;

private:
    AnyCommand* m_command;
};

namespace mheg {

// The installed display resources (the engine's own unless a test installed others).
MHEGDisplayResources& displayResources();
void installDisplayResources(MHEGDisplayResources* resources);

extern MhegStorageOwner storage_owner;
extern MhegCertificateOwner certificate_owner;
extern MhegStreamPlayerOwner stream_player_owner;
extern MhegFilenameResolver filename_resolver;
extern MhegCommandThreadAdapter command_thread;
extern MhegAutoBootPublisher* autoboot_publisher;
extern MhegResidentProgramThread resident_program_thread;

// The interaction channel's access rules while the engine runs (null otherwise). They refuse
// every URL until profile selection gives them the broadcast's trusted file system.
extern MhegIcAccessRules* ic_access_rules;
// The certificates the channel's HTTPS trusts ("DSM://auth.tls.N" of the same file system); each
// user takes a MhegAuthTlsProvider over them.
extern MhegAuthTlsCertificates* ic_tls_certificates;
// Opens the interaction channel (the engine runs without it when that fails) and makes the access
// rules, listening to the auto-boot publisher (each auto-boot also clears the channel's cookies).
void startInteractionChannel();
// The file system the channel's server list and TLS certificates are read from (the selected
// profile's carousel; null at the profile's release: every URL refused). False when the channel
// has no access rules (a null file system is always taken).
bool setIcTrustedFileSystem(AnyMhegFilesystem* trusted);
// Undoes startInteractionChannel; before the publisher goes.
void stopInteractionChannel();

}  // namespace mheg

#endif
