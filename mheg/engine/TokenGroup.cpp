/*
 * Builds token groups and list groups from decoded class definitions and carries out the actions
 * applied to them. A token group holds a 1-based position that moves by table row or directly, and
 * each change raises a moved-from event followed by a moved-to event. A list group adds a vector
 * of visibles and a window starting at m_first; changes to the list or to the window end in
 * update(), which assigns cells, shows or hides visibles and raises events for whatever differs.
 * Creation comes first, then prepare, then activate. The definitions are borrowed through
 * pointers, so they must outlive the objects built from them.
 */
#include "mheg/engine/TokenGroup.h"

#include "mheg/engine/Application.h"
#include "mheg/engine/EventData.h"
#include "mheg/engine/Group.h"
#include "mheg/engine/Link.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEventTypes.h"
#include "mheg/engine/MhegGenericValues.h"
#include "mheg/engine/Variables.h"

#include <climits>

namespace {

// The list events run without a gap from kFirstItemPresented to kItemDeselected, because
// ListGroup::IsEventValid tests them as one range. A new number placed inside that range would be
// accepted there too.
enum : EventType_Root {
    kTokenMovedFrom = 11,
    kTokenMovedTo = 12,
    kFirstItemPresented = 24,
    kLastItemPresented = 25,
    kHeadItems = 26,
    kTailItems = 27,
    kItemSelected = 28,
    kItemDeselected = 29
};

// The classes a list group takes as items.
bool isListItemClass(unsigned char code) {
    // insertVisible asks this before its cast, so an object of another class never enters the
    // list. Code 33, a token group, gives false, and so does 34, which keeps list groups from
    // nesting.
    return code == 22 || code == 23 || code == 24 || code == 25 || (code >= 29 && code <= 32) || code == 96 || code == 248;
}

}  // namespace

// ---- TokenGroup ----

TokenGroup* TokenGroup::create(TokenGroupClass* d, Group* group) {
    // The identifier is checked against the group before anything is allocated, so a refused
    // definition leaves nothing to undo.
    if (d == nullptr || group == nullptr || !group->validateNewIngredient(&d->object_identifier)) return nullptr;
    TokenGroup* token = numbered(new (mheg_alloc) TokenGroup(33, group), &d->object_identifier);
    if (token != nullptr) token->initialize(*d);
    return token;
}

// The copy is built again from the definition, not from the live state: its token starts where a
// new group's would, wherever this one's token is now.
Root* TokenGroup::clone() {
    const TokenGroupClass* d = static_cast<const TokenGroupClass*>(definition());
    if (d == nullptr || getGroup() == nullptr) return nullptr;
    TokenGroup* copy = numberedClone(new (mheg_alloc) TokenGroup(33, getGroup()));
    if (copy != nullptr) copy->initialize(*d);
    return copy;
}

// Optional fields are present only when their bit in d.m is set, so an absent one is passed on as
// null rather than as an unset member.
void TokenGroup::initialize(const TokenGroupClass& d) {
    initialiseFrom(d.object_identifier, d.initially_active != 0, d.shared != 0,
                   (d.m & TokenGroupClass::m_original_content) ? &d.original_content : nullptr,
                   (d.m & TokenGroupClass::m_movement_table) ? &d.movement_table : nullptr,
                   (d.m & TokenGroupClass::m_token_group_items) ? &d.token_group_items : nullptr,
                   (d.m & TokenGroupClass::m_no_token_action_slots) ? &d.no_token_action_slots : nullptr);
    setDefinition(&d);
}

// Stores pointers into the definition and copies no table. The token starts on position 1 if there
// are items and otherwise on 0, which means no token.
void TokenGroup::initialiseFrom(const ObjectReference&, bool initiallyActive, bool shared, const ContentBody* content,
                                const Asn1List<Movement>* movements, const Asn1List<TokenGroupItem>* items,
                                const Asn1List<ActionSlot>* noToken) {
    setAttributes(initiallyActive, shared, 0, content);
    m_movements = movements;
    m_noTokenSlots = noToken;
    m_items = items;
    m_token = items != nullptr && items->n > 0 ? 1 : 0;
}

void TokenGroup::raise(EventType_Root event, int value) {
    EngineEventData data;
    data.type = EngineEventData::INTEGER;
    data.value = value;
    issueSyncEvent(event, &data);
}

// Takes a 0-based index, while token positions are 1-based. The object is looked up again on each
// call, so callers must be ready for null when the index is out of range or nothing is found.
Root* TokenGroup::itemObject(int index) const {
    Group* group = const_cast<TokenGroup*>(this)->getGroup();
    if (m_items == nullptr || index < 0 || index >= int(m_items->n) || group == nullptr) return nullptr;
    return group->findObject(&m_items->elem[index].a_visible);
}

bool TokenGroup::IsEventValid(EventType_Root event) const {
    return event == kTokenMovedFrom || event == kTokenMovedTo || Presentable::IsEventValid(event);
}

// The items are activated before the token is announced, and the running flag is set before the
// is-running event goes out. CallActionSlot refuses to work until that flag is set.
bool TokenGroup::activate(bool flag) {
    if (!Root::activate(flag)) return false;
    for (int i = 0; i < itemCount(); ++i) {
        if (Root* item = itemObject(i)) item->activate(flag);
    }
    raise(kTokenMovedTo, m_token);
    setRunning(true);
    issueSyncEvent(MHEG_EVENT_IS_RUNNING, nullptr);
    return true;
}

bool TokenGroup::deactivate() {
    if (!isRunning()) return false;
    // The token leaves its position while the group still counts as running; Root::deactivate
    // comes after the event.
    raise(kTokenMovedFrom, m_token);
    return Root::deactivate();
}

bool TokenGroup::Run() {
    if (isRunning()) return false;
    // A group that was never prepared is prepared first, since activation works on what
    // preparation sets up.
    if (!isAvailable()) prepare(reasonRun);
    activate(false);
    return true;
}

void TokenGroup::doUnload() {
    m_token = 1;
    Presentable::doUnload();
}

// The two events carry the old and the new position: going from 2 to 3 raises moved-from with 2,
// then moved-to with 3. The callers have already checked the range and that the position really
// changes. ListGroup overrides this to add its own limit.
void TokenGroup::transferToken(int position) {
    raise(kTokenMovedFrom, m_token);
    m_token = position;
    raise(kTokenMovedTo, m_token);
}

bool TokenGroup::Move(GenericInteger n) {
    int movement = 0;
    if (!cvtInteger(callingGroup(), movement, n) || !isAvailable() || m_movements == nullptr) return false;
    // Movements are numbered from 1. The unsigned comparison also turns away negative numbers,
    // which become very large values.
    if (movement == 0 || unsigned(movement) > m_movements->n || itemCount() == 0) return false;
    const Movement& row = m_movements->elem[movement - 1];
    // With no token there is no column to read in the row, so the move succeeds without effect;
    // only MoveTo can bring a token back from 0.
    if (m_token == 0 || unsigned(m_token) > row.n) return true;
    // The row holds one target for each current position. With the token on 2 and a row of 2, 3,
    // 1, the target is 3. A target of 0 takes the token away.
    int target = row.elem[m_token - 1];
    if (target == m_token || unsigned(target) > unsigned(itemCount())) return true;
    transferToken(target);
    return true;
}

bool TokenGroup::MoveTo(GenericInteger n) {
    int position = 0;
    if (!cvtInteger(callingGroup(), position, n) || !isAvailable()) return false;
    // Position 0 is accepted with or without items; with three items 0 to 3 pass, and -1 fails
    // because it is compared as unsigned.
    if (itemCount() > 0 ? unsigned(position) > unsigned(itemCount()) : position != 0) return false;
    if (position != m_token) transferToken(position);
    return true;
}

bool TokenGroup::GetTokenPosition(ObjectReference result) { return Visible::writeIntegerResult(callingGroup(), &result, m_token); }

bool TokenGroup::CallActionSlot(GenericInteger n) {
    int slot = 0;
    if (!isRunning() || !cvtInteger(callingGroup(), slot, n) || slot < 1) return false;
    const Asn1List<ActionSlot>* slots = nullptr;
    // The position decides which slots apply: those of the item that holds the token, or the
    // group's no-token slots when the position is 0.
    if (m_token > 0) {
        if (m_items == nullptr || m_token > int(m_items->n)) return false;
        const TokenGroupItem& item = m_items->elem[m_token - 1];
        if (!(item.m & TokenGroupItem::m_action_slots)) return false;
        slots = &item.action_slots;
    } else {
        slots = m_noTokenSlots;
    }
    if (slots == nullptr || unsigned(slot) > slots->n) return false;
    const ActionSlot& chosen = slots->elem[slot - 1];
    // A slot that holds no actions is a valid choice with nothing to run, so it counts as success.
    if (chosen.t != ActionSlot::T_action_class || chosen.u.action_class == nullptr) return true;
    Application* application = Application::CurrentApplication();
    Group* group = getGroup();
    if (application == nullptr || group == nullptr) return false;
    ActionQueue* queue = new (mheg_alloc) ActionQueue;
    // The actions are queued together with this group's number. If the allocation or the append
    // fails the queue is deleted here, and deleting null does nothing; otherwise it is handed to
    // the application.
    if (queue == nullptr || !queue->Append(chosen.u.action_class, int(group->groupNumber()))) {
        delete queue;
        return false;
    }
    return application->queuePendingActions(queue);
}

// ---- ListGroup ----

ListGroup* ListGroup::create(ListGroupClass* d, Group* group) {
    if (d == nullptr || group == nullptr || !group->validateNewIngredient(&d->object_identifier)) return nullptr;
    ListGroup* list = numbered(new (mheg_alloc) ListGroup(group), &d->object_identifier);
    if (list != nullptr) list->initialize(*d);
    return list;
}

// As with a token group, only the definition is used: items added later, the selection, the scroll
// position and moved cells are not carried over.
Root* ListGroup::clone() {
    const ListGroupClass* d = static_cast<const ListGroupClass*>(definition());
    if (d == nullptr || getGroup() == nullptr) return nullptr;
    ListGroup* copy = numberedClone(new (mheg_alloc) ListGroup(getGroup()));
    if (copy != nullptr) copy->initialize(*d);
    return copy;
}

void ListGroup::initialize(const ListGroupClass& d) {
    initialiseFrom(d.object_identifier, d.initially_active != 0, d.shared != 0,
                   (d.m & ListGroupClass::m_original_content) ? &d.original_content : nullptr,
                   (d.m & ListGroupClass::m_movement_table) ? &d.movement_table : nullptr,
                   (d.m & ListGroupClass::m_token_group_items) ? &d.token_group_items : nullptr,
                   (d.m & ListGroupClass::m_no_token_action_slots) ? &d.no_token_action_slots : nullptr);
    // The cell positions stay in the definition until SetCellPosition makes a private copy.
    m_positions = &d.positions;
    m_wrap = d.wrap_around != 0;
    m_multiple = d.multiple_selection != 0;
    setDefinition(&d);
}

bool ListGroup::IsEventValid(EventType_Root event) const {
    return (event >= kFirstItemPresented && event <= kItemDeselected) || Presentable::IsEventValid(event);
}

XYPosition ListGroup::cellPosition(int cell) const {
    // Once the private copy exists it replaces the definition's positions entirely. The cell is
    // 0-based and not checked, so callers pass only indices below cellCount().
    if (!m_ownPositions.empty()) return m_ownPositions[size_t(cell)];
    return m_positions->elem[cell];
}

// Compares by pointer, and writes at only when the visible is found.
bool ListGroup::findItem(Visible* visible, size_t& at) const {
    for (size_t i = 0; i < m_list.size(); ++i) {
        if (m_list[i].visible == visible) {
            at = i;
            return true;
        }
    }
    return false;
}

bool ListGroup::insertVisible(size_t at, Root* object) {
    // Refuses null, classes that are not list items, and a visible that is already listed, so a
    // visible appears at most once. The caller must keep at between 0 and the list's size.
    Visible* visible = object != nullptr && isListItemClass(object->GetType()) ? dynamic_cast<Visible*>(object) : nullptr;
    size_t existing = 0;
    if (visible == nullptr || findItem(visible, existing)) return false;
    Item item;
    item.visible = visible;
    m_list.insert(m_list.begin() + long(at), item);
    // The visible is told which list holds it; destroy and DelItem undo this with
    // RemoveFromListGroup.
    visible->AddToListGroup(this);
    return true;
}

bool ListGroup::prepare(PrepareReason reason) {
    if (!TokenGroup::prepare(reason)) return false;
    // Items are appended in definition order. An item that cannot be found, or is already listed,
    // is skipped, so preparing again adds no duplicates.
    for (int i = 0; i < itemCount(); ++i) insertVisible(m_list.size(), itemObject(i));
    return true;
}

bool ListGroup::activate(bool flag) {
    if (!Root::activate(flag)) return false;
    raise(kTokenMovedTo, m_token);
    setRunning(true);
    // Unlike the token group, the list does not activate its items directly. update() starts only
    // those that fall in a cell, and it does so only when the running flag is already set.
    update();
    issueSyncEvent(MHEG_EVENT_IS_RUNNING, nullptr);
    return true;
}

bool ListGroup::deactivate() {
    if (!isRunning()) return false;
    // The shown items are stopped before the base class gives up the token and stops the group.
    for (Item& item : m_list) {
        if (item.visible->isRunning()) item.visible->deactivate();
    }
    return TokenGroup::deactivate();
}

void ListGroup::reposition(Visible& visible, const XYPosition* position) {
    if (position != nullptr) visible.reposition(int(position->x_position), int(position->y_position));
}

bool ListGroup::destroy() {
    for (Item& item : m_list) {
        // Running items go back to their original positions, since the list had moved them to its
        // cells.
        if (item.visible->isRunning() && item.visible->originalPosition() != nullptr)
            reposition(*item.visible, item.visible->originalPosition());
        item.visible->RemoveFromListGroup(this);
    }
    m_list.clear();
    return TokenGroup::destroy();
}

void ListGroup::removeVisible(Visible* visible) {
    size_t at = 0;
    if (findItem(visible, at)) m_list.erase(m_list.begin() + long(at));
}

void ListGroup::transferToken(int position) {
    // The token of a list refers to a cell, not to an item, so a position beyond the last cell is
    // ignored.
    if (position > cellCount()) return;
    TokenGroup::transferToken(position);
}

int ListGroup::adjustIndex(long long index) const {
    // Indices come from the broadcast anywhere on the integer line (and one less than the least
    // integer): taken modulo the list's size when it wraps, else -1 for one outside an int.
    if (!m_wrap || m_list.empty()) return index < INT_MIN || index > INT_MAX ? -1 : int(index);
    const long long size = (long long)m_list.size();
    // The remainder of a negative number is negative or zero in C++, so the size is added back. In
    // a list of 5, index 7 becomes 2 and index -1 becomes 4.
    long long wrapped = index % size;
    if (wrapped < 0) wrapped += size;
    return int(wrapped);
}

// Gives consecutive cells to the items from m_first on; the others keep -1, meaning hidden. With 5
// items, m_first 3, 4 cells and wrapping, items 3, 4, 0 and 1 get cells 0 to 3. Stopping at the
// list's size keeps an item from taking two cells.
void ListGroup::updateCells() {
    for (Item& item : m_list) item.cell = -1;
    const int size = int(m_list.size()), cells = cellCount();
    int index = m_first;
    for (int cell = 0; cell < cells && cell < size; ++cell) {
        if (index >= size) {
            if (!m_wrap) break;
            index = 0;
        }
        if (index < 0) break;
        m_list[size_t(index)].cell = cell;
        ++index;
    }
}

void ListGroup::update() {
    updateCells();
    // A list that is prepared but not running still gets its cells and raises the events below;
    // only the visibles are left alone.
    if (isRunning()) {
        for (Item& item : m_list) {
            Visible& visible = *item.visible;
            // An item outside the window is stopped and put back where it was before the list
            // moved it.
            if (item.cell < 0) {
                visible.deactivate();
                reposition(visible, visible.originalPosition());
            } else {
                if (!visible.isAvailable()) visible.prepare(reasonUnspecified);
                XYPosition at = cellPosition(item.cell);
                // The visible is moved before it is activated, so that it starts in its cell and
                // not at its old place.
                visible.move(int(at.x_position), int(at.y_position));
                if (!visible.isRunning()) visible.activate(false);
            }
        }
    }
    // The old values are kept so that an event is raised only for a change. All four members are
    // updated before the first event goes out.
    const bool firstBefore = m_firstPresented, lastBefore = m_lastPresented;
    const int headBefore = m_head, tailBefore = m_tail;
    m_firstPresented = !m_list.empty() && m_list.front().cell >= 0;
    m_lastPresented = !m_list.empty() && m_list.back().cell >= 0;
    m_head = m_first;
    // Head counts the items before the window and tail those from its first item to the end, shown
    // ones included: 7 items with m_first 2 give 2 and 5.
    m_tail = int(m_list.size()) - m_first;
    auto boolean = [this](EventType_Root event, bool value) {
        EngineEventData data;
        data.type = EngineEventData::BOOLEAN;
        data.value = value ? 1 : 0;
        issueSyncEvent(event, &data);
    };
    if (m_firstPresented != firstBefore) boolean(kFirstItemPresented, m_firstPresented);
    if (m_lastPresented != lastBefore) boolean(kLastItemPresented, m_lastPresented);
    if (m_head != headBefore) raise(kHeadItems, m_head);
    if (m_tail != tailBefore) raise(kTailItems, m_tail);
}

bool ListGroup::AddItem(GenericInteger index, GenericObjectReference object) {
    if (!isAvailable()) return false;
    int at = 0;
    if (!cvtInteger(callingGroup(), at, index)) return true;
    // Indices run from 1 to one past the end, which appends. An index outside that range adds
    // nothing, yet the call still succeeds.
    if (at >= 1 && at <= int(m_list.size()) + 1) {
        Group* group = callingGroup();
        Root* found = group != nullptr ? group->findObject(&object) : nullptr;
        // An insertion at or before the first shown item moves m_first along, so the same item
        // stays at the top: with 4 items and m_first 2, adding at index 1 makes it 3. The last
        // condition keeps m_first inside the list, so adding to an empty one leaves it 0.
        if (insertVisible(size_t(at - 1), found) && m_first >= at - 1 && m_first < int(m_list.size()) - 1) ++m_first;
    }
    update();
    return true;
}

bool ListGroup::DelItem(GenericObjectReference object) {
    if (!isAvailable()) return false;
    Group* group = callingGroup();
    Visible* visible = group != nullptr ? dynamic_cast<Visible*>(group->findObject(&object)) : nullptr;
    size_t at = 0;
    if (visible == nullptr || !findItem(visible, at)) return true;
    m_list.erase(m_list.begin() + long(at));
    reposition(*visible, visible->originalPosition());
    visible->RemoveFromListGroup(this);
    // Removing an earlier item shifts the rest down: with m_first 2, deleting item 0 makes it 1
    // and the same item still leads.
    if (m_first >= int(at) && m_first > 0) --m_first;
    update();
    return true;
}

bool ListGroup::GetListSize(ObjectReference result) {
    return isAvailable() && Visible::writeIntegerResult(callingGroup(), &result, int(m_list.size()));
}

bool ListGroup::GetFirstItem(ObjectReference result) {
    return isAvailable() && Visible::writeIntegerResult(callingGroup(), &result, m_first + 1);
}

namespace {

bool writeObjectReference(Group* group, ObjectReference& result, Visible* visible) {
    Root* variable = group != nullptr ? group->findObject(&result) : nullptr;
    // Only an object reference variable can take the result; any other target is left untouched.
    if (variable == nullptr || variable->GetType() != Root::kObjectRefVariable || visible == nullptr) return false;
    static_cast<ObjectRefVariable*>(variable)->setValue(visible->getGroup(), visible->objectNumber());
    return true;
}

}  // namespace

bool ListGroup::GetListItem(GenericInteger index, ObjectReference result) {
    int item = 0;
    if (!isAvailable()) return false;
    if (!cvtInteger(callingGroup(), item, index)) return true;
    // Widened before the subtraction, because the least int minus one would overflow.
    item = adjustIndex((long long)item - 1);
    if (item >= 0 && item < int(m_list.size())) writeObjectReference(callingGroup(), result, m_list[size_t(item)].visible);
    return true;
}

bool ListGroup::GetCellItem(GenericInteger cell, ObjectReference result) {
    int number = 0;
    if (!isAvailable()) return false;
    if (!cvtInteger(callingGroup(), number, cell) || number < 1 || number > cellCount()) return true;
    const int size = int(m_list.size());
    // Must agree with updateCells: with 5 items, m_first 3 and wrapping, cell 4 gives 3 + 4 - 1 =
    // 6, which wraps to item 1.
    int item = m_first + number - 1;
    if (item >= size) {
        // A wrapping list shorter than its window leaves the remaining cells empty instead of
        // repeating items.
        if (!m_wrap || number - 1 >= size) return true;
        item = adjustIndex(item);
    }
    if (item >= 0 && item < size) writeObjectReference(callingGroup(), result, m_list[size_t(item)].visible);
    return true;
}

bool ListGroup::GetItemStatus(GenericInteger index, ObjectReference result) {
    int item = 0;
    if (!isAvailable()) return false;
    if (!cvtInteger(callingGroup(), item, index)) return true;
    item = adjustIndex((long long)item - 1);
    if (item < 0 || item >= int(m_list.size())) return true;
    return writeBooleanResult(callingGroup(), result, m_list[size_t(item)].selected, true);
}

// Takes a valid 0-based index and raises events with 1-based ones. With single selection the old
// item is deselected first: with item 1 selected, select(3, true) raises deselected with 2, then
// selected with 4. Asking for the present state raises nothing.
void ListGroup::select(int index, bool selected) {
    Item& item = m_list[size_t(index)];
    if (item.selected == selected) return;
    if (selected && !m_multiple) {
        for (size_t i = 0; i < m_list.size(); ++i) {
            if (m_list[i].selected && int(i) != index) {
                m_list[i].selected = false;
                raise(kItemDeselected, int(i) + 1);
            }
        }
    }
    item.selected = selected;
    raise(selected ? kItemSelected : kItemDeselected, index + 1);
}

bool ListGroup::changeSelection(GenericInteger index, int change) {
    int item = 0;
    if (!isAvailable()) return false;
    if (!cvtInteger(callingGroup(), item, index)) return true;
    item = adjustIndex((long long)item - 1);
    // An index that matches no item is ignored and still counts as handled; false is kept for a
    // list that is not available.
    if (item < 0 || item >= int(m_list.size())) return true;
    select(item, change == 0 ? !m_list[size_t(item)].selected : change > 0);
    return true;
}

bool ListGroup::SelectItem(GenericInteger index) { return changeSelection(index, 1); }

bool ListGroup::DeselectItem(GenericInteger index) { return changeSelection(index, -1); }

bool ListGroup::ToggleItem(GenericInteger index) { return changeSelection(index, 0); }

bool ListGroup::ScrollItem(GenericInteger n) {
    int step = 0;
    if (!isAvailable()) return false;
    if (!cvtInteger(callingGroup(), step, n)) return true;
    const int size = int(m_list.size());
    if (m_wrap) {
        if (size == 0) return true;
        m_first = adjustIndex((long long)m_first + step);
    } else if ((long long)m_first + step >= 0 && (long long)m_first + step < size) {
        m_first += step;
    } else {
        return true;
    }
    update();
    return true;
}

bool ListGroup::SetFirstItem(GenericInteger n) {
    int first = 0;
    if (!isAvailable()) return false;
    if (!cvtInteger(callingGroup(), first, n)) return true;
    first = adjustIndex((long long)first - 1);
    // An index outside a list that does not wrap keeps the old first item.
    if (first >= 0 && first < int(m_list.size())) m_first = first;
    update();
    return true;
}

bool ListGroup::SetCellPosition(const GenericInteger& cell, const GenericInteger& x, const GenericInteger& y) {
    int number = 0, newX = 0, newY = 0;
    const int cells = cellCount();
    if (cells == 0 || !cvtInteger(callingGroup(), number, cell) || !cvtInteger(callingGroup(), newX, x) ||
        !cvtInteger(callingGroup(), newY, y))
        return true;
    int index = number - 1;
    // A cell number out of range is clamped to the nearest cell: with 4 cells, 0 means the first
    // and 9 the last.
    if (index < 0) index = 0;
    if (index >= cells) index = cells - 1;
    // The first change copies all positions, so the shared definition stays as decoded and clones
    // start from the original cells.
    if (m_ownPositions.empty()) m_ownPositions.assign(m_positions->elem, m_positions->elem + m_positions->n);
    m_ownPositions[size_t(index)].x_position = newX;
    m_ownPositions[size_t(index)].y_position = newY;
    // Only the item now in this cell is moved. The assignment of cells does not change, so no
    // update and no events are needed.
    for (Item& item : m_list) {
        if (item.cell == index) item.visible->move(newX, newY);
    }
    return true;
}
