/*
 * Sorts the table of recording slots stably, so that slots with equal names, such as free ones,
 * keep their order.
 */
#include "dvr/DvrRecordingRef.h"

#include <algorithm>

void sortByUniqueName(ArrayOfDvrRecordingRef& refs) {
    if (refs.size() < 2) return;
    std::stable_sort(refs.begin(), refs.end(),
                     [](const DvrRecordingRef& a, const DvrRecordingRef& b) { return std::strcmp(a.uniqueName, b.uniqueName) < 0; });
}
