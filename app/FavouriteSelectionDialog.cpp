/*
 * Switches services in and out of the favourite list being edited: the highlighted row is
 * translated into an index of the application's service list, and that service, or the tagged
 * ones, takes the new state. Keys run from handleMessage() through onKey() to one action each, and
 * the base class gets what is left over. Tags and memberships go by service-list index, while the
 * list box's selection is a row of the filtered view, so highlightedService() has to stand between
 * the two. A membership change sets m_changed, which destroy() turns into a single write.
 */
#include "app/FavouriteSelectionDialog.h"

#include "app/AppKeys.h"
#include "app/ChannelListFilterSortDialog.h"
#include "app/ChannelNameAndFavsListBoxRow.h"
#include "app/DemoApp.h"
#include "app/SVGHelpBar.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_favouriteEditorTracer("app/FavouriteSelectionDialog", true);

const ZAZ_keypressId kFavouriteGreenKey = ZAZ_keypressId(530);
const ZAZ_keypressId kFavouriteYellowKey = ZAZ_keypressId(531);
const ZAZ_keypressId kFavouriteBlueKey = ZAZ_keypressId(532);
// The titles of the five numbered lists.
const int kFavouriteListTitles[5] = {9, 12, 11, 77, 13};

// The legend's images and texts.
enum : int {
    kHelpOkImage = 24,
    kHelpGreenImage = 66,
    kHelpBlueImage = 70,
    kHelpYellowImage = 121,
    kHelpLeftRightImage = 169,
    kHelpAddRemove = 2015,
    kHelpTagChannel = 820,
    kHelpTagAll = 40,
    kHelpFilter = 1051,
    kHelpChooseList = 668
};

}  // namespace

FavouriteSelectionDialog::FavouriteSelectionDialog(UIFramework& framework, SVGContext& context, DemoApp& app)
    : FavouriteSelectionDialog(framework, context, app.preferences(), app.serviceList()) {}

// The members are built in the order the class declares them, and that order matters: m_tags is
// given the address of m_view, and m_listBox takes both m_tags and m_lists. The number of lists is
// read from the preferences here and stays fixed for the dialog's life.
FavouriteSelectionDialog::FavouriteSelectionDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, DemoServiceList& list)
    : SVGFullScreenDialog(framework, context, LAYOUT, preferences),
      m_preferences(preferences),
      m_services(list),
      m_lists(preferences.additionalFavourites() ? ChannelNameAndFavsListBoxRow::MAX_LISTS : 1),
      m_view(list),
      m_tags(list, &m_view),
      m_listBox(framework, context, list, m_tags, m_lists) {
    // Every service is offered: the editor adds services to a list, so no favourite restriction.
    m_view.refresh();
    m_listBox.setView(&m_view);
    m_listBox.setChannelListRowLayouts();
    // Channel up and down move by pages here; handleMessage() passes both keys on to the list box.
    m_listBox.setKeyPageUp(ZAZ_KEY_PROGRAM_UP);
    m_listBox.setKeyPageDown(ZAZ_KEY_PROGRAM_DOWN);
}

FavouriteSelectionDialog::~FavouriteSelectionDialog() {}

// Can run again on a dialog that already has its list box: the first run creates the box, a later
// one moves it to the layout's rectangle. A layout without "channelListBox" leaves the box
// uncreated, which is why destroy() and setWidgetActiveState() ask isCreated() first.
void FavouriteSelectionDialog::createComponents() {
    SVGFullScreenDialog::createComponents();
    showTitle();
    showHelp();
    const RectangleDescription* place = getDescription(UString("channelListBox"));
    if (place == nullptr) return;
    if (!m_listBox.isCreated()) {
        m_listBox.setFocus(true);
        m_listBox.create(LIST_BOX_ID, place->rect, this);
        trace_output(&s_favouriteEditorTracer, 3, 1, 0, trace_string("editing favourite list %d of %d (%d services)\n", m_list + 1, m_lists, m_view.size()));
    } else {
        m_listBox.setWindowRect(inParentClientArea(place->rect, this));
    }
}

// The keys of the editor: OK and yellow on the first line, green and blue under them; with five
// lists left/right (which choose the list) beside them.
void FavouriteSelectionDialog::showHelp() {
    SVGHelpBar* bar = getHelpBar();
    if (bar == nullptr) return;
    bar->clear();
    bar->clearExtendedHelp();
    bar->setPane(0, kHelpOkImage, kHelpAddRemove, 1);
    bar->setPane(1, kHelpYellowImage, kHelpTagChannel, 1);
    // The pane number that follows the first line's panes. With five lists panes 0 to 2 fill that
    // line, so green and blue are panes 3 and 4; with one list they are 2 and 3.
    const int first = m_lists > 1 ? 3 : 2;
    if (m_lists > 1) bar->setPane(2, kHelpLeftRightImage, kHelpChooseList, 1);
    bar->setPane(first, kHelpGreenImage, kHelpTagAll, 2);
    bar->setPane(first + 1, kHelpBlueImage, kHelpFilter, 2);
    bar->updateDoubleLine();
}

void FavouriteSelectionDialog::showTitle() {
    setTitle(m_lists == ChannelNameAndFavsListBoxRow::MAX_LISTS ? kFavouriteListTitles[m_list] : TITLE_STRING);
}

// Saves before anything is taken down, then destroys the list box ahead of the dialog that is its
// parent.
void FavouriteSelectionDialog::destroy() {
    saveChanges();
    if (m_listBox.isCreated()) m_listBox.destroy();
    SVGFullScreenDialog::destroy();
}

bool FavouriteSelectionDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
        // The movement keys are consumed whatever the list box answers, so the base class does not
        // see them even when the highlight cannot move.
        if (key.key() == ZAZ_KEY_UP || key.key() == ZAZ_KEY_DOWN || key.key() == ZAZ_KEY_PROGRAM_UP || key.key() == ZAZ_KEY_PROGRAM_DOWN) {
            m_listBox.handleMessage(message);
            return true;
        }
        if (onKey(key.key())) return true;
    }
    return SVGFullScreenDialog::handleMessage(message);
}

// Answers true for every key the editor claims, even one with nothing to do, such as left with a
// single list. False hands the key to the base class.
bool FavouriteSelectionDialog::onKey(int key) {
    if (key == ZAZ_KEY_SELECT) {
        toggleMembership();
    } else if (key == kFavouriteYellowKey) {
        toggleTag();
    } else if (key == kFavouriteGreenKey) {
        // Any tag at all makes the key untag, so a partial selection is cleared first and a second
        // press tags the whole view.
        if (m_tags.areAnyServicesTagged()) {
            m_tags.untagAllServices();
        } else {
            m_tags.tagAllServicesInView();
        }
        m_listBox.update();
    } else if (key == kFavouriteBlueKey) {
        openFilter();
    } else if (key == ZAZ_KEY_LEFT || key == ZAZ_KEY_RIGHT) {
        // Wraps at both ends. Left adds m_lists - 1 instead of subtracting 1, which keeps the
        // remainder from going negative: with five lists, left from list 0 gives (0 + 4) % 5 = 4,
        // and right from list 4 gives 5 % 5 = 0.
        if (m_lists > 1) chooseList((m_list + (key == ZAZ_KEY_RIGHT ? 1 : m_lists - 1)) % m_lists);
    } else if (key >= ZAZ_KEY_ZERO + 1 && key <= ZAZ_KEY_ZERO + 9) {
        // Digits count from 1 and lists from 0, so digit 3 chooses list 2. A digit above the
        // number of lists is consumed without effect.
        if (key - ZAZ_KEY_ZERO <= m_lists) chooseList(key - ZAZ_KEY_ZERO - 1);
    } else if (key == ZAZ_KEY_ZERO) {
        // No list 0: consumed.
    } else {
        return false;
    }
    return true;
}

// Gives -1 when no row is highlighted or the row lies beyond the view, as with an empty view;
// callers must test for it before using the index.
int FavouriteSelectionDialog::highlightedService() const {
    const int item = m_listBox.getSelectedItem();
    if (item < 0 || item >= m_view.size()) return -1;
    return m_view.getUIServiceListIndex(item);
}

// With tagged services all of them follow the highlighted one's new state; the tags then go.
void FavouriteSelectionDialog::toggleMembership() {
    const int service = highlightedService();
    if (service < 0) return;
    // Decided once, before anything changes. If the highlighted service is not in the list, tagged
    // services outside it join and those already in it stay, so a mixed selection ends up alike.
    const bool member = !m_services.isInFavouriteList(service, m_list);
    if (m_tags.areAnyServicesTagged()) {
        // Walks the whole service list and not the view, so a tagged service is reached even when
        // the filter does not show it.
        for (int i = 0; i < m_services.size(); ++i) {
            if (m_tags.isServiceTagged(i)) m_services.setInFavouriteList(i, m_list, member);
        }
        m_tags.untagAllServices();
    } else {
        m_services.setInFavouriteList(service, m_list, member);
    }
    m_changed = true;
    trace_output(&s_favouriteEditorTracer, 3, 1, 0,
                 trace_string("%s favourite list %d: %s\n", member ? "added to" : "removed from", m_list + 1, m_services.name(service).charArray()));
    m_listBox.update();
}

void FavouriteSelectionDialog::toggleTag() {
    const int service = highlightedService();
    if (service < 0) return;
    if (m_tags.isServiceTagged(service)) {
        m_tags.untagService(service);
    } else {
        m_tags.tagService(service);
    }
    m_listBox.update();
}

void FavouriteSelectionDialog::chooseList(int list) {
    if (list < 0 || list >= m_lists || list == m_list) return;
    m_list = list;
    showTitle();
    trace_output(&s_favouriteEditorTracer, 3, 1, 0, trace_string("editing favourite list %d of %d\n", m_list + 1, m_lists));
}

// doModal() returns when the filter has closed, so the filter can live on the stack and borrow the
// view and the list box. The two setWidgetActiveState() calls must stay paired around it, or the
// list remains inactive.
void FavouriteSelectionDialog::openFilter() {
    ChannelListFilterSortDialog filter(m_framework, m_context, m_preferences, &m_view, m_listBox, false, false);
    setWidgetActiveState(false);
    trace_output(&s_favouriteEditorTracer, 3, 1, 0, trace_string("filter opens\n"));
    filter.doModal();
    trace_output(&s_favouriteEditorTracer, 3, 1, 0, trace_string("filter closed\n"));
    setWidgetActiveState(true);
}

void FavouriteSelectionDialog::setWidgetActiveState(bool active) {
    if (m_listBox.isCreated()) m_listBox.setActive(active);
}

// m_changed is cleared before the write, so a second destroy() without new changes writes nothing.
// m_writes counts attempts, a failed one included.
void FavouriteSelectionDialog::saveChanges() {
    if (!m_changed) return;
    m_changed = false;
    ++m_writes;
    const bool written = m_services.writeToNVRAM();
    trace_output(&s_favouriteEditorTracer, 3, 1, 0, trace_string("favourite lists %s\n", written ? "written" : "not written"));
}
