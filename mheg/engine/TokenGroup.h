// TokenGroup (class code 33): a token moved among a set of visibles by a movement table, each
// position with its action slots. ListGroup (class code 34): a token group whose items are shown
// in a scrolling window of cells, with selection. Their events are raised synchronously. Engine
// thread only.
#ifndef MHEG_ENGINE_TOKENGROUP_H
#define MHEG_ENGINE_TOKENGROUP_H

#include "mheg/engine/Visible.h"

#include <vector>

// The token-holding part: the movement table (borrowed from the decoded class) and the 1-based
// token position (0: no token).
class TokenManager {
public:
    bool hasMovementTable() const { return m_movements != nullptr; }
    int tokenPosition() const { return m_token; }

protected:
    const Asn1List<Movement>* m_movements = nullptr;
    int m_token = 1;
};

class TokenGroup : public Presentable, public TokenManager {
public:
    static TokenGroup* create(TokenGroupClass* definition, Group* group);
    Root* clone() override;

    bool activate(bool flag) override;
    bool deactivate() override;
    bool Run() override;
    void doUnload() override;
    bool IsEventValid(EventType_Root event) const override;

    bool Move(GenericInteger n) override;
    bool MoveTo(GenericInteger n) override;
    bool GetTokenPosition(ObjectReference result) override;
    bool CallActionSlot(GenericInteger n) override;
    virtual void transferToken(int position);
    int itemCount() const { return m_items != nullptr ? int(m_items->n) : 0; }

protected:
    TokenGroup(unsigned char classCode, Group* group) : Presentable(classCode, group) {}
    void initialize(const TokenGroupClass& definition);
    void initialiseFrom(const ObjectReference& identifier, bool initiallyActive, bool shared, const ContentBody* content,
                        const Asn1List<Movement>* movements, const Asn1List<TokenGroupItem>* items, const Asn1List<ActionSlot>* noToken);
    void raise(EventType_Root event, int value);
    Root* itemObject(int index) const;

    const Asn1List<TokenGroupItem>* m_items = nullptr;
    const Asn1List<ActionSlot>* m_noTokenSlots = nullptr;
};

class ListGroup : public TokenGroup, public AnyVisibleHolder {
public:
    static ListGroup* create(ListGroupClass* definition, Group* group);
    Root* clone() override;

    bool prepare(PrepareReason reason) override;
    bool activate(bool flag) override;
    bool deactivate() override;
    bool destroy() override;
    bool IsEventValid(EventType_Root event) const override;
    void transferToken(int position) override;
    void removeVisible(Visible* visible) override;

    bool AddItem(GenericInteger index, GenericObjectReference object) override;
    bool DelItem(GenericObjectReference object) override;
    bool GetListSize(ObjectReference result) override;
    bool GetFirstItem(ObjectReference result) override;
    bool GetListItem(GenericInteger index, ObjectReference result) override;
    bool GetCellItem(GenericInteger cell, ObjectReference result) override;
    bool GetItemStatus(GenericInteger index, ObjectReference result) override;
    bool SelectItem(GenericInteger index) override;
    bool DeselectItem(GenericInteger index) override;
    bool ToggleItem(GenericInteger index) override;
    bool ScrollItem(GenericInteger n) override;
    bool SetFirstItem(GenericInteger n) override;
    bool SetCellPosition(const GenericInteger& cell, const GenericInteger& x, const GenericInteger& y) override;

    struct Item {
        Visible* visible = nullptr;
        bool selected = false;
        int cell = -1;
    };
    const std::vector<Item>& items() const { return m_list; }
    int firstItem() const { return m_first; }
    int cellCount() const { return m_positions != nullptr ? int(m_positions->n) : int(m_ownPositions.size()); }
    XYPosition cellPosition(int cell) const;
    // Cells assigned, visibles shown, hidden and moved, and the presentation events raised.
    void update();

private:
    ListGroup(Group* group) : TokenGroup(34, group) {}
    void initialize(const ListGroupClass& definition);
    int adjustIndex(long long index) const;
    void updateCells();
    bool findItem(Visible* visible, size_t& at) const;
    bool insertVisible(size_t at, Root* object);
    void select(int index, bool selected);
    // Select (1), deselect (-1) or toggle (0) the item at the 1-based index.
    bool changeSelection(GenericInteger index, int change);
    static void reposition(Visible& visible, const XYPosition* position);

    std::vector<Item> m_list;
    int m_first = 0;
    const Asn1List<XYPosition>* m_positions = nullptr;
    std::vector<XYPosition> m_ownPositions;
    bool m_wrap = false, m_multiple = false;
    bool m_firstPresented = false, m_lastPresented = false;
    int m_head = 0, m_tail = 0;
};

#endif
