/*
 * Turns engine events into queues of elementary actions. Activating a link puts it in the list of
 * its event type; get_elementary_actions walks that list, asks Fires about source and data, and
 * gathers the effects of the links that match. Synchronous events arrive through the object that
 * installMhegLinks hands to Root and go on to the current application's pending queue. Stream
 * events take another road: notify posts a message, and ProcessStreamEventMessage later tests that
 * one link again and queues its effect by itself. Queues hold pointers into the link definitions,
 * so a definition has to outlive the queues built from it.
 */
#include "mheg/engine/Link.h"

#include "mheg/engine/Application.h"
#include "mheg/engine/EventData.h"
#include "mheg/engine/Group.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegHostEntryPoints.h"
#include "mheg/engine/MhegMessageTypes.h"
#include "mheg/engine/Stream.h"
#include "mheg/engine/StreamEventData.h"
#include "utilities/QuoltTracer.h"

#include <cstring>
#include <string>

static QuoltTracer s_tracer("mheg_link", false);

namespace {

enum { kEventTypes = 33 };

// The list for event type t is at t - 1, so type 1 is at 0 and type 33 at 32. The lists hold plain
// pointers, which is why deactivate and the destructor take the link out.
EngineList s_activeLinks[kEventTypes];

std::string dataText(const EngineEventData* data) {
    if (data == nullptr) return "-";
    switch (data->type) {
        case EngineEventData::BOOLEAN: return data->value != 0 ? "true" : "false";
        case EngineEventData::INTEGER: return std::to_string(data->value);
        case EngineEventData::OCTET_STRING:
            return "\"" + std::string(reinterpret_cast<const char*>(data->bytes != nullptr ? data->bytes : reinterpret_cast<const unsigned char*>("")), data->length) + "\"";
        default: return "-";
    }
}

// The object number of an event's source (0 for a group, -1 when gone).
int sourceNumber(unsigned engineRef) {
    Root* object = Group::retrieveAnyObject(engineRef);
    return object != nullptr ? object->objectNumber() : -1;
}

// The links' face of the object model: a synchronous event's effects join the current
// application's pending queue as one nested element.
class SyncEventLinks : public AnyMhegSyncEventLinks {
public:
    bool queueActions(EventType_Root event, EngineEventData* data, unsigned sourceRef) override {
        Application* application = Application::CurrentApplication();
        if (application == nullptr) return false;
        ActionQueue* queue = get_elementary_actions(event, data, sourceRef);
        // Null is also the ordinary answer for an event that no running link waits for, so false
        // here does not have to mean a failure.
        if (queue == nullptr) return false;
        return application->queuePendingActions(queue);
    }
};

SyncEventLinks s_syncLinks;

}  // namespace

// ---- ActionQueue ----

ActionQueue::~ActionQueue() {
    // Deleting a nested element deletes its child queue, so this loop frees the whole tree.
    while (m_head != nullptr) {
        ActionQueueElement* next = m_head->next;
        delete m_head;
        m_head = next;
    }
}

// Prepend and Append pass a failed allocation straight in as null; it is refused here and the
// queue stays as it was.
bool ActionQueue::insert(ActionQueueElement* element, bool front) {
    if (element == nullptr) return false;
    if (front) {
        element->next = m_head;
        m_head = element;
        // The first element of an empty queue is its tail as well. Without this a later Append
        // would find no tail and overwrite m_head, losing the element.
        if (m_tail == nullptr) m_tail = element;
    } else {
        if (m_tail != nullptr) m_tail->next = element;
        else m_head = element;
        m_tail = element;
    }
    return true;
}

namespace {

ActionQueueElement* listElement(ActionClass* actions, int groupNumber) {
    ActionQueueElement* element = new (mheg_alloc) ActionQueueElement;
    if (element == nullptr) return nullptr;
    element->actions = actions;
    element->groupNumber = groupNumber;
    return element;
}

// A nested element owning the queue; the queue is deleted when the element cannot be made.
ActionQueueElement* nestedElement(ActionQueue* queue, ActionQueueElement* head) {
    ActionQueueElement* element = new (mheg_alloc) ActionQueueElement;
    if (element == nullptr) {
        delete queue;
        return nullptr;
    }
    element->child = queue;
    // The cursor starts at the head the queue has now, so a queue should be filled before it is
    // nested: an empty one gets a null cursor, and Pop would not reach actions appended to it
    // later.
    element->cursor = head;
    return element;
}

}  // namespace

bool ActionQueue::Prepend(ActionClass* actions, int groupNumber) { return insert(listElement(actions, groupNumber), true); }

bool ActionQueue::Append(ActionClass* actions, int groupNumber) { return insert(listElement(actions, groupNumber), false); }

// The queue must not be null, as its head is read before nestedElement runs. It is given away even
// when the result is false, so the caller must not touch it afterwards.
bool ActionQueue::Prepend(ActionQueue* queue) { return insert(nestedElement(queue, queue->m_head), true); }

bool ActionQueue::Append(ActionQueue* queue) { return insert(nestedElement(queue, queue->m_head), false); }

// Hands out the next action and steps past it: a list of three gives elements 0, 1 and 2, then
// null. The group is written only when an action is returned.
ElementaryAction* ActionQueueElement::Pop(int& group) {
    if (child == nullptr) {
        if (actions == nullptr || index >= int(actions->n)) return nullptr;
        group = groupNumber;
        return &actions->elem[index++];
    }
    // Spent inner elements stay in the child while the cursor moves over them. At the end the
    // cursor rests on the last one instead of becoming null.
    while (cursor != nullptr) {
        ElementaryAction* action = cursor->Pop(group);
        if (action != nullptr) return action;
        if (cursor->next == nullptr) return nullptr;
        cursor = cursor->next;
    }
    return nullptr;
}

// A spent element is noticed by the call after the one that took its last action, so HasActions
// can still be true when the next Pop returns null. The action returned lies in the effect's own
// list and does not belong to the caller.
ElementaryAction* ActionQueue::Pop(int& groupNumber) {
    while (m_head != nullptr) {
        ElementaryAction* action = m_head->Pop(groupNumber);
        if (action != nullptr) return action;
        ActionQueueElement* done = m_head;
        m_head = done->next;
        delete done;
    }
    m_tail = nullptr;
    return nullptr;
}

template <class Test>
bool ActionQueue::removeWhere(Test test, ActionQueueElement* parent) {
    ActionQueueElement* previous = nullptr;
    ActionQueueElement* element = m_head;
    while (element != nullptr) {
        ActionQueueElement* next = element->next;
        if (test(element)) {
            // This has to come before the delete, since notifyOfDeletion reads the removed
            // element's next pointer to move the cursor.
            if (parent != nullptr) parent->notifyOfDeletion(element);
            if (previous != nullptr) previous->next = next;
            else m_head = next;
            delete element;
        } else {
            previous = element;
        }
        element = next;
    }
    // The last element kept is the new tail, or null when none was kept; a stale tail would make
    // the next Append write into a deleted element.
    m_tail = previous;
    return m_head == nullptr;
}

bool ActionQueue::scrubStartedLinks() {
    return removeWhere(
        [](ActionQueueElement* element) {
            if (element->child != nullptr) {
                // A nested element is judged by what is left in its child, not by its own
                // progress: it goes when the removal empties the child.
                bool empty = element->child->removeWhere(
                    [](ActionQueueElement* inner) {
                        if (inner->child != nullptr) return inner->child->scrubStartedLinks();
                        return inner->index > 0;
                    },
                    element);
                return empty;
            }
            // The index counts the actions handed out. An effect with 1 of 3 popped is dropped
            // with its two remaining actions, while one at index 0 stays whole.
            return element->index > 0;
        },
        nullptr);
}

bool ActionQueue::scrubGroupLinks(int groupNumber, ActionQueueElement* parent) {
    return removeWhere(
        [groupNumber](ActionQueueElement* element) {
            // The nested element passes itself down as the parent, so its cursor moves off an
            // effect removed below it. With effects of groups 0 and 5 inside, a call for 5 removes
            // the latter and keeps the element.
            if (element->child != nullptr) return element->child->scrubGroupLinks(groupNumber, element);
            return element->groupNumber == groupNumber;
        },
        parent);
}

// ---- Link ----

Link::~Link() {
    if (m_subscription != nullptr) registerForStreamEvents(false);
    // A link can be deleted while it is running, and a pointer left in the list would be used by
    // the next event of that type. The condition is still null when create or clone gives up
    // before initialize.
    if (m_condition != nullptr && m_condition->event_type >= 1 && m_condition->event_type <= kEventTypes) {
        s_activeLinks[m_condition->event_type - 1].Remove(this);
    }
}

Link* Link::create(LinkClass* definition, Group* group) {
    if (definition == nullptr || group == nullptr || !group->validateNewIngredient(&definition->object_identifier)) return nullptr;
    Link* link = new (mheg_alloc) Link(group);
    if (link == nullptr) return nullptr;
    if (!link->setObjectNumber(&definition->object_identifier)) {
        delete link;
        return nullptr;
    }
    link->initialize(definition);
    return link;
}

// Condition and effect point into the definition and are not copied, so it must stay in place for
// the life of the link and its clones.
void Link::initialize(LinkClass* definition) {
    m_definition = definition;
    setDefinition(definition);
    setAttributes(definition->initially_active != 0, definition->shared != 0, definition->content_hook,
                  (definition->m & LinkClass::m_original_content) ? &definition->original_content : nullptr);
    m_condition = &definition->link_condition;
    m_effect = &definition->link_effect;
    if (m_condition->event_type == MHEG_EVENT_STREAM_EVENT) registerForStreamEvents(true);
}

// The copy shares the definition but gets an object number of its own. It enters the active list
// when it is activated itself, whatever the state of this link.
Root* Link::clone() {
    Link* copy = new (mheg_alloc) Link(getGroup());
    if (copy == nullptr) return nullptr;
    if (!copy->setNewObjectNumber()) {
        delete copy;
        return nullptr;
    }
    copy->setItemKind(itemKind());
    copy->initialize(m_definition);
    copy->setCloneState();
    return copy;
}

EngineList* Link::LinksMatchingEvent(EventType_Root event) {
    return event >= 1 && event <= kEventTypes ? &s_activeLinks[event - 1] : nullptr;
}

// Refuses a source that cannot be found, and an application's link that watches an object of a
// scene. The reverse, a scene's link watching an object of the application, is allowed.
bool Link::checkLinkOk() {
    Group* group = getGroup();
    Root* source = group != nullptr ? group->findObject(&m_condition->event_source) : nullptr;
    if (source == nullptr) return false;
    Group* sourceGroup = source->getGroup();
    if (sourceGroup == group) return true;
    return !(group->GetType() == kApplication && sourceGroup != nullptr && sourceGroup->GetType() == kScene);
}

bool Link::activate(bool restart) {
    // Refusing a running link keeps it from standing twice in its list, where it would fire twice
    // for one event.
    if (isRunning() || m_condition == nullptr) return false;
    const ObjectReference& source = m_condition->event_source;
    if (source.t == ObjectReference::T_external_reference && source.u.external_reference != nullptr &&
        source.u.external_reference->object_number != 0 && !checkLinkOk()) {
        return false;
    }
    if (!Root::activate(restart)) return false;
    EngineList* list = LinksMatchingEvent(m_condition->event_type);
    if (list != nullptr) list->Append(this);
    // Running is set before the subscription is made, because registerForStreamEvents switches a
    // new subscription on only for a running link.
    setRunning(true);
    // A link made before its stream (an earlier item of the group) found no stream to subscribe
    // to then: it subscribes now.
    if (m_condition->event_type == MHEG_EVENT_STREAM_EVENT) registerForStreamEvents(true);
    // Needed for a subscription that existed before, since registerForStreamEvents returns at once
    // for that one.
    if (m_subscription != nullptr) m_subscription->setActive(true);
    // Issued last, so the link already counts as running and stands in its list when the event is
    // handled.
    issueSyncEvent(MHEG_EVENT_IS_RUNNING, nullptr);
    return true;
}

bool Link::deactivate() {
    if (!isRunning()) return false;
    // The subscription is kept and merely made inactive, so a later activate can switch it on
    // again.
    if (m_subscription != nullptr) m_subscription->setActive(false);
    if (EngineList* list = LinksMatchingEvent(m_condition->event_type)) list->Remove(this);
    return Root::deactivate();
}

bool Link::activatelink() { return isRunning() ? false : activate(false); }

bool Link::deactivatelink() { return isRunning() ? deactivate() : false; }

// The condition's source is resolved through this link's own group to a group and an object
// number, and the event's engine reference must lead to the same two.
bool Link::Fires(EventType_Root event, unsigned source, const EngineEventData* data) const {
    if (m_condition == nullptr || m_effect == nullptr || m_condition->event_type != event) return false;
    Group* own = const_cast<Link*>(this)->getGroup();
    if (own == nullptr) return false;
    int number = 0;
    Group* group = own->findGroupId(&m_condition->event_source, number);
    if (group == nullptr || Group::retrieveGroup(source) != group) return false;
    Root* object = group->retrieveObject(source);
    if (object == nullptr || object->objectNumber() != number) return false;
    // When either side has no data, type and source decide alone.
    if (!(m_condition->m & LinkCondition::m_event_data) || data == nullptr) return true;
    const EventData& wanted = m_condition->event_data;
    // The two type tags are compared as integers, so EventData and EngineEventData must number
    // their types alike.
    if (int(wanted.t) != data->type) return false;
    switch (wanted.t) {
        case EventData::T_boolean: return (wanted.u.boolean != 0) == (data->value != 0);
        case EventData::T_integer: return wanted.u.integer == data->value;
        case EventData::T_octetstring: {
            const ASN1DynOctStr* octets = wanted.u.octetstring;
            unsigned length = octets != nullptr ? octets->numocts : 0;
            if (length != data->length) return false;
            // A null octet string counts as length 0 and matches empty data; the length test keeps
            // memcmp away from null pointers.
            return length == 0 || std::memcmp(octets->data, data->bytes, length) == 0;
        }
        default: return false;
    }
}

void Link::registerForStreamEvents(bool subscribe) {
    // Nothing is done when the wanted state is already there, so initialize and activate can both
    // ask for the subscription.
    if ((m_subscription != nullptr) == subscribe) return;
    Group* group = getGroup();
    Root* source = group != nullptr ? group->findObject(&m_condition->event_source) : nullptr;
    if (source == nullptr || source->GetType() != kStream) return;
    Stream* stream = static_cast<Stream*>(source);
    if (!subscribe) {
        stream->unsubscribe(m_subscription);
        m_subscription = nullptr;
        return;
    }
    // The condition's data names the event; without it every event of the stream.
    std::string name;
    const bool named = m_condition->m & LinkCondition::m_event_data && m_condition->event_data.t == EventData::T_octetstring;
    if (named && m_condition->event_data.u.octetstring != nullptr) {
        const ASN1DynOctStr* octets = m_condition->event_data.u.octetstring;
        name.assign(reinterpret_cast<const char*>(octets->data), octets->numocts);
    }
    m_subscription = stream->subscribe(*this, named ? name.c_str() : nullptr);
    if (m_subscription != nullptr && isRunning()) m_subscription->setActive(true);
}

void Link::notify(const dsmcc::StreamEvent& event, const char*, unsigned) {
    // The engine reference is posted instead of the link's address, because the link may be gone
    // when the engine thread takes the message.
    MHEG_PostStreamEventNotification(engineRef(), event.name().c_str());
}

ActionQueue* Link::ProcessStreamEventMessage(const char* name) {
    StreamEventData record;
    Group* group = getGroup();
    // The link may have been stopped between the post and now, so its state is tested again here,
    // and Fires below repeats the match on source and name.
    if (!isRunning() || group == nullptr || !record.initialise(name, group->getName(), objectNumber())) return nullptr;
    Root* source = group->findObject(&m_condition->event_source);
    if (source == nullptr || !Fires(MHEG_EVENT_STREAM_EVENT, source->engineRef(), &record.eventData())) return nullptr;
    ActionQueue* queue = new (mheg_alloc) ActionQueue;
    if (queue == nullptr) return nullptr;
    if (!queue->Prepend(effect(), int(group->groupNumber()))) {
        delete queue;
        return nullptr;
    }
    if (s_tracer.level() >= 3) {
        trace_output(&s_tracer, 3, 1, 0,
                     trace_string("link %s %d fires: event StreamEvent source %d data \"%s\" (%u actions)\n", group->getName(), objectNumber(),
                                  source->objectNumber(), name, unsigned(effect()->n)));
    }
    return queue;
}

// Appends pointers to the actions, not copies, and adds to count instead of setting it: effects of
// 2 and 3 actions, starting from 0, leave 5.
bool Link::addLinkEffectActionsToList(EngineList* list, int& count) {
    if (list == nullptr || m_effect == nullptr) return false;
    for (ASN1UINT i = 0; i < m_effect->n; ++i) list->Append(&m_effect->elem[i]);
    count += int(m_effect->n);
    return true;
}

ActionQueue* get_elementary_actions(EventType_Root event, const EngineEventData* data, unsigned sourceEngineRef) {
    EngineList* list = Link::LinksMatchingEvent(event);
    if (list == nullptr || list->Size() == 0) return nullptr;
    ActionQueue* queue = nullptr;
    // The get point belongs to the list, so it is set back to the start before the walk, and
    // nothing inside the loop may walk the same list.
    list->SetGetPoint(0);
    for (int i = 0, size = list->Size(); i < size; ++i) {
        Link* link = static_cast<Link*>(list->Get());
        if (link == nullptr || !link->Fires(event, sourceEngineRef, data)) continue;
        if (queue == nullptr) {
            queue = new (mheg_alloc) ActionQueue;
            if (queue == nullptr) return nullptr;
        }
        Group* group = link->getGroup();
        // Prepending reverses the activation order: if A was activated before B and both fire, B's
        // actions run first.
        if (!queue->Prepend(link->effect(), int(group->groupNumber()))) {
            // The effects gathered so far are given up too, so an event is queued with the effects
            // of its firing links complete or not at all.
            delete queue;
            return nullptr;
        }
        if (s_tracer.level() >= 3) {
            const char* name = group->getName();
            trace_output(&s_tracer, 3, 1, 0,
                         trace_string("link %s %d fires: event %s source %d data %s (%u actions)\n", name != nullptr ? name : "-",
                                      link->objectNumber(), environmentMessageTypeToStr(uint32_t(event)), sourceNumber(sourceEngineRef),
                                      dataText(data).c_str(), unsigned(link->effect()->n)));
        }
    }
    return queue;
}

void installMhegLinks() { Root::setSyncEventLinks(&s_syncLinks); }
