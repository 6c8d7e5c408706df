// hal::CrossPoints4: the crossings of one row of a sector, room for four; a fifth and later are
// dropped.
#ifndef HAL_CROSSPOINTS4_H
#define HAL_CROSSPOINTS4_H

namespace hal {

class CrossPoints4 {
public:
    CrossPoints4() : m_count(0) {}

    void reset() { m_count = 0; }
    void add(int x) {
        if (m_count < 4) m_values[m_count++] = x;
    }
    // Sorts ascending; gives the array (null when the count is 0) and the count.
    int SortedValues(int*& values);
    int count() const { return m_count; }

private:
    int m_values[4];
    int m_count;
};

}  // namespace hal

#endif
