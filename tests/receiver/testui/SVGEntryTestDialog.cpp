/*
 * Runs three text entry boxes as one modal dialog in which a single index, m_focus, decides where
 * keys go. Opening it creates the boxes and focuses the first; each key then goes to the focused
 * box, whose text and cursor are printed afterwards. The exit key never reaches a box: it steps
 * the index on and finally ends the dialog with result 0.
 */
#include "tests/receiver/testui/SVGEntryTestDialog.h"

#include "tests/svg_widgets_src/SVGWidgetFixtures.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/os/zidad_debug.h"

#include <string>

namespace {

// Same order as entries(), since m_focus indexes both.
const char* const kEntryNames[3] = {"date", "pin", "name"};

}  // namespace

// The boxes use a context of their own, which adds m_helper to the given services. Members are
// built in declaration order, so the helper and the context must stay declared ahead of the boxes.
SVGEntryTestDialog::SVGEntryTestDialog(UIFramework& framework, SVGContext& widgets)
    : SVGDialog(framework, widgets, svgwidgetfixtures::kWidgetsDialog),
      m_helper(false, true),
      m_entryContext(widgets.getSVGSupplier(), widgets.getSVGRenderer(), widgets.getPaletteModel(), widgets.getImageSupplier(), widgets.getFontFinder(), &m_helper),
      m_date(framework, m_entryContext),
      m_pin(framework, m_entryContext),
      m_name(framework, m_entryContext) {}

void SVGEntryTestDialog::init() {
    m_date.setEntryMode(SVGTextEntryBox::DATE);
    m_date.create(21, 29, 165, UString("01/01/2000"), IVRARect(40, 40, 340, 80), this);
    m_pin.setMaxNoOfChars(4);
    m_pin.setEntryMode(SVGTextEntryBox::PIN);
    m_pin.create(22, 29, 165, UString(""), IVRARect(40, 100, 340, 140), this);
    m_name.setMaxNoOfChars(8);
    m_name.setEntryMode(SVGTextEntryBox::TEXT);
    m_name.create(23, 29, 165, UString("        "), IVRARect(40, 160, 340, 200), this);
    focus(0);
    ZIDAD_DebugPrintf("svg test ui: entries open\n");
}

bool SVGEntryTestDialog::onKeyPress(const UIKeyPressMessage& key) {
    if (key.key() == ZAZ_KEY_EXIT) {
        if (m_focus == 2) endDialog(0);
        else focus(m_focus + 1);
        return true;
    }
    SVGTextEntryBox& entry = *entries()[m_focus];
    bool handled = entry.handleMessage(key);
    const UString& text = entry.getText();
    ZIDAD_DebugPrintf("svg test ui: %s key %d handled %d text %s cursor %d\n", kEntryNames[m_focus], static_cast<int>(key.key()), handled ? 1 : 0,
                      std::string(text.charArray(), text.byteLength()).c_str(), entry.getCurrentChar());
    return true;
}

void SVGEntryTestDialog::focus(int index) {
    for (int i = 0; i < 3; ++i) entries()[i]->setFocus(i == index);
    m_focus = index;
    ZIDAD_DebugPrintf("svg test ui: focus %s\n", kEntryNames[index]);
}
