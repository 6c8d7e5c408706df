#include "app/SVGFullScreenDialog.h"

#include "app/AppKeys.h"
#include "app/DateTimeBox.h"
#include "app/SVGHelpBar.h"
#include "app/UserPreferences.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "svg_widgets_src/SVGVideoPreview.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"

SVGFullScreenDialog::SVGFullScreenDialog(UIFramework& framework, SVGContext& context, int layoutIndex, UserPreferences& preferences)
    : SVGWidgetDialog(framework, context, layoutIndex), m_preferences(preferences) {}

// The components leave the window tree before they are deleted.
SVGFullScreenDialog::~SVGFullScreenDialog() { deleteComponents(); }

void SVGFullScreenDialog::deleteComponents() {
    if (m_title != nullptr && m_title->isCreated()) m_title->destroy();
    if (m_clock != nullptr && m_clock->isCreated()) m_clock->destroy();
    if (m_videoPreview != nullptr && m_videoPreview->isCreated()) m_videoPreview->destroy();
    if (m_helpBar != nullptr && m_helpBar->isCreated()) m_helpBar->destroy();
    delete m_title;
    delete m_clock;
    delete m_videoPreview;
    delete m_helpBar;
    m_title = nullptr;
    m_clock = nullptr;
    m_videoPreview = nullptr;
    m_helpBar = nullptr;
}

void SVGFullScreenDialog::destroy() { SVGDialog::destroy(); }

void SVGFullScreenDialog::init() {
    m_leftByPrevious = false;
    SVGDialog::init();
    createComponents();
}

IVRARect SVGFullScreenDialog::onScreenRect(const IVRARect& rect) { return inParentClientArea(rect, this); }

void SVGFullScreenDialog::createComponents() {
    m_componentsResult = 0;
    // A component made before is moved to its place again; false when it has yet to be made.
    auto movedAgain = [this](UIWindow* component, const IVRARect& rect) {
        if (component == nullptr || !component->isCreated()) return false;
        m_componentsResult = component->setWindowRect(onScreenRect(rect)) ? 1 : 0;
        return true;
    };
    if (const RectangleDescription* r = getDescription("dialogTitle")) {
        if (!movedAgain(m_title, r->rect)) {
            if (m_title == nullptr) m_title = new SVGTextBox(m_framework, m_context);
            for (int state = 0; state < 4; ++state) m_title->setSVGName(WIDGET_STATE(state), TITLE_LAYOUT);
            m_title->overrideTextColours(r->strokeColour, r->fillColour);
            m_title->create(0, UString(), r->rect, 1, this);
        }
    }
    if (const RectangleDescription* r = getDescription("clockTextBox")) {
        if (!movedAgain(m_clock, r->rect)) {
            if (m_clock == nullptr) m_clock = new DateTimeBox(m_framework, m_context, DateTimeBox::DATE_AND_TIME, true);
            m_clock->overrideTextColours(r->strokeColour, r->fillColour);
            m_clock->setTextAlignment(SVGSurface::TEXT_ALIGN(CLOCK_ALIGNMENT));
            m_clock->create(0, r->rect, this);
            // A clock is read, never chosen: it is drawn in the plain state.
            m_clock->setFocus(false);
        }
    }
    if (const RectangleDescription* r = getDescription("videoPreviewWindow")) {
        if (!movedAgain(m_videoPreview, r->rect)) {
            if (m_videoPreview == nullptr) m_videoPreview = new SVGVideoPreview(m_framework, m_context, true);
            m_videoPreview->create(r->rect, this);
        }
    }
    if (const RectangleDescription* r = getDescription("helpBar")) {
        if (!movedAgain(m_helpBar, r->rect)) {
            if (m_helpBar == nullptr) m_helpBar = new SVGHelpBar(m_framework, m_context, -1);
            m_helpBar->create(*r, this);
        }
    }
}

void SVGFullScreenDialog::setTitle(int textId) {
    if (m_title != nullptr && m_title->isCreated()) m_title->setText(textId);
}

void SVGFullScreenDialog::setTitle(const UString& text) {
    if (m_title != nullptr && m_title->isCreated()) m_title->setText(text);
}

void SVGFullScreenDialog::exit() { endDialog(m_dialogResult); }

bool SVGFullScreenDialog::onExitKey(const UIKeyPressMessage& key) {
    exit();
    m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
    return true;
}

bool SVGFullScreenDialog::exitAndRelayKeypress(const UIKeyPressMessage& key) {
    m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
    exit();
    return true;
}

bool SVGFullScreenDialog::onPrevKey(const UIKeyPressMessage&) {
    m_leftByPrevious = true;
    exit();
    return true;
}

bool SVGFullScreenDialog::onMute(const UIKeyPressMessage&) {
    m_preferences.toggleMute();
    return true;
}

bool SVGFullScreenDialog::onVolumeChanged(const UIKeyPressMessage& key) {
    if (key.key() == AppKeys::VOLUME_UP) m_preferences.increaseVolume();
    else m_preferences.decreaseVolume();
    return true;
}

bool SVGFullScreenDialog::onInfoKey(const UIKeyPressMessage&) {
    if (m_helpBar != nullptr) {
        setWidgetActiveState(false);
        m_helpBar->showExtendedHelp();
        setWidgetActiveState(true);
    }
    return true;
}

bool SVGFullScreenDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
        switch (key.key()) {
        case AppKeys::EPG:
        case AppKeys::MHEG_EPG:
        case AppKeys::TIMERS:
        case AppKeys::PLAYLIST:
        case AppKeys::POWER:
            return exitAndRelayKeypress(key);
        case AppKeys::MENU:
        case AppKeys::EXIT:
            return onExitKey(key);
        case AppKeys::PREVIOUS:
            return onPrevKey(key);
        case AppKeys::INFO:
            return onInfoKey(key);
        case AppKeys::VOLUME_UP:
        case AppKeys::VOLUME_DOWN:
            return onVolumeChanged(key);
        case AppKeys::MUTE:
            return onMute(key);
        default:
            break;
        }
    }
    return SVGDialog::handleMessage(message);
}
