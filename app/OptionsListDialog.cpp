/*
 * Shows a scrolling list of buttons and ends with the id of the chosen entry. The entries are the
 * lasting data and the row buttons a window onto them: adding an entry or moving the focus goes
 * through showRows(), which works out the first entry in view from m_focus and refills the rows.
 * Keys move the focus or end the dialog, and doMenu() wraps the modal loop.
 */
#include "app/OptionsListDialog.h"

#include "app/AppKeys.h"
#include "app/DialogTextPlace.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>

namespace {

QuoltTracer s_tracer("app/optionslistdialog", false);

}  // namespace

OptionsListDialog::OptionsListDialog(UIFramework& framework, SVGContext& context, DemoApp& app)
    : OptionsListDialog(framework, context, &app, LAYOUT, TITLE_STRING) {}

OptionsListDialog::OptionsListDialog(UIFramework& framework, SVGContext& context, DemoApp* app, int layout, int titleString)
    : SVGDialog(framework, context, layout), m_app(app), m_titleString(titleString), m_title(framework, context) {}

OptionsListDialog::~OptionsListDialog() {}

bool OptionsListDialog::create() {
    bool fresh = !isCreated();
    if (!SVGDialog::create()) return false;
    // A repeated create() leaves the title and rows as they are.
    if (!fresh) return true;
    DialogTextPlace::create(*this, m_title, "dialogTitle", 0, m_titleString);
    showRows();
    return true;
}

void OptionsListDialog::init() {
    m_focus = 0;
    m_first = 0;
    showRows();
}

void OptionsListDialog::destroy() {
    for (auto& row : m_rows) row->destroy();
    // The entries stay, so a later create() shows the same list again.
    m_rows.clear();
    m_title.destroy();
    SVGDialog::destroy();
}

// Row r sits r steps under the first place: "bgTextbox", or a title-high row under the title.
bool OptionsListDialog::rowRect(int row, IVRARect& rect) {
    IVRARect first;
    const RectangleDescription* place = getDescription(UString("bgTextbox"));
    if (place != nullptr) {
        first = place->rect;
    } else if ((place = getDescription(UString("dialogTitle"))) != nullptr) {
        IVRARect t = place->rect;
        int top = t.bottomRight().y + BUTTON_GAP;
        first = IVRARect(t.topLeft().x, top, t.bottomRight().x, top + t.height());
    } else {
        return false;
    }
    // For a first place 40 high at y 100 the step is 48, and row 2 starts at y 196.
    int step = first.height() + BUTTON_GAP;
    rect = IVRARect(first.topLeft().x, first.topLeft().y + row * step, first.bottomRight().x, first.bottomRight().y + row * step);
    return true;
}

// The rows whose bottom stays inside the panel's frame (at least one).
int OptionsListDialog::rowsThatFit() {
    int bottom = getWindowRect().height() - BUTTON_GAP;
    IVRARect r;
    // Row 0 is counted without a test. With bottom at 292, a first row ending at 80 and a step of
    // 48, rows 1 to 4 end at 128 to 272 and row 5 at 320, so 5 rows fit.
    int rows = 1;
    while (rowRect(rows, r) && r.bottomRight().y <= bottom) ++rows;
    return rows;
}

void OptionsListDialog::showRows() {
    if (!isCreated()) return;
    IVRARect rect;
    if (!rowRect(0, rect)) return;
    int visible = std::min(int(m_entries.size()), rowsThatFit());
    // The first row follows the focus so that it stays in view.
    if (m_focus < m_first) m_first = m_focus;
    // With 4 rows from entry 0 and the focus on entry 6, m_first becomes 3 and entries 3 to 6
    // show.
    if (m_focus >= m_first + visible) m_first = m_focus - visible + 1;
    // Keeps the last rows filled. An empty list needs it too: the line above sets m_first to 1
    // there, and this brings it back to 0.
    if (m_first > int(m_entries.size()) - visible) m_first = std::max(0, int(m_entries.size()) - visible);
    while (int(m_rows.size()) < visible) m_rows.emplace_back(new SVGButton(m_framework, m_context));
    for (int r = 0; r < visible; ++r) {
        const Entry& e = m_entries[size_t(m_first + r)];
        rowRect(r, rect);
        if (e.stringId >= 0) m_rows[size_t(r)]->create(e.id, e.stringId, rect, this);
        else m_rows[size_t(r)]->create(e.id, e.text, rect, this);
        m_rows[size_t(r)]->setFocus(m_first + r == m_focus);
    }
}

void OptionsListDialog::addButton(int id, int stringId) {
    m_entries.push_back(Entry{id, stringId, UString("")});
    showRows();
}

// The id is the count before the entry is added, so the first entry gets 0.
void OptionsListDialog::addButton(int stringId) { addButton(int(m_entries.size()), stringId); }

void OptionsListDialog::addButton(int id, const UString& text) {
    m_entries.push_back(Entry{id, -1, text});
    showRows();
}

void OptionsListDialog::setFocusedIndex(int index) {
    // This test is what stops "up" and "down" at the ends of the list.
    if (index < 0 || index >= int(m_entries.size())) return;
    m_focus = index;
    showRows();
    trace_output(&s_tracer, 3, 1, 0, trace_string("focus on entry %d\n", index));
}

SVGButton* OptionsListDialog::button(int index) {
    // Negative for an entry scrolled off above the first row.
    int row = index - m_first;
    if (index < 0 || index >= int(m_entries.size()) || row < 0 || row >= int(m_rows.size())) return nullptr;
    return m_rows[size_t(row)].get();
}

bool OptionsListDialog::onKeyPress(const UIKeyPressMessage& key) {
    switch (int(key.key())) {
    case AppKeys::UP:
        setFocusedIndex(m_focus - 1);
        break;
    case AppKeys::DOWN:
        setFocusedIndex(m_focus + 1);
        break;
    case ZAZ_KEY_SELECT:
        if (!m_entries.empty()) endDialog(m_entries[size_t(m_focus)].id);
        break;
    case AppKeys::MENU:
    case AppKeys::EXIT:
    case AppKeys::PREVIOUS:
    case BACK_KEY:
        endDialog(CANCELLED);
        break;
    default:
        break;
    }
    return true;
}

int OptionsListDialog::doMenu() {
    int result = doModal();
    // Runs for a cancelled list as well.
    handleResult(unsigned(result));
    return result;
}
