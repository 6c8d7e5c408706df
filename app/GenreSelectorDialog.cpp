#include "app/GenreSelectorDialog.h"

#include "app/AppKeys.h"
#include "app/DialogTextPlace.h"
#include "app/GenreHelper.h"
#include "app/PopUpSelectionList.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"

GenreSelectorDialog::GenreSelectorDialog(UIFramework& framework, SVGContext& context, GenreHelper& helper)
    : SVGDialog(framework, context, LAYOUT), m_helper(helper), m_title(framework, context), m_list(framework, context, false) {}

GenreSelectorDialog::~GenreSelectorDialog() {
    if (m_list.isCreated()) m_list.destroy();
    if (m_title.isCreated()) m_title.destroy();
}

void GenreSelectorDialog::appendItem(GenreCode genre) {
    int index = m_list.totalNumberOfItems();
    bool appended = m_list.appendItem(int(genre), m_helper.genreToVerboseString(genre));
    if (appended && genre == m_selected && genre != GENRE_UNCLASSIFIED) m_defaultIndex = index;
}

void GenreSelectorDialog::init() {
    SVGDialog::init();
    DialogTextPlace::create(*this, m_title, "dialogTitle", 0, TITLE_STRING);
    // Items appended before the list existed are drawn now that its rows carry texts.
    PopUpSelectionList::create(*this, m_list);
    if (m_defaultIndex != 0) m_list.setSelectedItem(m_defaultIndex);
    m_list.setFocus(true);
}

bool GenreSelectorDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() != UIKeyPressMessage::MessageType) return SVGDialog::handleMessage(message);
    const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
    switch (key.key()) {
    case AppKeys::UP:
    case AppKeys::DOWN:
        return onUpDownMessage(key);
    case ZAZ_KEY_SELECT:
        return onSelectKey(key);
    case AppKeys::POWER:
        return relayKeypressAndExit(key);
    case AppKeys::MENU:
    case AppKeys::EXIT:
        return onQuit(key);
    default:
        return SVGDialog::handleMessage(message);
    }
}

bool GenreSelectorDialog::onSelectKey(const UIKeyPressMessage&) {
    int id = m_list.getSelectedItemId();
    if (id >= 0) m_selected = GenreCode(id);
    endDialog(0);
    return true;
}

bool GenreSelectorDialog::relayKeypressAndExit(const UIKeyPressMessage& key) {
    m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
    endDialog(-1);
    return true;
}

bool GenreSelectorDialog::onQuit(const UIKeyPressMessage&) {
    endDialog(-1);
    return true;
}

bool GenreSelectorDialog::onUpDownMessage(const UIKeyPressMessage& key) {
    m_list.handleMessage(key);
    return true;
}
