/*
 * Lets the viewer set the menu lock, the guidance mode and the parental rating, and open the
 * dialog that changes the PIN. init() builds four rows from one table and fills the three
 * selection boxes from the preferences. Left and right move the focused box and hand its new
 * selection to the preferences in memory, while "select" matters on the PIN row alone. That row
 * runs a second modal dialog on top and switches the menu's help mode around it.
 */
#include "app/ParentalSettingsDialog.h"

#include "app/AppKeys.h"
#include "app/ConfigurationDialog.h"
#include "app/PasswordChangeDialog.h"
#include "app/UserPreferences.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

namespace {

// The module's tracer: a new parental rating (level 3).
QuoltTracer s_tracer("app/ParentalSettingsDialog", true);

// Pairs of item id and string id ending at string 0. The ids are the preference's own values, so a
// selected id goes to setMenuLock() unchanged.
const int kMenuLockItems[] = {UserPreferences::MENU_LOCK_DISABLED, 135, UserPreferences::MENU_LOCK_ALL, 1025, UserPreferences::MENU_LOCK_INSTALLATION, 342, 0, 0};
// The ids are cast directly to GuidanceControl when the row changes.
const int kGuidanceItems[] = {0, 135, 1, 26, 0, 0};
// No age limit ("Disabled"); the ages of 4 to 18 follow it, shown as their numbers.
const int kParentalRatingItems[] = {int(PARENTAL_RATING_NONE), 135, 0, 0};
const int kSetPinButtonString = 97;

// One row: its label's rectangle, id and string, its control's rectangle and its help mode.
struct ParentalRow {
    const char* text;
    int id;
    int textId;
    const char* control;
    int helpMode;
};
// Kept in the order of the Row enum, since init() uses the row number as the index.
const ParentalRow kParentalRows[ParentalSettingsDialog::ROWS] = {
    {"menuLockText", 0, 480, "menuLockButton", ConfigurationDialog::MODE_MENU_LOCK},
    {"guidanceText", 0, 65, "guidanceButton", ConfigurationDialog::MODE_GUIDANCE},
    {"parentalRatingText", 0, 2016, "parentalRatingButton", ConfigurationDialog::MODE_PARENTAL_RATING},
    {"setPinText", 1, 202, "setPinButton", ConfigurationDialog::MODE_SET_PIN},
};

}  // namespace

ParentalSettingsDialog::ParentalSettingsDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, AnyConfigModeHost& host, bool owned)
    : ConfigurationSubDialog(framework, context, LAYOUT, preferences, host, owned, ROWS),
      m_menuLock(framework, context),
      m_guidance(framework, context),
      m_parentalRating(framework, context),
      m_setPin(framework, context) {}

// Detaches the rows while the member controls still exist, as the base destructor runs after they
// are gone.
ParentalSettingsDialog::~ParentalSettingsDialog() { detachRows(); }

void ParentalSettingsDialog::init() {
    SVGWidgetDialog::init();
    // Changes stay in memory: the configuration menu below writes them when it closes.
    openRows(TITLE_STRING);
    for (int row = 0; row < ROWS; ++row) {
        const ParentalRow& r = kParentalRows[row];
        createRowLabel(row, r.id, r.text, r.textId);
        UIWindow* control = nullptr;
        switch (Row(row)) {
        case MENU_LOCK_ROW:
            create(m_menuLock, r.control, kMenuLockItems, m_preferences->getMenuLock());
            control = &m_menuLock;
            break;
        case GUIDANCE_ROW:
            create(m_guidance, r.control, kGuidanceItems, int(m_preferences->getGuidanceMode()));
            control = &m_guidance;
            break;
        case PARENTAL_RATING_ROW:
            // The box starts on "Disabled" because the table holds no ages yet; a stored age could
            // not be found among its items at this point.
            create(m_parentalRating, r.control, kParentalRatingItems, int(PARENTAL_RATING_NONE));
            if (m_parentalRating.isCreated()) {
                // Each age is its own item id, so age 12 is item 12 and is stored as 12. Ages 4 to
                // 18 add 15 items to the one from the table.
                for (int age = UserPreferences::MINIMUM_PARENTAL_AGE; age <= UserPreferences::MAXIMUM_PARENTAL_AGE; ++age)
                    m_parentalRating.appendItem(age, UString::fromInt(age));
                // Must follow the loop, which adds the item that a stored age selects.
                m_parentalRating.setSelectedItemWithId(int(m_preferences->getParentalRating()));
            }
            control = &m_parentalRating;
            break;
        case SET_PIN_ROW:
            create(m_setPin, r.control, kSetPinButtonString);
            control = &m_setPin;
            break;
        }
        // Every case above sets the control. A row added to the enum needs a case of its own, or a
        // null pointer is dereferenced here.
        attachRow(row, *control, r.helpMode);
    }
    for (SVGSelectionBox* box : {&m_menuLock, &m_guidance, &m_parentalRating}) box->setCyclicNavigation(true);
    focusFirstRow();
}

void ParentalSettingsDialog::destroy() {
    // Detaching comes before the controls are destroyed, and these go in the reverse order of
    // their creation.
    detachRows();
    if (m_setPin.isCreated()) m_setPin.destroy();
    for (SVGSelectionBox* box : {&m_parentalRating, &m_guidance, &m_menuLock}) {
        if (box->isCreated()) box->destroy();
    }
    closeRows();
    SVGWidgetDialog::destroy();
}

// The guidance and rating boxes keep their look; just the menu lock box and the PIN button change.
void ParentalSettingsDialog::setWidgetActiveState(bool active) {
    if (m_menuLock.isCreated()) m_menuLock.setActive(active);
    if (m_setPin.isCreated()) m_setPin.setActive(active);
}

bool ParentalSettingsDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() != UIKeyPressMessage::MessageType) return SVGWidgetDialog::handleMessage(message);
    const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
    // Shared keys come first, so a key handled there never reaches the rows.
    if (handleSharedKey(key.key())) return true;
    switch (key.key()) {
    case ZAZ_KEY_LEFT:
    case ZAZ_KEY_RIGHT: return onLeftPress(key);
    case ZAZ_KEY_UP:
    case ZAZ_KEY_DOWN: moveBetweenRows(key); return true;
    case ZAZ_KEY_SELECT: return onSelectPress();
    default: return SVGWidgetDialog::handleMessage(message);
    }
}

// Serves both left and right. The box takes the key before its selection is read, otherwise the
// preference would get the previous item. On the PIN row the key is consumed without effect.
bool ParentalSettingsDialog::onLeftPress(const UIKeyPressMessage& key) {
    switch (focusedRow()) {
    case MENU_LOCK_ROW:
        m_controlGroup.handleKeyPressMessage(key);
        m_preferences->setMenuLock(m_menuLock.getSelectedItemId());
        break;
    case GUIDANCE_ROW:
        // Switches the MHEG PIN protection at once; stored when the menu closes.
        m_controlGroup.handleKeyPressMessage(key);
        m_preferences->setGuidanceMode(GuidanceControl(m_guidance.getSelectedItemId()));
        break;
    case PARENTAL_RATING_ROW:
        // The applications read the new limit at once; stored when the menu closes.
        m_controlGroup.handleKeyPressMessage(key);
        m_preferences->setParentalRating(ParentalRatingCode(m_parentalRating.getSelectedItemId()));
        trace_output(&s_tracer, 3, 1, 0, trace_string("parental rating %d\n", m_parentalRating.getSelectedItemId()));
        break;
    default: break;
    }
    return true;
}

bool ParentalSettingsDialog::onSelectPress() {
    if (focusedRow() != SET_PIN_ROW) return true;
    // The help shows the PIN change while that dialog is open and returns to the row's own text
    // afterwards.
    m_menu->setConfigMode(ConfigurationDialog::MODE_PIN_CHANGE);
    {
        // The inner block destroys this dialog before the help mode is set back.
        PasswordChangeDialog change(m_framework, context(), *m_preferences, *this);
        setWidgetActiveState(false);
        // The result is not used: a cancelled change and a completed one continue in the same way,
        // with the controls active again.
        change.doModal();
        setWidgetActiveState(true);
    }
    m_menu->setConfigMode(ConfigurationDialog::MODE_SET_PIN);
    return true;
}
