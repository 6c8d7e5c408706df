// Links and the action queue. A Link names an event source, an event type and optional event
// data, and carries a link effect; while it runs it stands in the active list of its event type
// (33 lists, in activation order). An event collects the effects of the links that fire into an
// ActionQueue, the later-activated link's first; the engine loop pops one elementary action at a
// time. Queued effects carry their group's number, never a pointer, so an effect whose group has
// gone finds none and is skipped. Engine thread only, except the stream-event subscriber's
// notify, which only posts.
#ifndef MHEG_ENGINE_LINK_H
#define MHEG_ENGINE_LINK_H

#include "mheg/engine/EngineList.h"
#include "mheg/engine/Ingredient.h"
#include "slx/dsmcc/StreamEventSubscription.h"

struct EngineEventData;
struct ActionQueueElement;

class ActionQueue {
public:
    ActionQueue() = default;
    ~ActionQueue();

    bool Prepend(ActionClass* actions, int groupNumber);
    bool Append(ActionClass* actions, int groupNumber);
    // A nested element owning the queue (deleted here when the element cannot be made).
    bool Prepend(ActionQueue* queue);
    bool Append(ActionQueue* queue);
    // The next action with its group's number; null when the queue is exhausted.
    ElementaryAction* Pop(int& groupNumber);
    bool HasActions() const { return m_head != nullptr; }
    // Drops the effects that have started (nested too); true when nothing remains.
    bool scrubStartedLinks();
    // Drops the effects of the group; true when nothing remains.
    bool scrubGroupLinks(int groupNumber, ActionQueueElement* parent = nullptr);

private:
    friend struct ActionQueueElement;
    ActionQueue(const ActionQueue&) = delete;
    ActionQueue& operator=(const ActionQueue&) = delete;
    bool insert(ActionQueueElement* element, bool front);
    // Removes the elements the test picks; a removed element a parent's cursor designates moves
    // that cursor on.
    template <class Test>
    bool removeWhere(Test test, ActionQueueElement* parent);
    ActionQueueElement* m_head = nullptr;
    ActionQueueElement* m_tail = nullptr;
};

struct ActionQueueElement {
    ActionQueueElement* next = nullptr;
    // An action-list element...
    ActionClass* actions = nullptr;
    int index = 0;
    int groupNumber = 0;
    // ...or a nested one.
    ActionQueue* child = nullptr;
    ActionQueueElement* cursor = nullptr;

    ~ActionQueueElement() { delete child; }
    ElementaryAction* Pop(int& group);
    bool linkProcessingStarted() const { return child != nullptr ? cursor != nullptr && cursor != child->m_head : index > 0; }
    ActionQueue* getQueue() { return child; }
    void notifyOfDeletion(ActionQueueElement* removed) {
        if (child != nullptr && cursor == removed) cursor = removed->next;
    }
};

class Link : public Ingredient, public dsmcc::AnyStreamEventSubscriber {
public:
    explicit Link(Group* group) : Ingredient(kLink, group) {}
    ~Link() override;

    static Link* create(LinkClass* definition, Group* group);
    void initialize(LinkClass* definition);
    Root* clone() override;
    bool activate(bool restart) override;
    bool deactivate() override;
    bool activatelink() override;
    bool deactivatelink() override;

    bool Fires(EventType_Root event, unsigned source, const EngineEventData* data) const;
    bool checkLinkOk();
    void registerForStreamEvents(bool subscribe);
    void notify(const dsmcc::StreamEvent& event, const char* name, unsigned length) override;
    // The engine thread's side of a stream event (the stream class delivers it).
    // The effect of this link alone for the stream event it received (null when it does not fire
    // for it now).
    ActionQueue* ProcessStreamEventMessage(const char* name);
    bool addLinkEffectActionsToList(EngineList* list, int& count);

    const LinkCondition* condition() const { return m_condition; }
    ActionClass* effect() const { return m_effect; }

    // The active list of an event type (1 to 33), or null.
    static EngineList* LinksMatchingEvent(EventType_Root event);

private:
    LinkClass* m_definition = nullptr;
    const LinkCondition* m_condition = nullptr;
    ActionClass* m_effect = nullptr;
    dsmcc::AnyStreamEventSubscription* m_subscription = nullptr;
};

// The effects of the links that fire for the event, in a new queue (null when none fires or the
// queue cannot be made); each firing link is traced ("mheg_link").
ActionQueue* get_elementary_actions(EventType_Root event, const EngineEventData* data, unsigned sourceEngineRef);

// Installs the links as the object model's synchronous-event face (at engine start).
void installMhegLinks();

#endif
