// The object model: Root's lifecycle with its synchronous events (in order, each naming its
// source), the status results written into Boolean variables, the base's answers to actions;
// the group's look-ups by number, internal and external reference, through object reference
// variables and by engine reference across the loaded groups, its slots and names; the
// interactibles' interacting object and statuses; the stream queue's order of buffering.
#include "mheg/engine/Group.h"
#include "mheg/engine/Interactible.h"
#include "mheg/engine/MHEGProfileManager.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegEventLoop.h"
#include "mheg/engine/MhegStreamQueue.h"
#include "mheg/engine/DefaultMHEGProfile.h"
#include "tests/mheg/engine/NullDsmcc.h"

#include <cstring>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace objectmodeltest {

// The synchronous events raised, as "event@source" (the link class's face).
class RecordingLinks : public AnyMhegSyncEventLinks {
public:
    bool queueActions(EventType_Root event, EngineEventData*, unsigned source) override {
        events.push_back(std::to_string(event) + "@" + std::to_string(source));
        return fire;
    }
    std::vector<std::string> taken() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }
    std::vector<std::string> events;
    bool fire = true;
};

// An ingredient of a group: registered under its number at creation.
class Ingredient : public Root {
public:
    Ingredient(Group& group, int number, unsigned char classCode = 253) : Root(classCode), m_group(group), m_number(number) {
        m_registered = group.addObjectEntry(this, number);
    }
    unsigned engineRef() const override { return m_group.ingredEngineRef(m_number); }
    Group* getGroup() override { return &m_group; }
    int objectNumber() const override { return m_number; }
    void RemoveFromRegistry() override { m_group.deleteObjectEntry(m_number); }
    bool activate(bool restart) override {
        if (!Root::activate(restart)) return false;
        setRunning(true);
        issueSyncEvent(MHEG_EVENT_IS_RUNNING, nullptr);
        return true;
    }
    bool registered() const { return m_registered; }

private:
    Group& m_group;
    int m_number;
    bool m_registered = false;
};

// A Boolean variable that keeps what SetVariable gives it.
class BooleanVariable : public Ingredient {
public:
    BooleanVariable(Group& group, int number) : Ingredient(group, number, kBooleanVariable) {}
    bool setVariable(NewVariableValue* value) override {
        if (value == nullptr || value->t != GenericValue::T_new_generic_boolean) return false;
        this->value = value->u.new_generic_boolean->u.boolean;
        return true;
    }
    int value = -1;
};

class ObjectRefVariable : public Ingredient, public AnyMhegObjectRefHolder {
public:
    ObjectRefVariable(Group& group, int number, const char* groupName, int object)
        : Ingredient(group, number, kObjectRefVariable), m_name(groupName), m_object(object) {}
    const std::string& heldGroupName() const override { return m_name; }
    int heldObjectNumber() const override { return m_object; }

private:
    std::string m_name;
    int m_object;
};

class Stream : public Ingredient, public AnyMhegBufferedStream {
public:
    Stream(Group& group, int number) : Ingredient(group, number, kStream) {}
    int bufferStatus() const override { return status; }
    int status = NotBuffered;
};

ObjectReference internal(int number) {
    ObjectReference reference;
    reference.t = ObjectReference::T_internal_reference;
    reference.u.internal_reference = number;
    return reference;
}

// An external reference; its identifier's text must outlive it.
struct External {
    External(const char* group, int number) {
        ext.group_identifier.numocts = unsigned(std::strlen(group));
        ext.group_identifier.data = reinterpret_cast<const uint8_t*>(group);
        ext.object_number = number;
        reference.t = ObjectReference::T_external_reference;
        reference.u.external_reference = &ext;
    }
    ExternalReference ext;
    ObjectReference reference;
};

GenericObjectReference generic(ObjectReference& reference, bool indirect) {
    GenericObjectReference g;
    g.t = indirect ? GenericObjectReference::T_indirect_reference : GenericObjectReference::T_direct_reference;
    g.u.direct_reference = &reference;
    return g;
}

GenericBoolean literal(bool value) {
    GenericBoolean b;
    b.t = GenericBoolean::T_boolean;
    b.u.boolean = value ? 255 : 0;
    return b;
}

class ObjectModel : public ::testing::Test {
protected:
    void SetUp() override {
        Root::setSyncEventLinks(&links);
        application.reset(new Group(Root::kApplication, "DSM://app/start.mhg"));
        scene.reset(new Group(Root::kScene, "DSM://app/scenes/one.mhg"));
        ASSERT_TRUE(application->hasSlot());
        ASSERT_TRUE(scene->hasSlot());
        mheg::filename_resolver.setProfile(&profile);
        ASSERT_TRUE(mheg::filename_resolver.setAppContext("DSM://app/start.mhg"));
    }
    void TearDown() override {
        Root::setSyncEventLinks(nullptr);
        mheg::filename_resolver.setProfile(nullptr);
        mheg::stream_queue.clear();
    }

    // The default profile's answers (its default file source "DSM:").
    NullDsmcc dsmcc;
    DefaultMHEGProfile profile{dsmcc, nullptr};
    RecordingLinks links;
    std::unique_ptr<Group> application, scene;
};

TEST_F(ObjectModel, LifecycleEventsInOrderFromTheirSource) {
    Ingredient* object = new Ingredient(*scene, 5);
    ASSERT_TRUE(object->registered());
    std::string source = std::to_string(object->engineRef());
    EXPECT_NE(scene->engineRef(), object->engineRef());
    EXPECT_TRUE(object->activate(false));  // prepares it, then runs
    EXPECT_EQ((std::vector<std::string>{"1@" + source, "4@" + source}), links.taken());
    EXPECT_FALSE(object->prepare(Root::reasonPreload)) << "already available";
    EXPECT_FALSE(object->activate(false)) << "already running";
    EXPECT_TRUE(links.taken().empty());
    EXPECT_TRUE(object->deactivate());
    EXPECT_FALSE(object->deactivate()) << "not running";
    EXPECT_EQ((std::vector<std::string>{"5@" + source}), links.taken());
    object->activate(false);
    links.taken();
    // A running object: IsStopped, then IsDeleted, both from the object; then it is gone.
    EXPECT_TRUE(object->destroy());
    EXPECT_EQ((std::vector<std::string>{"5@" + source, "3@" + source}), links.taken());
    EXPECT_EQ(nullptr, scene->findObject(5));
    // Never available: only unregistered, no event.
    Ingredient* unused = new Ingredient(*scene, 6);
    EXPECT_TRUE(unused->destroy());
    EXPECT_TRUE(links.taken().empty());
    EXPECT_EQ(nullptr, scene->findObject(6));
    // No link fires: the event reports false.
    links.fire = false;
    Ingredient quiet(*scene, 7);
    EXPECT_FALSE(quiet.issueSyncEvent(MHEG_EVENT_IS_RUNNING, nullptr));
    quiet.RemoveFromRegistry();
}

TEST_F(ObjectModel, StatusResultsGoIntoAvailableBooleanVariables) {
    Ingredient object(*scene, 10);
    BooleanVariable variable(*scene, 11);
    Ingredient notAVariable(*scene, 12);
    object.setCallingGroup(scene.get());
    EXPECT_FALSE(object.GetRunningStatus(internal(11))) << "the variable is not available";
    EXPECT_EQ(-1, variable.value);
    variable.prepare(Root::reasonUnspecified);
    notAVariable.prepare(Root::reasonUnspecified);
    EXPECT_TRUE(object.GetAvailabilityStatus(internal(11)));
    EXPECT_EQ(0, variable.value);
    object.activate(false);
    EXPECT_TRUE(object.GetAvailabilityStatus(internal(11)));
    EXPECT_EQ(255, variable.value);
    EXPECT_TRUE(object.GetRunningStatus(internal(11)));
    EXPECT_EQ(255, variable.value);
    EXPECT_FALSE(object.GetRunningStatus(internal(12))) << "not a Boolean variable";
    EXPECT_FALSE(object.GetRunningStatus(internal(99)));
    object.setCallingGroup(nullptr);
    EXPECT_FALSE(object.GetRunningStatus(internal(11))) << "no calling group";
    for (Root* o : {static_cast<Root*>(&object), static_cast<Root*>(&variable), static_cast<Root*>(&notAVariable)}) o->RemoveFromRegistry();
}

TEST_F(ObjectModel, TheBaseTakesNoActionButAnswersTheCounterMaximum) {
    Ingredient object(*scene, 20);
    GenericInteger one;
    one.t = GenericInteger::T_integer;
    one.u.integer = 1;
    EXPECT_FALSE(object.add(&one));
    EXPECT_FALSE(object.SetSliderValue(one));
    EXPECT_FALSE(object.setHighlightStatus(literal(true)));
    EXPECT_FALSE(object.Run());
    EXPECT_EQ(nullptr, object.clone());
    EXPECT_TRUE(object.getCounterMaxPosition(internal(1)));
    EXPECT_EQ(253, object.GetSubclassType());
    EXPECT_EQ(Root::kScene, scene->GetSubclassType());
    for (EventType_Root event : {1, 5}) EXPECT_TRUE(object.IsEventValid(event)) << event;
    for (EventType_Root event : {0, 6, 10}) EXPECT_FALSE(object.IsEventValid(event)) << event;
    // The application's and the scene's own events beside Root's.
    struct Case {
        EventType_Root event;
        bool application, scene;
    };
    for (const Case& c : {Case{1, true, true}, Case{5, true, true}, Case{6, false, true}, Case{8, true, true}, Case{31, true, false},
                          Case{10, false, false}}) {
        EXPECT_EQ(c.application, application->IsEventValid(c.event)) << c.event;
        EXPECT_EQ(c.scene, scene->IsEventValid(c.event)) << c.event;
    }
    object.RemoveFromRegistry();
}

TEST_F(ObjectModel, LookUpsInAGroupAndAcrossTheLoadedGroups) {
    Ingredient inScene(*scene, 30);
    Ingredient inApplication(*application, 30);
    Ingredient chainHead(*scene, 503);  // heads chain 0
    EXPECT_FALSE(Ingredient(*scene, 30).registered()) << "a number twice";
    // By number: 0 is the group itself.
    EXPECT_EQ(scene.get(), scene->findObject(0));
    EXPECT_EQ(&inScene, scene->findObject(30));
    EXPECT_EQ(nullptr, scene->findObject(-3));
    // Internal and external references; an external one with number 0 names its group.
    ObjectReference own = internal(30);
    EXPECT_EQ(&inScene, scene->findObject(&own));
    struct Case {
        const char* group;
        int number;
        Root* found;
    };
    const Case cases[] = {
        {"~//app/start.mhg", 30, &inApplication}, {"/start.mhg", 30, &inApplication},  // resolved against the context
        {"DSM://app/start.mhg", 0, application.get()}, {"", 30, &inScene},                   // empty: this group
        {"DSM://app/other.mhg", 30, nullptr},                                                // not loaded
        {"a.mhg", 30, nullptr},                                                              // does not resolve
        {"DSM://app/start.mhg", 31, nullptr},
    };
    for (const Case& c : cases) {
        External external(c.group, c.number);
        EXPECT_EQ(c.found, scene->findObject(&external.reference)) << c.group << " " << c.number;
        int number = -1;
        Group* group = scene->findGroupId(&external.reference, number);
        EXPECT_EQ(c.number, number) << c.group;
        if (c.found != nullptr) EXPECT_EQ(c.found->getGroup(), group) << c.group;
    }
    int number = 0;
    EXPECT_EQ(scene.get(), scene->findGroupId(&own, number));
    EXPECT_EQ(30, number);
    // By name and number.
    EXPECT_EQ(application.get(), Group::findGroup("DSM://app/start.mhg"));
    EXPECT_EQ(nullptr, Group::findGroup("DSM://app/start"));
    EXPECT_EQ(nullptr, Group::findGroup(static_cast<const char*>(nullptr)));
    EXPECT_EQ(scene.get(), Group::findGroup(int(scene->groupNumber())));
    EXPECT_STREQ("DSM://app/scenes/one.mhg", scene->getName());
    // By engine reference: the group itself for the group's reference; the object of a chain's
    // head never reads as its group.
    for (Root* object : {static_cast<Root*>(&inScene), static_cast<Root*>(&chainHead), static_cast<Root*>(&inApplication),
                         static_cast<Root*>(scene.get())}) {
        Group* group = Group::retrieveGroup(object->engineRef());
        ASSERT_NE(nullptr, group);
        EXPECT_EQ(object, group->retrieveObject(object->engineRef()));
    }
    EXPECT_EQ(nullptr, scene->retrieveObject(scene->engineRef() | 0x7FFF));
    EXPECT_EQ(nullptr, Group::retrieveGroup(0));
    // New ingredients: a number above 0 that names nothing yet.
    ObjectReference fresh = internal(31), taken = internal(30), zero = internal(0);
    EXPECT_TRUE(scene->validateNewIngredient(&fresh));
    EXPECT_FALSE(scene->validateNewIngredient(&taken));
    EXPECT_FALSE(scene->validateNewIngredient(&zero));
    for (Ingredient* o : {&inScene, &inApplication, &chainHead}) o->RemoveFromRegistry();
}

TEST_F(ObjectModel, IndirectReferencesGoThroughRunningObjectRefVariables) {
    Ingredient target(*application, 40);
    ObjectRefVariable variable(*scene, 41, "DSM://app/start.mhg", 40);
    ObjectRefVariable lost(*scene, 42, "DSM://gone.mhg", 40);
    ObjectReference viaVariable = internal(41), viaLost = internal(42), viaTarget = internal(40);
    GenericObjectReference indirect = generic(viaVariable, true);
    std::string name = "stale";
    EXPECT_EQ(nullptr, scene->findObject(&indirect)) << "the variable does not run";
    EXPECT_EQ(0, scene->objectNumberFromReference(&indirect));
    EXPECT_FALSE(scene->getGroupName(&indirect, name));
    EXPECT_EQ("", name);
    variable.activate(false);
    lost.activate(false);
    EXPECT_EQ(&target, scene->findObject(&indirect));
    EXPECT_EQ(&variable, scene->findObjectVariable(&indirect));
    EXPECT_EQ(40, scene->objectNumberFromReference(&indirect));
    EXPECT_TRUE(scene->getGroupName(&indirect, name));
    EXPECT_EQ("DSM://app/start.mhg", name);
    GenericObjectReference toLost = generic(viaLost, true);
    EXPECT_EQ(nullptr, scene->findObject(&toLost)) << "its group is not loaded";
    // Through an object that is not an object reference variable: nothing.
    target.activate(false);
    GenericObjectReference notAVariable = generic(viaTarget, true);
    EXPECT_EQ(nullptr, application->findObject(&notAVariable));
    // Direct references: this group's name for an internal one, the resolved identifier for an
    // external one, none for an empty identifier.
    GenericObjectReference direct = generic(viaTarget, false);
    EXPECT_TRUE(scene->getGroupName(&direct, name));
    EXPECT_EQ("DSM://app/scenes/one.mhg", name);
    External external("~//app/start.mhg", 40), empty("", 40);
    GenericObjectReference toExternal = generic(external.reference, false), toEmpty = generic(empty.reference, false);
    EXPECT_TRUE(scene->getGroupName(&toExternal, name));
    EXPECT_EQ("DSM://app/start.mhg", name);
    EXPECT_FALSE(scene->getGroupName(&toEmpty, name));
    EXPECT_EQ(&target, scene->findObject(&toExternal));
    for (Ingredient* o : {static_cast<Ingredient*>(&target), static_cast<Ingredient*>(&variable), static_cast<Ingredient*>(&lost)})
        o->RemoveFromRegistry();
}

TEST_F(ObjectModel, EightSlotsOfLoadedGroupsAndTheCurrentGroup) {
    EXPECT_EQ(2, Group::freeNameSlot());
    std::vector<std::unique_ptr<Group>> more;
    for (int i = 0; i < 6; ++i) more.emplace_back(new Group(Root::kScene, ("DSM://s" + std::to_string(i)).c_str()));
    EXPECT_EQ(8, Group::freeNameSlot());
    Group ninth(Root::kScene, "DSM://ninth");
    EXPECT_FALSE(ninth.hasSlot()) << "no slot: not to be used";
    EXPECT_EQ(nullptr, ninth.getName());
    EXPECT_FALSE(ninth.addObjectEntry(scene.get(), 1));
    EXPECT_EQ(nullptr, Group::findGroup("DSM://ninth"));
    more.erase(more.begin() + 2);
    EXPECT_EQ(4, Group::freeNameSlot());
    more.clear();
    // The current group: the scene, else the application; the loop hears of both.
    EXPECT_EQ(nullptr, Group::currentGroup());
    Group::setCurrentApplication(application.get());
    EXPECT_EQ(application.get(), Group::currentGroup());
    EXPECT_TRUE(mheg::presentation().application.load());
    Group::setCurrentScene(scene.get());
    EXPECT_EQ(scene.get(), Group::currentGroup());
    EXPECT_TRUE(mheg::presentation().scene.load());
    scene.reset();  // a destroyed group is no longer current
    EXPECT_EQ(application.get(), Group::currentGroup());
    EXPECT_FALSE(mheg::presentation().scene.load());
    application.reset();
    EXPECT_EQ(nullptr, Group::currentGroup());
    EXPECT_FALSE(mheg::presentation().application.load());
}

// An interactible visible: the redraws counted by the installed redraw.
class Field : public Ingredient, public Interactible {
public:
    Field(Group& group, int number) : Ingredient(group, number, 30) {}
    void doProcessUserInput(unsigned key) override { keys.push_back(key); }
    // The actions as the dispatcher reaches them, through Root.
    bool setInteractionStatus(GenericBoolean value) override { return Interactible::setInteractionStatus(value, *this); }
    bool setHighlightStatus(GenericBoolean value) override { return Interactible::setHighlightStatus(value, *this); }
    bool getInteractionStatus(ObjectReference result) const override { return Interactible::getInteractionStatus(result, callingGroup()); }
    bool getHighlightStatus(ObjectReference result) const override { return Interactible::getHighlightStatus(result, callingGroup()); }
    std::vector<unsigned> keys;
};

std::vector<unsigned> s_redrawn;
void countRedraw(Root& visible) { s_redrawn.push_back(unsigned(visible.objectNumber())); }

TEST_F(ObjectModel, OneInteractibleInteractsAtATime) {
    Interactible::setRedraw(&countRedraw);
    s_redrawn.clear();
    Field first(*scene, 50), second(*scene, 51);
    first.setCallingGroup(scene.get());
    second.setCallingGroup(scene.get());
    EXPECT_FALSE(Interactible::ProcessUserInput(15));
    EXPECT_TRUE(first.setInteractionStatus(literal(true)));
    EXPECT_TRUE(second.setInteractionStatus(literal(true)));
    EXPECT_TRUE(first.interactionStatus());
    EXPECT_FALSE(second.interactionStatus()) << "another one interacts";
    EXPECT_EQ((std::vector<unsigned>{50, 51}), s_redrawn) << "both redrawn";
    EXPECT_TRUE(Interactible::ProcessUserInput(15));
    EXPECT_EQ((std::vector<unsigned>{15}), first.keys);
    // False on one that does not interact posts nothing and leaves the first interacting.
    EXPECT_TRUE(second.setInteractionStatus(literal(false)));
    EXPECT_EQ(&first, static_cast<Field*>(Interactible::interacting()));
    // An unresolvable value changes nothing.
    GenericBoolean indirect;
    indirect.t = GenericBoolean::T_indirect_reference;
    ObjectReference missing = internal(99);
    indirect.u.indirect_reference = &missing;
    s_redrawn.clear();
    EXPECT_FALSE(first.setInteractionStatus(indirect));
    EXPECT_TRUE(first.setHighlightStatus(indirect));
    EXPECT_TRUE(s_redrawn.empty());
    // Highlight: a change redraws, the same value does not.
    EXPECT_TRUE(first.setHighlightStatus(literal(true)));
    EXPECT_TRUE(first.setHighlightStatus(literal(true)));
    EXPECT_EQ((std::vector<unsigned>{50}), s_redrawn);
    // The statuses into a running Boolean variable only.
    BooleanVariable result(*scene, 52);
    ObjectReference toResult = internal(52);
    result.prepare(Root::reasonUnspecified);
    EXPECT_FALSE(first.getHighlightStatus(toResult)) << "available, not running";
    result.activate(false);
    EXPECT_TRUE(first.getHighlightStatus(toResult));
    EXPECT_EQ(255, result.value);
    EXPECT_TRUE(second.getInteractionStatus(toResult));
    EXPECT_EQ(0, result.value);
    // Deactivated, the first stops interacting.
    first.Interactible::stopInteracting();
    EXPECT_FALSE(Interactible::Interacting());
    EXPECT_FALSE(first.interactionStatus());
    EXPECT_TRUE(second.setInteractionStatus(literal(true)));
    EXPECT_TRUE(Interactible::Interacting());
    for (EventType_Root event : {1, 5, 10, 17, 20}) EXPECT_TRUE(second.Interactible::IsEventValid(event)) << event;
    for (EventType_Root event : {6, 9, 16, 21}) EXPECT_FALSE(second.Interactible::IsEventValid(event)) << event;
    Interactible::setRedraw(nullptr);
    for (Ingredient* o : {static_cast<Ingredient*>(&first), static_cast<Ingredient*>(&second), static_cast<Ingredient*>(&result)})
        o->RemoveFromRegistry();
    EXPECT_TRUE(Interactible::Interacting());
}

TEST_F(ObjectModel, TheStreamQueueBuffersInOrder) {
    MhegStreamQueue& queue = mheg::stream_queue;
    Stream primary(*scene, 60), buffering(*scene, 61), next(*scene, 62);
    primary.status = AnyMhegBufferedStream::Complete;
    buffering.status = AnyMhegBufferedStream::Buffering;
    queue.addSecondary(buffering);
    queue.addSecondary(next);
    queue.addSecondary(next);  // once only
    EXPECT_EQ(2u, queue.secondaryList().size());
    queue.setPrimary(primary);
    EXPECT_EQ(&primary, queue.primary());
    EXPECT_EQ(nullptr, queue.nextToBuffer()) << "one ahead is buffering";
    EXPECT_EQ(&buffering, queue.buffering());
    buffering.status = AnyMhegBufferedStream::Complete;
    EXPECT_EQ(&next, queue.nextToBuffer());
    EXPECT_EQ(nullptr, queue.buffering());
    // A secondary stream made primary leaves the secondary list.
    queue.setPrimary(next);
    EXPECT_EQ(&next, queue.primary());
    EXPECT_FALSE(MhegStreamQueue::find(MhegStreamQueueEntry{next.engineRef()}, queue.secondaryList()) != queue.secondaryList().end());
    EXPECT_FALSE(queue.contains(primary)) << "the former primary is gone";
    EXPECT_TRUE(queue.contains(buffering));
    // A stream that has gone is skipped.
    queue.addSecondary(primary);
    primary.status = AnyMhegBufferedStream::NotBuffered;
    next.RemoveFromRegistry();
    EXPECT_EQ(nullptr, queue.primary()) << "gone";
    EXPECT_EQ(&primary, queue.nextToBuffer());
    queue.remove(primary);
    EXPECT_FALSE(queue.contains(primary));
    EXPECT_EQ(nullptr, queue.nextToBuffer());
    primary.RemoveFromRegistry();
    buffering.RemoveFromRegistry();
}

}  // namespace objectmodeltest
