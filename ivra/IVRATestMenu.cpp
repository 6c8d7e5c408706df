/*
 * Joins the porting layer's menu to one listener at a time, passed through the call-back as user
 * data, and reads rows from the descriptor the layer returned.
 */
#include "ivra/IVRATestMenu.h"

#include "ivra/AnyTestMenuListener.h"
#include "porting/system/zaz_production_protocol.h"

void ivraTestMenuExecuteCallback(uint32_t action, ZAZ_TestMenuActionData* data, void* userData) {
    if (userData != nullptr) static_cast<AnyTestMenuListener*>(userData)->menuExecuteAction(action, data);
}

IVRATestMenu::IVRATestMenu() : m_menu(nullptr), m_opened(false), m_open(false), m_callback{ivraTestMenuExecuteCallback, nullptr},
      m_pinChecker(static_cast<unsigned>(ZAZ_TestMenuPin())) {}

IVRATestMenu::~IVRATestMenu() { close(); }

bool IVRATestMenu::open(AnyTestMenuListener& listener) {
    // The close clears the old listener, so it has to come before the new one is installed.
    if (m_opened) close();
    m_callback.userData = &listener;
    m_menu = ZAZ_TestMenuOpen(&m_callback, &listener);
    m_opened = true;
    m_open = true;
    return m_menu != nullptr;
}

bool IVRATestMenu::close() {
    // m_opened stays set after the first open, so a repeated close, the destructor's included,
    // reaches the porting layer again.
    if (!m_opened) return false;
    m_open = false;
    int result = ZAZ_TestMenuClose();
    // The porting layer keeps the call-back after its close: a listener that goes away after the
    // close must not be called.
    zaz_test_menu_set_listener(nullptr);
    return result != 0;
}

const char* IVRATestMenu::title() const { return m_menu != nullptr ? m_menu->title : nullptr; }

unsigned IVRATestMenu::size() const { return m_menu != nullptr && m_menu->items != nullptr ? m_menu->count : 0; }

IVRATestMenu::Item IVRATestMenu::item(unsigned index) const {
    if (index >= size()) return Item(nullptr, index);
    return Item(&m_menu->items[index], index);
}

bool IVRATestMenu::Item::verify(ZAZ_keypressId key) const {
    return active() && m_row->verifier != nullptr && m_row->verifier(static_cast<int>(key));
}

bool IVRATestMenu::Item::action(ZAZ_keypressId key) const {
    // verify also proves that the row and its action exist, so both can be used below without a
    // test.
    if (!verify(key)) return false;
    m_row->action(static_cast<int>(m_index), static_cast<int>(key), m_row->userData);
    return true;
}
