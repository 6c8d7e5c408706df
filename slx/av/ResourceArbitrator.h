// ResourceArbitrator: decides which resource clients hold the devices of the resource managers.
// One client is registered per priority level (0 the most important to 3); each level keeps, for
// every registered manager, a count of committed and of pending requests. processRequests commits
// the calling client's pending requests, then serves the levels most important first, each
// completely or not at all, suspending the clients that no longer fit and resuming those that fit
// again.
//
// No lock of its own: callers hold the ResourceAccess middleware pair (or the MHEG mutex on the
// MHEG engine's side).
#ifndef SLX_AV_RESOURCEARBITRATOR_H
#define SLX_AV_RESOURCEARBITRATOR_H

class AnyResourceClient;
class AnyResourceManager;

class ResourceArbitrator {
public:
    enum { LEVELS = 4, MAX_MANAGERS = 9 };

    ResourceArbitrator();

    // Appends the manager while fewer than 9 are registered.
    void registerManager(AnyResourceManager& manager);
    // Removes the manager and moves the counts of the later ones down a position.
    void deregisterManager(AnyResourceManager& manager);
    bool queryManagerIndex(const AnyResourceManager& manager, unsigned& index) const;
    unsigned managerCount() const { return m_managerCount; }

    // Registers the client at its level unless another client there still has requests.
    void registerResourceClient(AnyResourceClient& client);
    void deregisterResourceClient(AnyResourceClient& client);
    bool isRegistered(const AnyResourceClient& client) const;

    // Called by the managers when a proxy is added or removed. A client that cannot register at
    // its level has its requests not counted: the counts belong to the level and would otherwise
    // be committed for the client registered there.
    void addResourceRequest(AnyResourceClient& client, AnyResourceManager& manager);
    void removeResourceRequest(AnyResourceClient& client, AnyResourceManager& manager);

    // Arbitrates after the client changed its requests; nothing unless it is registered.
    void processRequests(AnyResourceClient& client);

    // The suspended flag of the client's level (true for a level above 3).
    bool isSuspended(const AnyResourceClient& client) const;

    // The counts of a level at a manager position (0 outside the tables).
    unsigned committedRequests(unsigned level, unsigned managerIndex) const;
    unsigned pendingRequests(unsigned level, unsigned managerIndex) const;

private:
    ResourceArbitrator(const ResourceArbitrator&) = delete;
    ResourceArbitrator& operator=(const ResourceArbitrator&) = delete;

    struct Counts {
        unsigned committed;
        unsigned pending;
    };
    struct ClientRecord {
        bool suspended;
        bool previousSuspended;
        AnyResourceClient* client;
        Counts counts[MAX_MANAGERS];
    };

    static void resetRecord(ClientRecord& record, AnyResourceClient* client);
    bool hasRequests(const ClientRecord& record) const;
    bool registeredAtLevel(const AnyResourceClient& client, unsigned& level) const;
    bool fits(unsigned level) const;
    void precalculateNewClientLifecycleState();
    void suspendClientsAndRemoveDevices();
    void resetUnusedResources();
    void assignDevicesAndResumeClients();

    ClientRecord m_clients[LEVELS];
    AnyResourceManager* m_managers[MAX_MANAGERS];
    unsigned m_managerCount;
};

#endif
