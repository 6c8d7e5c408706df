#include "app/ChannelListFilterSortDialog.h"

#include "app/AnyFilterSortDialogObserver.h"
#include "app/DemoApp.h"
#include "app/DialogTextPlace.h"
#include "app/SVGWidgetDialog.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/FilterServiceListView.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

#include <cstring>

namespace {

QuoltTracer s_filterTracer("app/ChannelListFilterSortDialog", true);

const ZAZ_keypressId kFilterRedKey = ZAZ_keypressId(529);
const ZAZ_keypressId kFilterBlueKey = ZAZ_keypressId(532);
const ZAZ_keypressId kFilterMenuKey = ZAZ_keypressId(557);
const ZAZ_keypressId kFilterPreviousKey = ZAZ_keypressId(561);
const ZAZ_keypressId kFilterBackKey = ZAZ_keypressId(620);
const ZAZ_keypressId kFilterUser0Key = ZAZ_keypressId(646);
const ZAZ_keypressId kFilterUser1Key = ZAZ_keypressId(647);
// A key id no key sends: the labels never scroll.
const ZAZ_keypressId kFilterNoScrollKey = ZAZ_keypressId(715);

const int kFilterAllString = 6;
const int kFilterTvRadioItems[][2] = {{0, kFilterAllString}, {1, 176}, {2, 207}, {3, 1072}};
const int kFilterFreeCasItems[][2] = {{0, kFilterAllString}, {1, 413}, {2, 672}};
const int kFilterFiveListItems[][2] = {{0, kFilterAllString}, {1, 9}, {2, 12}, {3, 11}, {4, 77}, {5, 13}};
const int kFilterOneListItems[][2] = {{0, kFilterAllString}, {1, 35}};
// The characters of the digit keys 1 to 9, cycled by repeated presses on the letter row.
const char* const kFilterDigitCharacters[9] = {"01", "ABC2", "DEF3", "GHI4", "JKL5", "MNO6", "PQRS7", "TUV8", "WXYZ9"};

template <size_t N>
void filterFillBox(SVGSelectionBox& box, const int (&items)[N][2]) {
    box.clear();
    for (size_t i = 0; i < N; ++i) box.appendItem(items[i][0], items[i][1]);
}

}  // namespace

ChannelListFilterSortDialog::ChannelListFilterSortDialog(UIFramework& framework, SVGContext& context, DemoApp& app, FilterServiceListView* view,
                                                         AnyFilterSortDialogObserver& observer, bool favouritesAllowed, bool closeOnChange)
    : ChannelListFilterSortDialog(framework, context, app.preferences(), view, observer, favouritesAllowed, closeOnChange) {
    m_app = &app;
}

ChannelListFilterSortDialog::ChannelListFilterSortDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences,
                                                         FilterServiceListView* view, AnyFilterSortDialogObserver& observer, bool favouritesAllowed,
                                                         bool closeOnChange)
    : SVGDialog(framework, context, -1),
      m_app(nullptr),
      m_preferences(preferences),
      m_observer(observer),
      m_view(view),
      m_favouriteFilterEnabled(favouritesAllowed && preferences.epgFavourites()),
      m_fiveLists(preferences.additionalFavourites()),
      m_favouritesRow(preferences.epgFavourites()),
      m_closeOnChange(closeOnChange),
      m_title(framework, context),
      m_tvRadioLabel(framework, context),
      m_freeCasLabel(framework, context),
      m_letterLabel(framework, context),
      m_favouritesLabel(framework, context),
      m_tvRadioBox(framework, context),
      m_freeCasBox(framework, context),
      m_letterBox(framework, context),
      m_favouritesBox(framework, context),
      m_labelGroup(framework, ZAZ_KEY_DOWN, ZAZ_KEY_UP),
      m_boxGroup(framework, ZAZ_KEY_DOWN, ZAZ_KEY_UP) {
    if (m_view != nullptr) m_filter = m_view->getFilter();
    setSVGName(LAYOUT);
}

ChannelListFilterSortDialog::~ChannelListFilterSortDialog() {
    m_labelGroup.detachAllChildTargets();
    m_boxGroup.detachAllChildTargets();
}

void ChannelListFilterSortDialog::makeLabel(SVGTextBox& label, int row, const char* place, int stringId) {
    label.setScrollUpKey(kFilterNoScrollKey);
    label.setScrollDownKey(kFilterNoScrollKey);
    if (DialogTextPlace::create(*this, label, place, row, stringId)) m_labelGroup.attachChildTarget(label);
}

void ChannelListFilterSortDialog::makeBox(SVGSelectionBox& box, int row, const char* place) {
    const RectangleDescription* rect = getDescription(UString(place));
    if (rect == nullptr) return;
    box.setCyclicNavigation(true);
    box.create(row, SVGWidgetDialog::LEFT_ARROW_IMAGE, SVGWidgetDialog::RIGHT_ARROW_IMAGE, UString(""), rect->rect, this);
}

void ChannelListFilterSortDialog::init() {
    SVGDialog::init();
    m_labelGroup.detachAllChildTargets();
    m_boxGroup.detachAllChildTargets();
    DialogTextPlace::create(*this, m_title, "dialogTitle", 0, TITLE_STRING);
    makeLabel(m_tvRadioLabel, ROW_TV_RADIO, "filterTvRadioLabel", 1087);
    makeLabel(m_freeCasLabel, ROW_FREE_CAS, "filterFreeCasLabel", 693);
    makeLabel(m_letterLabel, ROW_LETTER, "filterLetterLabel", 138);
    if (m_favouritesRow) makeLabel(m_favouritesLabel, ROW_FAVOURITES, "filterFavouritesLabel", 32);
    makeBox(m_tvRadioBox, ROW_TV_RADIO, "filterTvRadioSelButton");
    makeBox(m_freeCasBox, ROW_FREE_CAS, "filterFreeCasSelButton");
    makeBox(m_letterBox, ROW_LETTER, "filterLetterSelButton");
    if (m_favouritesRow) makeBox(m_favouritesBox, ROW_FAVOURITES, "filterFavouritesSelButton");
    initialiseFields();
    if (m_favouritesRow && !m_favouriteFilterEnabled) m_favouritesBox.disable();
    for (int row = 0; row < rowCount(); ++row) {
        if (SVGSelectionBox* box = rowBox(row)) {
            if (box->isCreated()) m_boxGroup.attachChildTarget(*box);
        }
    }
    m_labelGroup.setFocus(true);
    m_boxGroup.setFocus(true);
    m_labelGroup.setSelectedChildTarget(m_filter.rememberedRow);
    m_boxGroup.setSelectedChildTarget(m_filter.rememberedRow);
}

void ChannelListFilterSortDialog::initialiseFields() {
    filterFillBox(m_tvRadioBox, kFilterTvRadioItems);
    m_tvRadioBox.setSelectedItemWithId(int(m_filter.channelListType));
    filterFillBox(m_freeCasBox, kFilterFreeCasItems);
    m_freeCasBox.setSelectedItemWithId(int(m_filter.caType));
    m_letterBox.clear();
    m_letterBox.appendItem(0, kFilterAllString);
    char character[2] = {0, 0};
    for (char c = 'A'; c <= 'Z'; ++c) {
        character[0] = c;
        m_letterBox.appendItem(int(c), UString(character));
    }
    for (char c = '0'; c <= '9'; ++c) {
        character[0] = c;
        m_letterBox.appendItem(int(c), UString(character));
    }
    m_letterBox.setSelectedItemWithId(m_filter.allLetters ? 0 : int(m_filter.letter));
    if (m_favouritesRow) {
        if (m_fiveLists) {
            filterFillBox(m_favouritesBox, kFilterFiveListItems);
        } else {
            filterFillBox(m_favouritesBox, kFilterOneListItems);
        }
        m_favouritesBox.setSelectedItemWithId(m_filter.allFavourites ? 0 : m_filter.favouriteNumber);
    }
}

void ChannelListFilterSortDialog::destroy() {
    m_labelGroup.detachAllChildTargets();
    m_boxGroup.detachAllChildTargets();
    SVGSelectionBox* boxes[] = {&m_tvRadioBox, &m_freeCasBox, &m_letterBox, &m_favouritesBox};
    for (SVGSelectionBox* box : boxes) {
        if (box->isCreated()) box->destroy();
    }
    SVGTextBox* texts[] = {&m_title, &m_tvRadioLabel, &m_freeCasLabel, &m_letterLabel, &m_favouritesLabel};
    for (SVGTextBox* text : texts) {
        if (text->isCreated()) text->destroy();
    }
    SVGDialog::destroy();
}

SVGSelectionBox* ChannelListFilterSortDialog::rowBox(int row) {
    switch (row) {
        case ROW_TV_RADIO:
            return &m_tvRadioBox;
        case ROW_FREE_CAS:
            return &m_freeCasBox;
        case ROW_LETTER:
            return &m_letterBox;
        case ROW_FAVOURITES:
            return m_favouritesRow ? &m_favouritesBox : nullptr;
        default:
            return nullptr;
    }
}

int ChannelListFilterSortDialog::focusedRow() const { return m_boxGroup.getSelectedTargetIndex(); }

bool ChannelListFilterSortDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() != UIKeyPressMessage::MessageType) return SVGDialog::handleMessage(message);
    const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
    const int id = key.key();
    if (id == ZAZ_KEY_UP || id == ZAZ_KEY_DOWN) {
        onUpDownPress(key);
    } else if (id == ZAZ_KEY_RIGHT || id == ZAZ_KEY_LEFT) {
        onRightLeftPress(key);
    } else if (id == kFilterMenuKey) {
        endDialog(0);
    } else if (id == ZAZ_KEY_EXIT) {
        exitDialog(id);
    } else if (id == kFilterPreviousKey || id == kFilterBackKey || id == kFilterBlueKey) {
        prevDialog();
    } else if (id == kFilterRedKey) {
        onRedKeyPress();
    } else if (id == ZAZ_KEY_SELECT) {
        onSelectKey();
    } else if (id >= ZAZ_KEY_ZERO && id <= ZAZ_KEY_ZERO + 9) {
        onDigitPress(id);
    } else if (id == ZAZ_KEY_PROGRAM_UP || id == ZAZ_KEY_PROGRAM_DOWN || id == kFilterUser0Key || id == kFilterUser1Key || id == ZAZ_KEY_POWER) {
        return conditionallyQuitAndIgnoreMessage();
    } else {
        return SVGDialog::handleMessage(message);
    }
    return true;
}

void ChannelListFilterSortDialog::onUpDownPress(const UIKeyPressMessage& key) {
    m_labelGroup.handleMessage(key);
    m_boxGroup.handleMessage(key);
    m_filter.rememberedRow = m_boxGroup.getSelectedTargetIndex();
    // Remembered for the next opening; the view is not rebuilt.
    if (m_view != nullptr) m_view->setFilter(m_filter);
}

void ChannelListFilterSortDialog::onRightLeftPress(const UIKeyPressMessage& key) {
    m_boxGroup.handleKeyPressMessage(key);
    switch (focusedRow()) {
        case ROW_TV_RADIO:
            updateFilterTVRadio();
            break;
        case ROW_FREE_CAS:
            updateFilterFreeCAS();
            break;
        case ROW_LETTER:
            updateFilterLetter();
            break;
        case ROW_FAVOURITES:
            if (m_favouritesRow) updateFilterFavourites();
            break;
        default:
            break;
    }
    updateObserver();
    if (m_closeOnChange) endDialog(1);
}

void ChannelListFilterSortDialog::updateFilterTVRadio() {
    const int id = m_tvRadioBox.getSelectedItemId();
    if (id >= APP_CHANNEL_LIST_ALL && id <= APP_CHANNEL_LIST_TEXT) m_filter.channelListType = AppChannelListType(id);
}

void ChannelListFilterSortDialog::updateFilterFreeCAS() {
    const int id = m_freeCasBox.getSelectedItemId();
    if (id >= APP_CAS_ALL && id <= APP_CAS_ENCRYPTED) m_filter.caType = AppCASType(id);
}

void ChannelListFilterSortDialog::updateFilterLetter() {
    const int id = m_letterBox.getSelectedItemId();
    if (id < 0) return;
    m_filter.allLetters = id == 0;
    if (id != 0) m_filter.letter = char(id);
}

void ChannelListFilterSortDialog::updateFilterFavourites() {
    const int id = m_favouritesBox.getSelectedItemId();
    if (id < 0) return;
    m_filter.allFavourites = id == 0;
    if (id != 0) m_filter.favouriteNumber = id;
}

void ChannelListFilterSortDialog::updateSort() {
    m_filter.sortOrder = SERVICE_LIST_SORT_BY_LIST;
    updateFilterTVRadio();
    updateFilterFreeCAS();
    updateFilterLetter();
    if (m_favouritesRow) updateFilterFavourites();
}

void ChannelListFilterSortDialog::updateObserver() {
    m_observer.filterViewWillChange();
    if (m_view != nullptr) {
        m_view->setFilter(m_filter);
        m_view->refresh();
    }
    m_observer.filterViewHasChanged();
    trace_output(&s_filterTracer, 3, 1, 0,
                 trace_string("filter applied: type %d, CA %d, letter %c, favourites %d, %d services\n", int(m_filter.channelListType),
                              int(m_filter.caType), m_filter.allLetters ? '*' : m_filter.letter, m_filter.allFavourites ? 0 : m_filter.favouriteNumber,
                              m_view != nullptr ? m_view->size() : 0));
}

void ChannelListFilterSortDialog::onDigitPress(int key) {
    if (focusedRow() != ROW_LETTER) return;
    if (key == ZAZ_KEY_ZERO) {
        m_letterBox.setSelectedItemWithId(0);
    } else {
        const char* sequence = kFilterDigitCharacters[key - ZAZ_KEY_ZERO - 1];
        const int shown = m_letterBox.getSelectedItemId();
        const char* at = shown > 0 ? std::strchr(sequence, char(shown)) : nullptr;
        char next = (at != nullptr && at[1] != '\0') ? at[1] : sequence[0];
        m_letterBox.setSelectedItemWithId(int(next));
    }
    updateFilterLetter();
    updateObserver();
}

void ChannelListFilterSortDialog::onRedKeyPress() {
    for (int row = 0; row < rowCount(); ++row) {
        if (SVGSelectionBox* box = rowBox(row)) box->setSelectedItem(0);
    }
    ServiceListFilterType reset;
    reset.allFavourites = true;
    reset.favouriteNumber = 0;
    reset.letter = 0;
    m_filter = reset;
    updateSort();
    updateObserver();
    if (m_closeOnChange) endDialog(1);
}

void ChannelListFilterSortDialog::onSelectKey() { endDialog(0); }

void ChannelListFilterSortDialog::prevDialog() { endDialog(0); }

void ChannelListFilterSortDialog::exitDialog(int key) {
    endDialog(0);
    m_framework.pushFrontMessage(new UIKeyPressMessage(ZAZ_keypressId(key)));
}

bool ChannelListFilterSortDialog::conditionallyQuitAndIgnoreMessage() { return true; }
