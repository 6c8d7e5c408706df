#include "app/SVGFullScreenListDialog.h"

#include "app/servicelistviews/AppTuner.h"

#include "app/AnyDvrHelper.h"
#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/DiskSpaceBar.h"
#include "app/PasswordDialog.h"
#include "app/servicelistviews/AnyTunerManager.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/guide/IVRAReminderManager.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGScrollBar.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>

namespace {

QuoltTracer s_tracer("app/svgfullscreenlistdialog", false);

const int kRowLayouts[4] = {217, 215, 218, 216};  // unfocused active, focused active, unfocused inactive, focused inactive
// The row texts: "textboxUFA.svg" unselected, "textboxFA.svg" in the selected row, so that the
// selection shows across the whole row.
const int kTextLayouts[4] = {5, 3, 4, 2};

IVRAReminderManager* remindersOf(UIFramework& framework) {
    IVRAReminderManager* reminders = nullptr;
    if (IVRAControlInterface* control = framework.uiControlInterface()) control->reminderManager(reminders);
    return reminders;
}

}  // namespace

SVGFullScreenListDialog::SVGFullScreenListDialog(UIFramework& framework, SVGContext& context, DemoApp& app, AnyDvrHelper& helper,
                                                 AnyTunerManager& tuners, UserPreferences& preferences, bool scrollBarWanted)
    : SVGFullScreenDialog(framework, context, -1, preferences), m_app(app), m_helper(helper), m_tuners(tuners), m_scrollBarWanted(scrollBarWanted) {
    m_diskBar = new DiskSpaceBar(framework, context, helper, remindersOf(framework), app.presentationHelper());
}

SVGFullScreenListDialog::~SVGFullScreenListDialog() {
    stopRefreshTimer();
    destroyComponents();
    for (UIWindow* w : std::initializer_list<UIWindow*>{m_diskBar, m_diskUsage, m_columnTitles[0], m_columnTitles[1], m_columnTitles[2], m_percent[0],
                                                        m_percent[1], m_percent[2], m_synopsisTitle, m_synopsisText, m_scrollBar, m_moreReserved}) {
        if (w != nullptr && w->isCreated()) w->destroy();
        delete w;
    }
}

bool SVGFullScreenListDialog::create() {
    setSVGName(isSynopsisVisible() && m_synopsisLayout >= 0 ? m_synopsisLayout : m_normalLayout);
    return SVGFullScreenDialog::create();
}

void SVGFullScreenListDialog::init() {
    SVGFullScreenDialog::init();
    restartRefreshTimer(0);
    if (IVRAControlInterface* control = m_framework.uiControlInterface()) {
        control->setKeyRepeatOn(ZAZ_keypressId(522));
        control->setKeyRepeatOn(ZAZ_keypressId(523));
    }
}

void SVGFullScreenListDialog::destroy() {
    stopRefreshTimer();
    if (IVRAControlInterface* control = m_framework.uiControlInterface()) {
        control->setKeyRepeatOff(ZAZ_keypressId(522));
        control->setKeyRepeatOff(ZAZ_keypressId(523));
    }
    destroyComponents();
    for (UIWindow* w : std::initializer_list<UIWindow*>{m_diskBar, m_diskUsage, m_columnTitles[0], m_columnTitles[1], m_columnTitles[2], m_percent[0],
                                                        m_percent[1], m_percent[2], m_synopsisTitle, m_synopsisText, m_scrollBar, m_moreReserved}) {
        if (w != nullptr && w->isCreated()) w->destroy();
    }
    SVGFullScreenDialog::destroy();
}

void SVGFullScreenListDialog::destroyRowWidgets() {
    for (SVGWindow* w : m_rowWidgets) {
        if (w->isCreated()) w->destroy();
        delete w;
    }
    m_rowWidgets.clear();
    m_rows.clear();
    m_names.clear();
    m_times.clear();
    for (auto& column : m_columns) column.clear();
}

void SVGFullScreenListDialog::destroyComponents() { destroyRowWidgets(); }

void SVGFullScreenListDialog::createComponents() {
    SVGFullScreenDialog::createComponents();
    auto textBox = [this](SVGTextBox*& box, const char* name, int textId) {
        const RectangleDescription* r = getDescription(name);
        if (r == nullptr) return;
        if (box == nullptr) box = new SVGTextBox(m_framework, m_context);
        if (box->isCreated()) {
            box->setWindowRect(inParentClientArea(r->rect, this));
            return;
        }
        box->overrideTextColours(r->strokeColour, r->fillColour);
        box->setFocus(false);
        box->create(0, textId, r->rect, 1, this);
    };
    const char* titles[3] = {"titleNameText", "titleStartText", "titleLengthText"};
    const int titleStrings[3] = {NAME_STRING, START_STRING, LENGTH_STRING};
    for (int i = 0; i < 3; ++i) textBox(m_columnTitles[i], titles[i], titleStrings[i]);
    const RectangleDescription* list = getDescription("list");
    const RectangleDescription* row = getDescription("row");
    m_pageSize = list != nullptr && row != nullptr && row->rect.height() > 0 ? list->rect.height() / row->rect.height() : 0;
    m_rowPitch = row != nullptr ? row->rect.height() : 0;
    if (row != nullptr && m_pageSize > 0) {
        // The rows lie 40 apart in the layouts: the pitch is the list's height over its rows.
        m_rowPitch = list->rect.height() / m_pageSize;
        for (int i = 0; i < m_pageSize; ++i) {
            SVGButton* button = new SVGButton(m_framework, m_context);
            for (int state = 0; state < 4; ++state) button->setSVGName(WIDGET_STATE(state), kRowLayouts[state]);
            IVRARect rect = row->rect;
            rect = IVRARect(IVRAPoint(rect.topLeft().x, rect.topLeft().y + i * m_rowPitch), rect.width(), rect.height());
            button->setFocus(false);
            button->create(0, UString(), rect, this);
            button->setVisible(false);
            m_rows.push_back(button);
            m_rowWidgets.push_back(button);
        }
    }
    if (!isSynopsisVisible()) {
        // Back from the synopsis layout: its pane goes.
        for (SVGTextBox* box : {m_synopsisTitle, m_synopsisText}) {
            if (box != nullptr && box->isCreated()) box->destroy();
        }
    } else {
        textBox(m_synopsisTitle, "synopsisTitle", -1);
        if (const RectangleDescription* r = getDescription("synopsisText")) {
            if (m_synopsisText == nullptr) m_synopsisText = new SVGTextBox(m_framework, m_context);
            if (!m_synopsisText->isCreated()) {
                m_synopsisText->overrideTextColours(r->strokeColour, r->fillColour);
                m_synopsisText->setFocus(false);
                m_synopsisText->create(0, UString(), r->rect, 3, this);
            }
        }
    }
    if (m_scrollBarWanted) {
        if (const RectangleDescription* r = getDescription("scrollbar")) {
            if (m_scrollBar == nullptr) m_scrollBar = new SVGScrollBar(m_framework, m_context);
            if (!m_scrollBar->isCreated()) m_scrollBar->create(0, r->rect, this);
        }
    }
    if (const RectangleDescription* r = getDescription("diskBarGraph")) {
        if (!m_diskBar->isCreated()) m_diskBar->create(0, r->rect, this);
    }
    textBox(m_diskUsage, "diskUsageText", -1);
    if (m_diskUsage != nullptr) {
        m_diskUsage->setTextAlignment(SVGSurface::TEXT_ALIGN(5));
        m_diskUsage->setText(m_diskBar->getDiskSpaceUsageText());
    }
    const char* marks[3] = {"progress_percent_0", "progress_percent_50", "progress_percent_100"};
    const int markStrings[3] = {PERCENT_0_STRING, PERCENT_50_STRING, PERCENT_100_STRING};
    if (getDescription(marks[0]) != nullptr && getDescription(marks[1]) != nullptr && getDescription(marks[2]) != nullptr) {
        for (int i = 0; i < 3; ++i) textBox(m_percent[i], marks[i], markStrings[i]);
        if (m_percent[1] != nullptr) m_percent[1]->setTextAlignment(SVGSurface::TEXT_ALIGN(5));
        if (m_percent[2] != nullptr) m_percent[2]->setTextAlignment(SVGSurface::TEXT_ALIGN(6));
    }
    if (const RectangleDescription* r = getDescription("moreReservedIcon")) {
        if (m_moreReserved == nullptr) m_moreReserved = new SVGImage(m_framework, m_context);
        if (!m_moreReserved->isCreated()) m_moreReserved->create(MORE_RESERVED_IMAGE, r->rect, this);
        m_moreReserved->setVisible(false);
    }
}

SVGTextBox* SVGFullScreenListDialog::makeRowText(const char* place, int row) {
    const RectangleDescription* r = getDescription(place);
    if (r == nullptr) return nullptr;
    SVGTextBox* box = new SVGTextBox(m_framework, m_context);
    for (int state = 0; state < 4; ++state) box->setSVGName(WIDGET_STATE(state), m_plainRowTexts ? -1 : kTextLayouts[state]);
    box->overrideTextColours(r->strokeColour, r->fillColour);
    if (m_plainRowTexts) takeRowInk(box, row);
    box->setFocus(false);
    box->create(invalidId(), UString(), IVRARect(IVRAPoint(r->rect.topLeft().x, r->rect.topLeft().y + row * m_rowPitch), r->rect.width(), r->rect.height()), 1,
                this);
    box->setVisible(false);
    m_rowWidgets.push_back(box);
    return box;
}

SVGImage* SVGFullScreenListDialog::makeRowImage(const char* place, int row, int image) {
    const RectangleDescription* r = getDescription(place);
    if (r == nullptr) return nullptr;
    SVGImage* icon = new SVGImage(m_framework, m_context);
    icon->create(image, IVRARect(IVRAPoint(r->rect.topLeft().x, r->rect.topLeft().y + row * m_rowPitch), r->rect.width(), r->rect.height()), this);
    icon->setVisible(false);
    m_rowWidgets.push_back(icon);
    return icon;
}

SVGImage* SVGFullScreenListDialog::makeRowIcon(const char* place, int row, int image, Column column) {
    SVGImage* icon = makeRowImage(place, row, image);
    if (icon != nullptr) m_columns[column].push_back(icon);
    return icon;
}

void SVGFullScreenListDialog::showWidget(UIWindow* window, bool shown) {
    if (window != nullptr && window->isVisible() != shown) window->setVisible(shown);
}

int SVGFullScreenListDialog::getPageId(int row) const {
    if (row < 0 || row >= int(m_names.size()) || m_names[row] == nullptr) return invalidId();
    return m_names[row]->id();
}

void SVGFullScreenListDialog::takeRowInk(SVGTextBox* text, int row) {
    if (text == nullptr || row < 0 || row >= int(m_rows.size())) return;
    // No paper: the button shows between the letters.
    text->overrideTextColours(m_rows[row]->getTextPosition().strokeColour, rgba_drawing_colour());
}

void SVGFullScreenListDialog::setSelectedPageIndex(int row) {
    m_selectedRow = row < 0 ? 0 : row;
    for (int i = 0; i < int(m_rows.size()); ++i) m_rows[i]->setFocus(i == m_selectedRow);
    for (std::vector<SVGTextBox*>* texts : {&m_names, &m_times}) {
        for (int i = 0; i < int(texts->size()); ++i) {
            if ((*texts)[i] == nullptr || (*texts)[i]->gotFocus() == (i == m_selectedRow)) continue;
            // The ink follows the row button's new state before the text is drawn again.
            if (m_plainRowTexts) takeRowInk((*texts)[i], i);
            (*texts)[i]->setFocus(i == m_selectedRow);
        }
    }
}

void SVGFullScreenListDialog::selectIndex(int index, int n, int p, int& top, int& row) {
    if (p <= 0) return;
    row = index >= 0 ? index % p : p + index;
    top = index - row;
    if (n > p && n < top + p) {
        const int shrink = top - (n - p);
        top = n - p;
        row += shrink;
    }
}

void SVGFullScreenListDialog::setSelectedIndex(int index) {
    int top = m_pageTop, row = m_selectedRow;
    selectIndex(index, listSize(), m_pageSize, top, row);
    m_pageTop = top;
    setSelectedPageIndex(row);
}

void SVGFullScreenListDialog::moveUpDown(bool down, int n, int p, int& top, int& row) {
    if (n == 0 || p <= 0) return;
    if (!down) {
        if (row > 0) --row;
        else if (top > 0) --top;
        else selectIndex(n - 1, n, p, top, row);
    } else {
        if (row < p - 1 && row + 1 < n) ++row;
        else if (row == p - 1 && top + p < n) ++top;
        else selectIndex(0, n, p, top, row);
    }
}

void SVGFullScreenListDialog::pageUpDown(bool next, int n, int p, int& top, int& row) {
    if (n == 0 || p <= 0) return;
    if (next) {
        if (n < p) {
            top = 0;
            row = n - 1;
            return;
        }
        top += p;
        if (n < top + p) {
            top = n - p;
            row = p - 1;
        }
    } else {
        if (n < p) {
            top = 0;
            row = 0;
            return;
        }
        top -= p;
        if (top < 0) {
            top = 0;
            row = 0;
        }
    }
}

void SVGFullScreenListDialog::afterDelete(bool deletedLast, int n, int p, int& top, int& row) {
    if (deletedLast) {
        if (row > 0) {
            --row;
        } else if (top - p >= 0) {
            top -= p;
            row = p - 1;
        } else {
            top = 0;
            row = 0;
        }
    }
    if (n >= p && n < top + p && top > 0) {
        --top;
        ++row;
    }
}

void SVGFullScreenListDialog::setSelectedAfterDelete(bool deletedLast) {
    int top = m_pageTop, row = m_selectedRow;
    afterDelete(deletedLast, listSize(), m_pageSize, top, row);
    m_pageTop = top;
    setSelectedPageIndex(row);
}

void SVGFullScreenListDialog::setListItemData(int row, int id, bool visible, const UString& name, const UString& times, bool series) {
    if (row < 0) return;
    if (row < int(m_rows.size())) showWidget(m_rows[row], visible);
    if (row < int(m_names.size()) && m_names[row] != nullptr) {
        m_names[row]->setText(name);
        m_names[row]->setId(id);
        showWidget(m_names[row], visible);
    }
    if (row < int(m_times.size()) && m_times[row] != nullptr) {
        m_times[row]->setText(times);
        showWidget(m_times[row], visible);
    }
    if (row < int(m_columns[SERIES].size())) showWidget(m_columns[SERIES][row], visible && series);
}

void SVGFullScreenListDialog::clearPage() {
    for (int row = 0; row < m_pageSize; ++row) {
        if (row < int(m_rows.size())) showWidget(m_rows[row], false);
        if (row < int(m_names.size()) && m_names[row] != nullptr) {
            m_names[row]->setText(UString());
            m_names[row]->setId(invalidId());
            showWidget(m_names[row], false);
        }
        if (row < int(m_times.size()) && m_times[row] != nullptr) {
            m_times[row]->setText(UString());
            showWidget(m_times[row], false);
        }
        if (row < int(m_columns[SERIES].size())) showWidget(m_columns[SERIES][row], false);
    }
}

void SVGFullScreenListDialog::updateRecordingIndicators() {
    for (int row = 0; row < m_pageSize; ++row) {
        const int id = getPageId(row);
        auto set = [&](Column column, bool shown) {
            if (row < int(m_columns[column].size())) showWidget(m_columns[column][row], shown);
        };
        set(RECORDING, entryIsBeingRecorded(id));
        set(NEW, newFlagShown(id));
        set(TAGGED, taggedFlagShown(id));
        set(GUIDANCE, hasGuidance(id));
        set(LOCKED, entryIsProtected(id));
        const int p = entryIsPlaybackProtected(id);
        set(PLAYBACK_A, p < 0);
        set(PLAYBACK_B, p > 0);
    }
}

void SVGFullScreenListDialog::refreshContents(bool periodic) {
    onRefreshContents(true, periodic);
    if (m_scrollBar != nullptr && m_scrollBar->isCreated()) m_scrollBar->setScrollPosition(listSize(), m_pageSize, m_pageTop);
    updateRecordingIndicators();
    if (isSynopsisVisible() && m_synopsisText != nullptr && m_synopsisTitle != nullptr) {
        UString title, text;
        if (getSynopsis(getSelectedId(), title, text)) {
            m_synopsisText->setText(text);
            m_synopsisTitle->setText(title);
        } else {
            m_synopsisText->setText(NO_INFORMATION_STRING);
            m_synopsisTitle->setText(UString());
        }
    }
    if (m_app.isDvrRunning()) refreshSpaceUsage();
    showWidget(m_moreReserved, m_diskBar->isReservedItemBeyondFreeSpace());
    m_contentsRefreshed = true;
}

void SVGFullScreenListDialog::restartRefreshTimer(int) {
    stopRefreshTimer();
    m_refreshTimer = m_framework.setTimer(targetHandle(), REFRESH_MS, REFRESH_TIMER_ID);
    m_contentsRefreshed = false;
}

void SVGFullScreenListDialog::stopRefreshTimer() {
    if (m_refreshTimer != nullptr) m_framework.killTimer(m_refreshTimer);
    m_refreshTimer = nullptr;
}

bool SVGFullScreenListDialog::onRefreshTimer() {
    m_refreshTimer = nullptr;
    if (!m_contentsRefreshed) refreshContents(true);
    restartRefreshTimer(0);
    return true;
}

bool SVGFullScreenListDialog::onUpDownPress(bool down) {
    int top = m_pageTop, row = m_selectedRow;
    moveUpDown(down, listSize(), m_pageSize, top, row);
    m_pageTop = top;
    setSelectedPageIndex(row);
    refreshContents(true);
    return true;
}

bool SVGFullScreenListDialog::onPageUpDownKey(bool next) {
    if (listSize() == 0) return true;
    int top = m_pageTop, row = m_selectedRow;
    pageUpDown(next, listSize(), m_pageSize, top, row);
    m_pageTop = top;
    setSelectedPageIndex(row);
    refreshContents(true);
    return true;
}

bool SVGFullScreenListDialog::onStopKey() {
    const int id = getSelectedId();
    if (isValidId(id) && entryIsBeingRecorded(id)) m_helper.stopRecordingOnTuner(m_tuners.getTunerFromRecordingId(getRecordingIdFromId(id)));
    return true;
}

bool SVGFullScreenListDialog::onDeleteEvent() {
    const int id = getSelectedId();
    int messageId = -1;
    if (!isValidId(id)) return true;
    deleteChosen(id);
    if (entryIsProtected(id)) {
        PasswordDialog pin(m_framework, m_context, getPreferences(), nullptr);
        if (pin.doModal() != 1) return true;
    }
    if (taggedFlagShown(id)) {
        removeEntry(id, messageId);
    } else {
        const int row = m_selectedRow, top = m_pageTop, n = listSize();
        if (!removeEntry(id, messageId)) {
            if (messageId != -1) {
                AutoMessagePrompt prompt(m_framework, m_context, messageId, AutoMessagePrompt::TIMED_MESSAGE, &m_app);
                prompt.setTimeout(DELETE_FAILED_SECONDS);
                prompt.doModal();
            }
            return true;
        }
        setSelectedAfterDelete(row + top == n - 1);
    }
    clearPage();
    refreshContents(false);
    return true;
}

void SVGFullScreenListDialog::setWidgetActiveState(bool active) {
    for (SVGButton* row : m_rows) row->setActive(active);
    if (m_plainRowTexts) {
        // The texts follow their buttons into the inactive look (the selected row's ink of the
        // active look is dark: unreadable on the inactive grey).
        for (std::vector<SVGTextBox*>* texts : {&m_names, &m_times}) {
            for (int i = 0; i < int(texts->size()); ++i) {
                if ((*texts)[i] == nullptr) continue;
                takeRowInk((*texts)[i], i);
                (*texts)[i]->setActive(active);
            }
        }
    }
    if (m_scrollBar != nullptr && m_scrollBar->isCreated()) m_scrollBar->setActive(active);
}

bool SVGFullScreenListDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        switch (int(static_cast<const UIKeyPressMessage&>(message).key())) {
        case 533: return onStopKey();
        case 556: return onInfoKey(static_cast<const UIKeyPressMessage&>(message));
        case 547: return onPageUpDownKey(true);
        case 548: return onPageUpDownKey(false);
        case 522:
        case 524: return onUpDownPress(false);
        case 523:
        case 525: return onUpDownPress(true);
        case 529: return onDeleteEvent();
        default: break;
        }
    } else if (message.type() == UITimerMessage::MessageType && message.target() == this && message.id() == REFRESH_TIMER_ID) {
        return onRefreshTimer();
    }
    return SVGFullScreenDialog::handleMessage(message);
}

std::string SVGFullScreenListDialog::durationText(unsigned seconds) {
    char text[64];
    DateTime(2024, 0, 0, 0, 0, 0).convertToStringWithDuration(text, sizeof text, seconds);
    // The date part is 19 characters: "dd/mm/yy  hh:mm" and four blanks.
    return std::string(text + 19);
}

UString SVGFullScreenListDialog::constructTimesString(DateTime start, int durationSeconds) {
    char text[64];
    start.convertToStringWithDuration(text, sizeof text, unsigned(durationSeconds < 0 ? 0 : durationSeconds));
    return UString(text);
}

bool SVGFullScreenListDialog::selectLastServiceForLive() {
    const int tuner = m_tuners.getLastSelectedPrimaryVideoTunerId();
    if (tuner == -1) return false;
    const int service = m_tuners.getLastRequestedService(tuner);
    AnyAppTuner* appTuner = m_tuners.getTuner();
    if (service >= 0) m_tuners.selectServiceForDisplay(service, true, true, appTuner != nullptr ? appTuner->getAllServicesView() : nullptr, nullptr);
    return true;
}

bool SVGFullScreenListDialog::closeToLive(int result) {
    if (!selectLastServiceForLive()) return false;
    setDialogResult(result);
    m_app.notifyExitedGuide();
    endDialog(result);
    return true;
}

bool SVGFullScreenListDialog::onListLeavingKey(const UIKeyPressMessage& key, const std::function<void()>& toLive) {
    switch (int(key.key())) {
    case 556: return onInfoKey(key);
    case 528:
    case 557: toLive(); return true;
    default: return isRelayedKey(int(key.key())) && exitAndRelayKeypress(key);
    }
}

void SVGFullScreenListDialog::closeAndRelay(const UIKeyPressMessage& key, int result) {
    setDialogResult(result);
    m_app.notifyExitedGuide();
    endDialog(result);
    m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
}
