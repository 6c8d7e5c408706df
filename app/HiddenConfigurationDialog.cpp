#include "app/HiddenConfigurationDialog.h"

#include "app/BuildInformationDialog.h"
#include "app/LanguageHelper.h"
#include "ivra/IVRAControlInterface.h"
#include "porting/system/zaz_keys.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("app/HiddenConfigurationDialog", false);

const int kHiddenMenuKey = 557, kHiddenBackKey = 620;
}  // namespace

const char* const HiddenConfigurationDialog::TITLE = "Hidden configuration";

HiddenConfigurationDialog::HiddenConfigurationDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences)
    : SVGWidgetDialog(framework, context, LAYOUT), m_preferences(preferences), m_title(framework, context), m_information(framework, context) {}

HiddenConfigurationDialog::~HiddenConfigurationDialog() {}

void HiddenConfigurationDialog::init() {
    SVGWidgetDialog::init();
    m_title.setFocus(false);
    create(m_title, UString("dialogTitle"), UString(TITLE), 1);
    std::string text;
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (control != nullptr) {
        UString build = BuildInformationDialog::informationText(*control);
        if (!build.isEmpty()) text += build.charArray();
        UString country = LanguageHelper(m_framework, m_preferences).countryCodeToVerboseString(control->getCountry());
        text += std::string("\r\nCountry: ") + (country.isEmpty() ? "?" : country.charArray());
    }
    m_shown = text;
    m_information.setFocus(false);
    create(m_information, UString("informationText"), UString(text.c_str()), LINES);
    trace_output(&s_tracer, 3, 1, 0, trace_string("opened\n"));
}

void HiddenConfigurationDialog::destroy() {
    if (m_information.isCreated()) m_information.destroy();
    if (m_title.isCreated()) m_title.destroy();
    SVGWidgetDialog::destroy();
}

bool HiddenConfigurationDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() != UIKeyPressMessage::MessageType) return SVGWidgetDialog::handleMessage(message);
    int key = static_cast<const UIKeyPressMessage&>(message).key();
    if (key == ZAZ_KEY_POWER) m_framework.pushFrontMessage(new UIKeyPressMessage(ZAZ_keypressId(key)));
    if (key == ZAZ_KEY_POWER || key == ZAZ_KEY_EXIT || key == kHiddenMenuKey || key == kHiddenBackKey) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("left\n"));
        endDialog(-1);
        return true;
    }
    return SVGWidgetDialog::handleMessage(message);
}
