// TunerClientArray: the fixed list of at most 16 receivers that each tuner keeps per kind
// (observers, state clients). A receiver already listed is not added again, a seventeenth is
// dropped without a report, and removing one moves the last into its place (order is not kept).
// The owner guards it.
#ifndef SLX_TUNERCLIENTARRAY_H
#define SLX_TUNERCLIENTARRAY_H

template <typename T>
class TunerClientArray {
public:
    enum : unsigned { CAPACITY = 16 };

    void add(T& client) {
        for (unsigned i = 0; i < m_count; ++i) {
            if (m_entries[i] == &client) return;
        }
        if (m_count < CAPACITY) m_entries[m_count++] = &client;
    }
    void remove(T& client) {
        for (unsigned i = 0; i < m_count; ++i) {
            if (m_entries[i] == &client) {
                m_entries[i] = m_entries[--m_count];
                return;
            }
        }
    }
    // Calls call(client) for each client, in array order.
    template <typename Call>
    void forEach(Call call) const {
        for (unsigned i = 0; i < m_count; ++i) call(*m_entries[i]);
    }
    unsigned size() const { return m_count; }

private:
    T* m_entries[CAPACITY] = {};
    unsigned m_count = 0;
};

#endif
