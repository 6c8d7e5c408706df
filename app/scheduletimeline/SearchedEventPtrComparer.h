// The order of the search results: by start, and among matches that start together by service
// name (UString ordering). ArrayComparerOfSearchedEventPtr is the comparer base the results sort
// takes; SearchedEventPtrComparer is the order the results dialog keeps.
#ifndef APP_SCHEDULETIMELINE_SEARCHEDEVENTPTRCOMPARER_H
#define APP_SCHEDULETIMELINE_SEARCHEDEVENTPTRCOMPARER_H

#include "app/scheduletimeline/SearchedEvent.h"

class ArrayComparerOfSearchedEventPtr {
public:
    virtual ~ArrayComparerOfSearchedEventPtr() {}
    virtual bool less(SearchedEvent* const& a, SearchedEvent* const& b) const = 0;
};

class SearchedEventPtrComparer : public ArrayComparerOfSearchedEventPtr {
public:
    // a before b: a starts earlier, or both start together and a's service name is less.
    bool less(SearchedEvent* const& a, SearchedEvent* const& b) const override;
};

// Sorts the matches in place by a heap sort with the comparer (equal matches keep no particular
// order).
void heapSortSearchedEvents(ArrayOfSearchedEventPtr& events, const ArrayComparerOfSearchedEventPtr& comparer);

#endif
