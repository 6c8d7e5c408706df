#include "app/ChannelNameAndFavsListBox.h"

#include "app/ChannelNameAndFavsListBoxRow.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "app/servicelistviews/TaggedServiceSelection.h"

ChannelNameAndFavsListBox::ChannelNameAndFavsListBox(UIFramework& framework, SVGContext& context, DemoServiceList& list, TaggedServiceSelection& tags,
                                                     int favouriteLists)
    : ChannelNameListBox(framework, context), m_list(&list), m_tags(&tags), m_favouriteLists(favouriteLists) {
    setRowItemsSVGName(ChannelNameAndFavsListBoxRow::ITEMS_LAYOUT);
    showScroll(true);
}

ChannelNameAndFavsListBox::~ChannelNameAndFavsListBox() {}

SVGListBoxRow* ChannelNameAndFavsListBox::makeRow(const IVRARect& rect) {
    return createRow(new ChannelNameAndFavsListBoxRow(m_framework, m_context, m_favouriteLists), rect);
}

void ChannelNameAndFavsListBox::drawRow(int item, SVGListBoxRow* row) {
    ChannelNameListBox::drawRow(item, row);
    if (row == nullptr) return;
    auto* favsRow = static_cast<ChannelNameAndFavsListBoxRow*>(row);
    const int service = serviceAt(item);
    for (int list = 0; list < favsRow->favouriteLists(); ++list) favsRow->setFavourite(list, service >= 0 && m_list->isInFavouriteList(service, list));
    favsRow->setTagged(service >= 0 && m_tags->isServiceTagged(service));
    favsRow->setEncrypted(service >= 0 && encryptionMark(*m_list, service));
}

void ChannelNameAndFavsListBox::drawRowWithListEmptyMessage(SVGListBoxRow* row) {
    ChannelNameListBox::drawRowWithListEmptyMessage(row);
    if (row == nullptr) return;
    auto* favsRow = static_cast<ChannelNameAndFavsListBoxRow*>(row);
    for (int list = 0; list < favsRow->favouriteLists(); ++list) favsRow->setFavourite(list, false);
    favsRow->setTagged(false);
    favsRow->setEncrypted(false);
}

void ChannelNameAndFavsListBox::filterViewHasChanged() {
    m_tags->untagAllServices();
    ChannelNameListBox::filterViewHasChanged();
}
