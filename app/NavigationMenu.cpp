#include "app/NavigationMenu.h"

#include "app/AnyNavigationCodes.h"
#include "utilities/QuoltTracer.h"

#include <cstring>

namespace {

// Where the focus went, for the console.
QuoltTracer s_tracer("app/navigationmenu", false);

const NavigationMenu::Entry kMainEntries[] = {
    {6, 898, "Programme guide"},
    {31, 1008, "Channel list"},
    // Offered only where the navigator opens the recordings library (a recording build).
    {41, 671, "Recordings library"},
    // The recording profile opens its timers list from the menu with a code of its own; where
    // that is not handled, the timers key's code stands for the entry.
    {43, 684, "Timers"},
    {42, 684, "Timers"},
    {21, 2007, "Media browser"},
    {22, 2008, "Internet"},
    {54, 2009, "Recommendations"},
    {NavigationMenu::SETTINGS_MENU_CODE, 2006, "Settings"},
    {NavigationMenu::INSTALLATION_MENU_CODE, 342, "Installation"},
};

const NavigationMenu::Entry kSettingsEntries[] = {
    {29, 982, "Language"},
    {44, 35, "Favourites"},
    {30, 2010, "IP settings"},
    {33, 460, "Configuration"},
    // Offered only where the navigator opens the recording settings (a recording build).
    {34, 1106, "Recordings"},
    {55, 2011, "Build information"},
};

const NavigationMenu::Entry kInstallationEntries[] = {
    {16, 1085, "Automatic channel scan"},
    {17, 915, "Manual channel scan"},
    {20, 388, "First time installation"},
};

}  // namespace

const NavigationMenu::Entry* NavigationMenu::entries(int menuCode, int& count) {
    switch (menuCode) {
        case MAIN_MENU_CODE:
            count = int(sizeof kMainEntries / sizeof kMainEntries[0]);
            return kMainEntries;
        case SETTINGS_MENU_CODE:
        case SETTINGS_MENU_NO_RETURN_CODE:
            count = int(sizeof kSettingsEntries / sizeof kSettingsEntries[0]);
            return kSettingsEntries;
        case INSTALLATION_MENU_CODE:
            count = int(sizeof kInstallationEntries / sizeof kInstallationEntries[0]);
            return kInstallationEntries;
        default:
            count = 0;
            return nullptr;
    }
}

int NavigationMenu::layoutFor(int menuCode) {
    switch (menuCode) {
        case SETTINGS_MENU_CODE:
        case SETTINGS_MENU_NO_RETURN_CODE:
            return SETTINGS_MENU_LAYOUT;
        case INSTALLATION_MENU_CODE:
            return INSTALLATION_MENU_LAYOUT;
        default:
            return MAIN_MENU_LAYOUT;
    }
}

NavigationMenu::NavigationMenu(UIFramework& framework, SVGContext& context, int menuCode, const AnyNavigationCodes& codes)
    : MyMenu(framework, context, layoutFor(menuCode)), m_menuCode(menuCode) {
    switch (menuCode) {
        case MAIN_MENU_CODE:
            setTitle(MAIN_MENU_TITLE_STRING);
            break;
        case INSTALLATION_MENU_CODE:
            setTitle(342);
            break;
        default:
            setTitle(SETTINGS_TITLE_STRING);
            break;
    }
    int count = 0;
    const Entry* table = entries(menuCode, count);
    for (int i = 0; i < count; ++i) {
        const Entry& e = table[i];
        if (!codes.isNavigationCodeHandled(e.code)) continue;
        // Entries of one text stand for one screen: the first handled one is shown.
        bool shown = false;
        for (int j = 0; j < i && !shown; ++j) shown = table[j].stringId == e.stringId && std::strcmp(table[j].text, e.text) == 0 && codes.isNavigationCodeHandled(table[j].code);
        if (shown) continue;
        // The UI string when the table has it, the entry's own text otherwise.
        if (e.stringId < 0 || !appendSVGMenuItem(e.code, e.stringId, nullptr)) appendSVGMenuItem(e.code, UString(e.text), nullptr);
    }
}

int NavigationMenu::run() {
    if (numItems() == 0) return NONE;
    int result = doMenu();
    if (result >= 0) return result;
    if (result == STANDBY) return STANDBY;
    return m_menuCode == SETTINGS_MENU_CODE ? int(MAIN_MENU_CODE) : int(NONE);
}

bool NavigationMenu::preHandleKeyPressMessage(const UIKeyPressMessage& message) {
    int before = getSelectedItemIndex();
    bool used = MyMenu::preHandleKeyPressMessage(message);
    int after = getSelectedItemIndex();
    SVGMenuItem* item = after != before ? getSVGMenuItemFromIndex(after) : nullptr;
    if (item != nullptr) trace_output(&s_tracer, 3, 1, 0, trace_string("menu %d: focus on %d\n", m_menuCode, item->id()));
    return used;
}
