#include "app/OptionsListDialog.h"

#include "app/AppKeys.h"
#include "app/DialogTextPlace.h"
#include "ui_framework_src/UIKeyPressMessage.h"

OptionsListDialog::OptionsListDialog(UIFramework& framework, SVGContext& context, DemoApp& app)
    : OptionsListDialog(framework, context, &app, LAYOUT, TITLE_STRING) {}

OptionsListDialog::OptionsListDialog(UIFramework& framework, SVGContext& context, DemoApp* app, int layout, int titleString)
    : SVGDialog(framework, context, layout), m_app(app), m_titleString(titleString), m_title(framework, context) {}

OptionsListDialog::~OptionsListDialog() {}

bool OptionsListDialog::create() {
    bool fresh = !isCreated();
    if (!SVGDialog::create()) return false;
    if (!fresh) return true;
    DialogTextPlace::create(*this, m_title, "dialogTitle", 0, m_titleString);
    for (size_t i = 0; i < m_entries.size(); ++i) createButton(int(i));
    showFocus();
    return true;
}

void OptionsListDialog::init() {
    m_focus = 0;
    showFocus();
}

void OptionsListDialog::destroy() {
    for (Entry& e : m_entries) {
        if (e.button) e.button->destroy();
    }
    m_title.destroy();
    SVGDialog::destroy();
}

// Entry i sits i rows under the first place: "bgTextbox", or a title-high row under the title.
void OptionsListDialog::createButton(int index) {
    IVRARect first;
    const RectangleDescription* place = getDescription(UString("bgTextbox"));
    if (place != nullptr) {
        first = place->rect;
    } else if ((place = getDescription(UString("dialogTitle"))) != nullptr) {
        IVRARect t = place->rect;
        int top = t.bottomRight().y + 2 * BUTTON_GAP;
        first = IVRARect(t.topLeft().x, top, t.bottomRight().x, top + t.height() + BUTTON_GAP);
    } else {
        return;
    }
    int step = first.height() + BUTTON_GAP;
    IVRARect rect(first.topLeft().x, first.topLeft().y + index * step, first.bottomRight().x, first.bottomRight().y + index * step);
    Entry& e = m_entries[size_t(index)];
    if (!e.button) e.button.reset(new SVGButton(m_framework, m_context));
    if (e.stringId >= 0) e.button->create(e.id, e.stringId, rect, this);
    else e.button->create(e.id, e.text, rect, this);
}

void OptionsListDialog::showFocus() {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        SVGButton* b = m_entries[i].button.get();
        if (b != nullptr && b->isCreated()) b->setFocus(int(i) == m_focus);
    }
}

void OptionsListDialog::addButton(int id, int stringId) {
    m_entries.push_back(Entry{id, stringId, UString(""), nullptr});
    if (isCreated()) {
        createButton(int(m_entries.size()) - 1);
        showFocus();
    }
}

void OptionsListDialog::addButton(int stringId) { addButton(int(m_entries.size()), stringId); }

void OptionsListDialog::addButton(int id, const UString& text) {
    m_entries.push_back(Entry{id, -1, text, nullptr});
    if (isCreated()) {
        createButton(int(m_entries.size()) - 1);
        showFocus();
    }
}

void OptionsListDialog::setFocusedIndex(int index) {
    if (index < 0 || index >= int(m_entries.size())) return;
    m_focus = index;
    showFocus();
}

SVGButton* OptionsListDialog::button(int index) {
    if (index < 0 || index >= int(m_entries.size())) return nullptr;
    return m_entries[size_t(index)].button.get();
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
    handleResult(unsigned(result));
    return result;
}
