// HybridMhegFilesystem: the file system of "hybrid:" references. Each open file is a
// HybridFileRequest that maps the reference through a copy of its mapping entry and tries the
// entry's targets in order on the file systems that serve them; target completions are handed to
// the command thread "HybridMhegFilesystem", where, under the hybrid mutex, a success goes to the
// client and a failure moves on to the next target (the last failure goes to the client when none
// is left). The mapping table is read and changed only under the same mutex: SetHybridFileSystem
// changes it on the resident-program thread while files open elsewhere. An auto-boot resets it.
#ifndef MHEG_HOST_HYBRIDMHEGFILESYSTEM_H
#define MHEG_HOST_HYBRIDMHEGFILESYSTEM_H

#include "mheg/host/AnyMhegFilesystem.h"
#include "mheg/host/HybridMappingTable.h"
#include "mheg/host/MhegAutoBootPublisher.h"
#include "utilities/AnyCommand.h"

#include <atomic>
#include <memory>
#include <mutex>

class AnyCommandThread;
class AnyMhegFilesystemProvider;
class CommandThread;
class HybridMhegFilesystem;

class HybridFileRequest : public AnyMhegFilesystemClient {
public:
    // One target being read: its mapped reference, its file system and handle.
    class Target : public AnyMhegFilesystemClient {
    public:
        ~Target() override { stop(); }
        bool start(const FileReference& mapped, AnyMhegFilesystemClient& client, bool urgent, int cachePriority,
                   ContentType contentType, bool wantContent, bool restrictAccess);
        bool fileRequestCompleted(AnyMhegFilesystem& filesystem, void* handle, Response response) override;
        void stop();
        bool completed() const { return m_completed.load(); }
        const unsigned char* fileRead() const;
        unsigned fileSize() const;
        FileReference targetFileName() const;
        const FileReference& fileName() const { return m_reference; }

    private:
        FileReference m_reference;
        AnyMhegFilesystem* m_filesystem = nullptr;
        AnyMhegFilesystemClient* m_client = nullptr;
        std::atomic<void*> m_handle{nullptr};
        std::atomic<bool> m_completed{false};
    };

    // A target's completion, run on the hybrid command thread; does nothing once cancelled.
    class Completed : public AnyCommand {
    public:
        Completed(HybridFileRequest* request, Response response, std::recursive_mutex& mutex)
            : m_request(request), m_response(response), m_mutex(mutex) {}
        void execute() override;
        void cancel();
        void cancelLocked() { m_request = nullptr; }

    private:
        HybridFileRequest* m_request;
        Response m_response;
        std::recursive_mutex& m_mutex;
    };

    HybridFileRequest(HybridMhegFilesystem& filesystem, AnyCommandThread& thread, std::recursive_mutex& mutex)
        : m_filesystem(filesystem), m_thread(thread), m_mutex(mutex) {}
    // Closes the target and cancels a queued completion (the caller holds the mutex).
    ~HybridFileRequest() override;

    bool start(const FileReference& reference, AnyMhegFilesystemClient& client, const HybridMappingTableEntry& entry, bool urgent,
               int cachePriority, ContentType contentType, bool wantContent, bool restrictAccess);
    // From the target: queues the completion on the hybrid command thread.
    bool fileRequestCompleted(AnyMhegFilesystem& filesystem, void* handle, Response response) override;
    // On the command thread under the mutex.
    void onRequestCompleted(Response response);

    const unsigned char* fileRead() const { return m_target.completed() ? m_target.fileRead() : nullptr; }
    unsigned fileSize() const { return m_target.completed() ? m_target.fileSize() : 0; }
    FileReference targetFileName() const { return m_target.completed() ? m_target.targetFileName() : FileReference::invalid; }
    const FileReference& fileName() const { return m_reference; }
    unsigned targetIndex() const { return m_index; }

private:
    bool requestFile();

    HybridMhegFilesystem& m_filesystem;
    AnyCommandThread& m_thread;
    std::recursive_mutex& m_mutex;
    FileReference m_reference;
    AnyMhegFilesystemClient* m_client = nullptr;
    HybridMappingTableEntry m_entry;
    bool m_urgent = false;
    int m_cachePriority = -1;
    ContentType m_contentType = ContentData;
    bool m_wantContent = false;
    bool m_restrictAccess = false;
    unsigned m_index = 0;
    Target m_target;
    std::atomic<Completed*> m_pending{nullptr};
};

class HybridMhegFilesystem : public AnyMhegFilesystem, public AnyMhegAutoBootListener {
public:
    explicit HybridMhegFilesystem(MhegAutoBootPublisher& publisher);
    ~HybridMhegFilesystem() override;

    bool initialise();

    void* fileOpen(const FileReference& reference, bool urgent, AnyMhegFilesystemClient* client, int cachePriority,
                   AnyMhegFilesystemClient::ContentType contentType, bool wantContent, bool restrictAccess) override;
    FileReference fileName(void* handle) override;
    FileReference targetFileName(void* handle) override;
    unsigned fileSize(void* handle) override;
    const unsigned char* fileRead(void* handle) override;
    void fileClose(void* handle) override;
    void fileUpdateCachePriority(void*, int) override {}
    bool isSourceSupported(const char* source) override { return HybridFileSource::isHybrid(source); }
    void onAutoBoot() override { resetMapping("DSM://"); }
    void onGotDataService() override {}

    // The mapping table, each under the hybrid mutex (SetHybridFileSystem and the application stack).
    unsigned setMapping(const char* source, const char* targetList);
    bool removeMapping(const char* source);
    bool resetMapping(const char* defaultTarget);
    HybridMappingTable map() const;
    void replaceMap(const HybridMappingTable& table);
    unsigned openRequests() const { return m_open.load(); }

private:
    HybridMhegFilesystem(const HybridMhegFilesystem&) = delete;
    HybridMhegFilesystem& operator=(const HybridMhegFilesystem&) = delete;

    MhegAutoBootPublisher& m_publisher;
    bool m_initialised = false;
    HybridMappingTable m_table;
    std::atomic<unsigned> m_open{0};
    std::unique_ptr<CommandThread> m_thread;
    mutable std::recursive_mutex m_mutex;
};

// The provider's hybrid file system when it is one of these; null without a provider or one.
HybridMhegFilesystem* hybridFilesystemOf(AnyMhegFilesystemProvider* provider);

#endif
