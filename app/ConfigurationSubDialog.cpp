#include "app/ConfigurationSubDialog.h"

#include "app/AppKeys.h"
#include "app/UserPreferences.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"

ConfigurationSubDialog::ConfigurationSubDialog(UIFramework& framework, SVGContext& context, int layout, UserPreferences& preferences,
                                               AnyConfigModeHost& host, bool owned, int rows)
    : SVGWidgetDialog(framework, context, layout),
      m_preferences(&preferences),
      m_menu(&host),
      m_labelGroup(framework, ZAZ_KEY_DOWN, ZAZ_KEY_UP),
      m_controlGroup(framework, ZAZ_KEY_DOWN, ZAZ_KEY_UP),
      m_title(framework, context),
      m_ownedMenu(owned ? &host : nullptr) {
    for (int row = 0; row < rows; ++row) m_labels.emplace_back(framework, context);
}

ConfigurationSubDialog::~ConfigurationSubDialog() { detachRows(); }

void ConfigurationSubDialog::openRows(int titleString) {
    m_writesWereHeld = m_preferences->writesDeferred();
    m_preferences->deferWrites(true);
    m_row = 0;
    create(m_title, "dialogTitle", titleString, 1);
    m_rowAt.clear();
    m_helpModes.clear();
}

void ConfigurationSubDialog::createRowLabel(int row, int windowId, const char* name, int textId) {
    // addLabel starts the next row: the label gets windowId.
    m_row = windowId - 1;
    addLabel(m_labels[size_t(row)], name, textId);
}

void ConfigurationSubDialog::attachRow(int row, UIWindow& control, int helpMode) {
    SVGTextBox& text = m_labels[size_t(row)];
    if (text.isCreated()) m_labelGroup.attachChildTarget(text);
    if (!control.isCreated()) return;
    m_controlGroup.attachChildTarget(control);
    m_rowAt.push_back(row);
    m_helpModes.push_back(helpMode);
}

void ConfigurationSubDialog::focusFirstRow() {
    m_labelGroup.setFocus(true);
    m_controlGroup.setFocus(true);
    m_labelGroup.setSelectedChildTarget(0);
    m_controlGroup.setSelectedChildTarget(0);
}

void ConfigurationSubDialog::detachRows() {
    m_controlGroup.detachAllChildTargets();
    m_labelGroup.detachAllChildTargets();
}

void ConfigurationSubDialog::closeRows() {
    detachRows();
    for (auto label = m_labels.rbegin(); label != m_labels.rend(); ++label) {
        if (label->isCreated()) label->destroy();
    }
    if (m_title.isCreated()) m_title.destroy();
    m_preferences->deferWrites(m_writesWereHeld);
}

int ConfigurationSubDialog::focusedRow() const {
    int position = m_controlGroup.getSelectedTargetIndex();
    return position >= 0 && position < controlCount() ? m_rowAt[size_t(position)] : -1;
}

void ConfigurationSubDialog::moveBetweenRows(const UIKeyPressMessage& key) {
    m_controlGroup.handleKeyPressMessage(key);
    m_labelGroup.handleKeyPressMessage(key);
    int position = m_controlGroup.getSelectedTargetIndex();
    if (position >= 0 && position < controlCount()) m_menu->setConfigMode(m_helpModes[size_t(position)]);
}

bool ConfigurationSubDialog::handleSharedKey(ZAZ_keypressId key) {
    switch (key) {
    case AppKeys::EXIT:
    case AppKeys::MENU:
    case ZAZ_KEY_POWER: return relayKeypressAndExit(key);
    case AppKeys::PREVIOUS:
    case AppKeys::BACK: endDialog(0); return true;
    case AppKeys::INFO:
    case AppKeys::MUTE: m_menu->passDownKey(UIKeyPressMessage(key)); return true;
    default: return false;
    }
}

bool ConfigurationSubDialog::relayKeypressAndExit(ZAZ_keypressId key) {
    endDialog(0);
    m_framework.pushFrontMessage(new UIKeyPressMessage(key));
    return true;
}
