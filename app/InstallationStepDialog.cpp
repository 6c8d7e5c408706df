#include "app/InstallationStepDialog.h"

#include "ivra/IVRAControlInterface.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"

InstallationStepDialog::InstallationStepDialog(UIFramework& framework, SVGContext& context, int layout)
    : SVGWidgetDialog(framework, context, layout),
      m_title(framework, context),
      m_welcome(framework, context),
      m_chooseIcon(framework, context),
      m_chooseLabel(framework, context),
      m_selectIcon(framework, context),
      m_selectLabel(framework, context),
      m_chooser(framework, context) {}

InstallationStepDialog::~InstallationStepDialog() {}

bool InstallationStepDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType && static_cast<const UIKeyPressMessage&>(message).key() == ZAZ_KEY_POWER) {
        endDialog(0);
        return true;
    }
    return SVGWidgetDialog::handleMessage(message);
}

void InstallationStepDialog::createStepWidgets(int welcomeId, int chooseId, bool labelColoursFromLayout) {
    if (const RectangleDescription* r = place(UString("dialogTitle"))) {
        for (int state = 0; state < 4; ++state) m_title.setSVGName(SVGWindow::WIDGET_STATE(state), TITLE_LAYOUT);
        m_title.overrideTextColours(r->strokeColour, r->fillColour);
        m_title.create(0, TITLE_STRING, r->rect, 1, this);
    }
    auto label = [this, labelColoursFromLayout](SVGTextBox& box, const char* name, int textId) {
        const RectangleDescription* r = place(UString(name));
        if (r == nullptr) return;
        box.setFocus(false);
        box.setScrollUpKey(NO_KEY);
        box.setScrollDownKey(NO_KEY);
        if (labelColoursFromLayout) box.overrideTextColours(r->strokeColour, r->fillColour);
        box.create(0, textId, r->rect, 1, this);
    };
    label(m_welcome, "welcomeLabel", welcomeId);
    create(m_chooseIcon, UString("chooseIcon"), CHOOSE_IMAGE);
    label(m_chooseLabel, "chooseLabel", chooseId);
    create(m_selectIcon, UString("selectIcon"), SELECT_IMAGE);
    label(m_selectLabel, "selectLabel", CONTINUE_STRING);
}

void InstallationStepDialog::createChooser(const char* name, const int* items, int selectedId) {
    create(m_chooser, UString(name), items, selectedId);
    if (m_chooser.isCreated()) m_chooser.setFocus(true);
}

void InstallationStepDialog::setDisplayScalingMode(int mode) {
    IVRAControlInterface* api = m_framework.uiControlInterface();
    if (api != nullptr) api->setDisplayScalingMode(DisplayScalingConversionMode(mode));
}

void InstallationStepDialog::hideChooserNow() {
    if (m_chooser.isCreated()) m_chooser.setVisible(false);
    m_framework.updateDisplay();
}

void InstallationStepDialog::destroy() {
    for (SVGWindow* w : {static_cast<SVGWindow*>(&m_title), static_cast<SVGWindow*>(&m_welcome), static_cast<SVGWindow*>(&m_chooseIcon),
                         static_cast<SVGWindow*>(&m_chooseLabel), static_cast<SVGWindow*>(&m_selectIcon), static_cast<SVGWindow*>(&m_selectLabel),
                         static_cast<SVGWindow*>(&m_chooser)}) {
        if (w->isCreated()) w->destroy();
    }
    SVGWidgetDialog::destroy();
}
