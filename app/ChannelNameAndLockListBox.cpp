/*
 * Fills channel rows with marks gathered from several sources: the lock and encryption state come
 * from the service list, recording from the tuner manager and tags from the shared tag set. The
 * base class supplies the view, the row text and the position-to-service mapping; this class makes
 * its own row type and sets the marks each time a row is drawn. The list, tuners and tags are held
 * as plain pointers, so their owners must outlive the box.
 */
#include "app/ChannelNameAndLockListBox.h"

#include "app/ChannelNameAndLockListBoxRow.h"
#include "app/DemoApp.h"
#include "app/servicelistviews/AnyTunerManager.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "app/servicelistviews/TaggedServiceSelection.h"

ChannelNameAndLockListBox::ChannelNameAndLockListBox(UIFramework& framework, SVGContext& context, DemoApp& app, TaggedServiceSelection& tags)
    : ChannelNameAndLockListBox(framework, context, app.serviceList(), app.tunerManager(), tags) {
    // Set after the delegated constructor, which leaves it null; drawRow() then asks the
    // application for the tuner manager instead of using m_tuners.
    m_app = &app;
}

ChannelNameAndLockListBox::ChannelNameAndLockListBox(UIFramework& framework, SVGContext& context, DemoServiceList& list, AnyTunerManager* tuners,
                                                     TaggedServiceSelection& tags)
    : ChannelNameListBox(framework, context), m_app(nullptr), m_list(&list), m_tuners(tuners), m_tags(&tags) {
    // Replaces the items layout that the base constructor has just set.
    setRowItemsSVGName(ChannelNameAndLockListBoxRow::ITEMS_LAYOUT);
    showScroll(true);
}

ChannelNameAndLockListBox::~ChannelNameAndLockListBox() {}

SVGListBoxRow* ChannelNameAndLockListBox::makeRow(const IVRARect& rect) {
    return createRow(new ChannelNameAndLockListBoxRow(m_framework, m_context), rect);
}

void ChannelNameAndLockListBox::drawRow(int item, SVGListBoxRow* row) {
    ChannelNameListBox::drawRow(item, row);
    // The marks are looked up by service-list index, not by position in the view; -1 means the
    // view has no such item.
    const int service = serviceAt(item);
    if (row == nullptr || service < 0) return;
    // Valid because makeRow() creates only this row type.
    auto* lockRow = static_cast<ChannelNameAndLockListBoxRow*>(row);
    lockRow->setLock(m_list->isLocked(service));
    // Asked of the application's current tuner manager: a recording build swaps it.
    AnyTunerManager* tuners = m_app != nullptr ? m_app->tunerManager() : m_tuners;
    int tuner = -1;
    lockRow->setRecording(tuners != nullptr && tuners->isServiceBeingRecorded(service, tuner));
    lockRow->setTagged(m_tags->isServiceTagged(service));
    lockRow->setEncrypted(encryptionMark(*m_list, service));
}

// Clears the four marks, so a row that showed a service earlier does not keep them beside the
// message.
void ChannelNameAndLockListBox::drawRowWithListEmptyMessage(SVGListBoxRow* row) {
    ChannelNameListBox::drawRowWithListEmptyMessage(row);
    if (row == nullptr) return;
    auto* lockRow = static_cast<ChannelNameAndLockListBoxRow*>(row);
    lockRow->setLock(false);
    lockRow->setRecording(false);
    lockRow->setTagged(false);
    lockRow->setEncrypted(false);
}

void ChannelNameAndLockListBox::filterViewHasChanged() {
    // Must come before the base call, which redraws a created list: drawRow() reads the tags, and
    // the other order would draw the old ones.
    m_tags->untagAllServices();
    ChannelNameListBox::filterViewHasChanged();
}
