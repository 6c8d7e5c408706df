/*
 * Collects indexes in call order, duplicates included; sortView then orders them and adjusts the
 * last selected position.
 */
#include "app/servicelistviews/BuiltServiceListView.h"

#include <algorithm>

void BuiltServiceListView::appendService(int serviceIndex) {
    if (serviceIndex < 0) return;
    m_indexes.push_back(serviceIndex);
}

void BuiltServiceListView::sortView() {
    std::sort(m_indexes.begin(), m_indexes.end());
    keepLastSelectedInView();
}
