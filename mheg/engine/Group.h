// Group: the base of the application and the scene, as far as the object model needs it: a group
// number (1 to 8191, round again), one of 8 slots of loaded groups under its resolved name, its
// object registry (itself under number 0), engine references, and the look-ups every action and
// generic value goes through: an object by number, by internal or external reference (across the
// loaded groups, the group identifier resolved against the application's context), directly or
// through an object reference variable, and by engine reference; the group's items (made from the
// decoded group file, prepared and activated in file order, deactivated and destroyed in reverse),
// its start-up and close-down actions, the 32 group timers shared by all groups, and the group
// file while it loads. Engine thread only, except the timers' call-back.
#ifndef MHEG_ENGINE_GROUP_H
#define MHEG_ENGINE_GROUP_H

#include "mheg/engine/EngineList.h"
#include "mheg/engine/RegistryTable.h"
#include "mheg/engine/Root.h"
#include "mheg/host/AnyMhegFilesystemClient.h"

#include <string>

// What an ObjectRefVariable (class 18) holds: the group name and object number of its stored
// reference. The variable class implements it; an indirect reference reaches its object through
// it.
class AnyMhegObjectRefHolder {
public:
    virtual ~AnyMhegObjectRefHolder() {}
    virtual const std::string& heldGroupName() const = 0;
    virtual int heldObjectNumber() const = 0;
};

class Ingredient;

class Group : public Root, public AnyMhegFilesystemClient {
public:
    enum { kSlots = 8, kTimers = 32 };

    // name: the group's resolved content reference. Without a free slot (or a name) the group
    // has no slot and no registry and must not be used: hasSlot() is false.
    Group(unsigned char classCode, const char* name);
    ~Group() override;

    bool hasSlot() const { return m_slot < kSlots; }
    unsigned groupNumber() const { return m_number; }
    int slotIndex() const { return m_slot; }
    const char* getName() const;
    // The group's name for traces: "-" for no group or no name.
    static const char* nameOf(const Group* group);

    // Root's identity: the group's engine reference (its number in the upper half), itself, 0.
    unsigned engineRef() const override { return mhegGroupEngineRef(m_number); }
    Group* getGroup() override { return this; }
    int objectNumber() const override { return 0; }
    void RemoveFromRegistry() override;
    // Root's events, and TimerFired with EngineEvent for an application, UserInput with
    // TimerFired for a scene.
    bool IsEventValid(EventType_Root event) const override;
    // The engine reference of the object registered under the number (the group's own when the
    // number is absent).
    unsigned ingredEngineRef(int number) { return mhegObjectEngineRef(m_number, &m_registry, number); }

    // The registry.
    bool addObjectEntry(Root* object, int number) { return hasSlot() && llhinsert(&m_registry, number, object); }
    bool deleteObjectEntry(int number) { return hasSlot() && llhremove(&m_registry, number); }
    int newObjectNumber() { return llhFreeEntry(&m_registry); }

    // 0: the group itself; otherwise the object registered under the number, or null.
    Root* findObject(int number);
    // An internal reference in this group; an external one in the group its identifier names
    // (this group when the identifier is empty); null when either is not found.
    Root* findObject(const ObjectReference* reference);
    // Direct: as its reference; indirect: through a running ObjectRefVariable.
    Root* findObject(const GenericObjectReference* reference);
    // The object the generic reference's own reference names (the variable of an indirect one).
    Root* findObjectVariable(const GenericObjectReference* reference);
    int objectNumberFromReference(const ObjectReference* reference);
    // Indirect: the number a running ObjectRefVariable holds; 0 when there is none.
    int objectNumberFromReference(const GenericObjectReference* reference);
    // The group name a reference names (see the source); true when one was produced.
    bool getGroupName(const GenericObjectReference* reference, std::string& name);
    // The group of a reference and its object number: this group for an internal one, the one
    // its identifier names for an external one (maybe null); null for any other kind.
    Group* findGroupId(const ObjectReference* reference, int& number);
    // A number above 0 under which nothing is found yet.
    bool validateNewIngredient(const ObjectReference* reference);
    Root* retrieveObject(unsigned engineRef);

    static Group* findGroup(const char* name);
    static Group* findGroup(int groupNumber);
    static Group* retrieveGroup(unsigned engineRef);
    // The object an engine reference names, in whichever group holds it; null once it has gone.
    static Root* retrieveAnyObject(unsigned engineRef);
    // The current scene, or the current application when there is none.
    static Group* currentGroup();
    static Group* currentApplication();
    static Group* currentScene();
    // Set by the application and scene classes (and kept in the loop's presentation state).
    static void setCurrentApplication(Group* application);
    static void setCurrentScene(Group* scene);
    // The first free slot, 8 when all are used.
    static int freeNameSlot();

    // ---- items, activation, actions ----
    bool prepare(PrepareReason reason) override;
    bool activate(bool restart) override;
    // Full (close-down actions, every running item last to first, IsStopped) or for a transition
    // (the non-shared running items only; the group stays running).
    bool deactivateGroup(bool transition);
    bool destroy() override;
    bool createGroupItems(Asn1List<GroupItem>* items);
    // False only when the engine ran out of memory; an item refused otherwise is skipped.
    bool createItem(GroupItem* item);
    void appendItem(Ingredient* item);
    void removeIngredient(Root* item);
    int itemCount() const { return m_items.Size(); }
    Ingredient* itemAt(int index);
    void setStartUpActions(ActionClass* actions) { m_startUp = actions; }
    void setCloseDownActions(ActionClass* actions) { m_closeDown = actions; }
    // Runs each action at once in the group (Launch, Quit, Spawn and TransitionTo skipped).
    void runActionsNow(ActionClass* actions);
    bool isClosingDown() const { return m_closingDown; }
    int originalCachePriority() const { return m_originalCachePriority; }
    void setOriginalCachePriority(int priority) { m_originalCachePriority = priority; }
    int currentCachePriority() const { return m_cachePriority; }
    bool setCachePriority(GenericInteger value) override;

    // A decoding context on the file's bytes whose outermost tag is the expected one; null (and
    // error (3, 0) reported) otherwise.
    static ASN1CTXT* CreateAsnContext(unsigned short tag, const unsigned char* data, int size);

    // ---- timers ----
    bool setTimer(SetTimer* action) override;
    void timerSet(int id, unsigned long time, bool absolute);
    void stopTimer(int id);
    void destroyGroupTimers();
    static void initialiseGroupTimers();
    // Milliseconds since the group's activation.
    unsigned TimeElapsed() const;

    // ---- the group file ----
    bool fileRequestCompleted(AnyMhegFilesystem& filesystem, void* handle, Response response) override;
    void setFile(AnyMhegFilesystem* filesystem, void* handle) {
        m_file = filesystem;
        m_fileHandle = handle;
    }
    AnyMhegFilesystem* fileSystem() const { return m_file; }
    void* fileHandle() const { return m_fileHandle; }
    void fileClose();
    // Deletes every group still loaded (the engine's end).
    static void removeAllRemainingGroups();

private:
    // The group an external reference's identifier names: resolved against the application's
    // context and found among the loaded groups; this group for an empty identifier.
    Group* groupOfIdentifier(const ASN1DynOctStr& identifier);
    // The running ObjectRefVariable a reference names, or null.
    const AnyMhegObjectRefHolder* runningObjectRefVariable(const ObjectReference* reference);

    unsigned m_number;
    int m_slot = kSlots;
    RegistryTable m_registry;
    EngineList m_items;
    ActionClass* m_startUp = nullptr;
    ActionClass* m_closeDown = nullptr;
    int m_originalCachePriority = 127;
    int m_cachePriority = 127;
    bool m_closingDown = false;
    unsigned m_activationTime = 0;
    int m_timerHighWater = 0;
    AnyMhegFilesystem* m_file = nullptr;
    void* m_fileHandle = nullptr;
};

#endif
