/*
 * Orders matches by start and then service name, and sorts the dialog's pointer array in place
 * through a heap with the greatest match at its root. Only pointers are swapped, so the records
 * stay where they are. No pointer may be null, since less reads through both.
 */
#include "app/scheduletimeline/SearchedEventPtrComparer.h"

#include <cstddef>
#include <utility>

bool SearchedEventPtrComparer::less(SearchedEvent* const& a, SearchedEvent* const& b) const {
    if (a->start != b->start) return a->start < b->start;
    return a->serviceName < b->serviceName;
}

namespace {

// Moves the element at root down the heap of the first `size` elements until both children are
// not greater.
void searchedEventSiftDown(ArrayOfSearchedEventPtr& events, size_t root, size_t size, const ArrayComparerOfSearchedEventPtr& comparer) {
    for (;;) {
        size_t largest = root;
        const size_t left = 2 * root + 1, right = left + 1;
        if (left < size && comparer.less(events[largest], events[left])) largest = left;
        if (right < size && comparer.less(events[largest], events[right])) largest = right;
        if (largest == root) return;
        std::swap(events[root], events[largest]);
        root = largest;
    }
}

}  // namespace

void heapSortSearchedEvents(ArrayOfSearchedEventPtr& events, const ArrayComparerOfSearchedEventPtr& comparer) {
    const size_t size = events.size();
    if (size < 2) return;
    // Sifts from the last parent back to the root: with 5 elements, indexes 1 and then 0.
    for (size_t i = size / 2; i-- > 0;) searchedEventSiftDown(events, i, size, comparer);
    // Each pass puts the greatest remaining match at the end and shrinks the heap by one, which
    // gives ascending order.
    for (size_t end = size - 1; end > 0; --end) {
        std::swap(events[0], events[end]);
        searchedEventSiftDown(events, 0, end, comparer);
    }
}
