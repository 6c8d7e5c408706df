// hal::CrossPoints: the x crossings of one scan line, for filling shapes row by row: a fixed
// capacity given at construction (the most crossings a row can have), sorted on demand.
#ifndef HAL_CROSSPOINTS_H
#define HAL_CROSSPOINTS_H

#include <memory>

namespace hal {

class CrossPoints {
public:
    explicit CrossPoints(int capacity) : m_capacity(capacity > 0 ? capacity : 0), m_count(0) {}

    // Makes the storage; false when memory runs out.
    bool initialise();
    void reset() { m_count = 0; }
    // Appends a crossing; one beyond the capacity is dropped.
    void add(int x);
    // Sorts ascending; gives the array (null when the count is 0 or less) and the count.
    int SortedValues(int*& values);
    int count() const { return m_count; }

private:
    std::unique_ptr<int[]> m_values;
    int m_capacity;
    int m_count;
};

}  // namespace hal

#endif
