// EngineList: the engine's list of untyped items (not owned) with a cursor, as the interactibles,
// token groups and list groups use it. Nodes come from the engine allocator.
#ifndef MHEG_ENGINE_ENGINELIST_H
#define MHEG_ENGINE_ENGINELIST_H

class EngineList {
public:
    EngineList() = default;
    ~EngineList() { Clear(); }

    void Clear();
    int Size() const { return m_size; }
    // Adds at the end; the cursor moves to the new node.
    bool Append(void* item);
    bool PushFront(void* item) { return Insert(0, item); }
    // False for an index below 0 or above the size; the size appends. Before the node at the
    // index, the cursor on the new node; at 0 the new node heads the list and the cursor stays.
    bool Insert(int index, void* item);
    // The first node holding the item; a cursor on it moves to the next node.
    bool Remove(void* item);
    // The item of the node at the index (null past the end); the cursor moves to the node after
    // it (to the new head for index 0 when it was on the removed node).
    void* RemoveAt(int index);
    bool SetGetPoint(int index);
    // The item at the cursor, which moves forward (backward); null past the end.
    void* Get();
    void* GetPrevious();
    void* Head();
    void* Tail();
    // Walks from the head with the cursor; true with the index when found. The walk stops, false,
    // at a node holding no item.
    bool Find(const void* item, int& index);
    // The cursor is unset or on a node of the list.
    bool Check() const;

private:
    struct Node {
        void* item;
        Node* next;
        Node* previous;
    };
    EngineList(const EngineList&) = delete;
    EngineList& operator=(const EngineList&) = delete;
    Node* nodeAt(int index) const;
    void unlink(Node* node);

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    Node* m_cursor = nullptr;
    int m_size = 0;
};

#endif
