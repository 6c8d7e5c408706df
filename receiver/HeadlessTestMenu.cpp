#include "receiver/HeadlessTestMenu.h"

#include "diagnostics/FactorySettings.h"
#include "porting/system/zaz_hardware_state.h"
#include "porting/system/zaz_production_protocol.h"
#include "porting/system/zaz_remote_control.h"

#include <cstring>

namespace {

enum { KEY_ZERO = 512, KEY_NINE = 521, KEY_UP = 522, KEY_DOWN = 523, KEY_OK = 526, KEY_EXIT = 528 };

}  // namespace

HeadlessTestMenu::~HeadlessTestMenu() {
    queue(Work{Work::QUIT, 0});
    if (m_thread.joinable()) m_thread.join();
}

void HeadlessTestMenu::install() {
    m_thread = std::thread([this] { run(); });
    m_next = zaz_keys_current_callback();
    ZAZ_RemoteRegisterKeypressFunction(keyWatch, this);
}

bool HeadlessTestMenu::isOpen() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_open;
}

// On the key's thread. While the menu is open it takes every key; otherwise the key goes on to
// the remote control, and the digits are watched for the PIN.
void HeadlessTestMenu::keyWatch(ZAZ_keypressId key, void* self) {
    HeadlessTestMenu& menu = *static_cast<HeadlessTestMenu*>(self);
    {
        std::lock_guard<std::mutex> hold(menu.m_lock);
        if (menu.m_open) {
            menu.m_work.push_back(Work{Work::KEY, static_cast<int>(key)});
            menu.m_wake.notify_one();
            return;
        }
        if (key >= KEY_ZERO && key <= KEY_NINE && zaz_test_menu_pin_watched_by_ui()) {
            // A screen of the UI opens its own menu dialog on the PIN.
            menu.m_typed.clear();
        } else if (key >= KEY_ZERO && key <= KEY_NINE) {
            menu.m_typed += static_cast<char>('0' + (key - KEY_ZERO));
            const char* pin = zaz_test_menu_pin_text();
            size_t length = std::strlen(pin);
            if (menu.m_typed.size() > length) menu.m_typed.erase(0, menu.m_typed.size() - length);
            if (menu.m_typed == pin) {
                menu.m_typed.clear();
                menu.m_work.push_back(Work{Work::OPEN, 0});
                menu.m_wake.notify_one();
            }
        } else {
            menu.m_typed.clear();
        }
    }
    if (menu.m_next.function != nullptr) menu.m_next.function(key, menu.m_next.data);
}

// The items' requests, on whatever thread runs the item (the menu's, the console's for a
// production command, the IP monitor's): each is queued for the menu's thread.
void HeadlessTestMenu::menuAction(uint32_t action, ZAZ_TestMenuActionData* data, void* self) {
    HeadlessTestMenu& menu = *static_cast<HeadlessTestMenu*>(self);
    int index = data != nullptr ? data->index : 0;
    int parameter = data != nullptr ? data->parameter : 0;
    switch (action) {
    case ZAZ_TEST_MENU_PRESS_OK:
        menu.queue(Work{Work::PRESS_OK, 0});
        break;
    case ZAZ_TEST_MENU_TIMER: {
        std::lock_guard<std::mutex> hold(menu.m_lock);
        menu.m_timerSet = true;
        menu.m_timer = std::chrono::steady_clock::now() + std::chrono::milliseconds(parameter > 0 ? parameter : 0);
        menu.m_wake.notify_one();
        break;
    }
    case ZAZ_TEST_MENU_MOVE_CURSOR:
        menu.queue(Work{Work::MOVE_CURSOR, index});
        break;
    default:
        // Redraw, show and hide: there is no screen to draw the menu on.
        break;
    }
}

void HeadlessTestMenu::queue(Work work) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_work.push_back(work);
    m_wake.notify_one();
}

void HeadlessTestMenu::run() {
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        if (m_work.empty()) {
            if (m_timerSet) {
                if (m_wake.wait_until(hold, m_timer) == std::cv_status::timeout && m_work.empty() && m_timerSet &&
                    std::chrono::steady_clock::now() >= m_timer) {
                    m_timerSet = false;
                    m_work.push_back(Work{Work::PRESS_OK, 0});
                }
            } else {
                m_wake.wait(hold);
            }
            continue;
        }
        Work work = m_work.front();
        m_work.pop_front();
        if (work.kind == Work::QUIT) return;
        hold.unlock();
        switch (work.kind) {
        case Work::OPEN: open(); break;
        case Work::KEY: key(work.value); break;
        case Work::PRESS_OK: pressOk(); break;
        case Work::MOVE_CURSOR:
            if (work.value >= 0 && work.value < ZAZ_TEST_MENU_ITEMS) m_cursor = work.value;
            break;
        case Work::QUIT: break;
        }
        hold.lock();
    }
}

void HeadlessTestMenu::open() {
    if (m_menu != nullptr && isOpen()) return;
    ZAZ_TestMenuListenerPair listener{menuAction, this};
    m_menu = ZAZ_TestMenuOpen(&listener, this);
    m_cursor = 0;
    std::lock_guard<std::mutex> hold(m_lock);
    m_open = m_menu != nullptr;
}

// A key on the selected item: refused unless its verifier lets it through; UP and DOWN give the
// item the leave key and move the cursor; Exit closes the menu; any other key is the item's.
void HeadlessTestMenu::key(int key) {
    if (m_menu == nullptr || !isOpen()) return;
    if (key == KEY_EXIT) {
        close();
        return;
    }
    ZAZ_TestMenuItem& item = m_menu->items[m_cursor];
    if (item.verifier != nullptr && !item.verifier(key)) return;
    int count = static_cast<int>(m_menu->count);
    if (key == KEY_UP || key == KEY_DOWN) {
        if (item.action != nullptr) item.action(m_cursor, ZAZ_TEST_MENU_LEAVE_KEY, item.userData);
        m_cursor = (m_cursor + (key == KEY_DOWN ? 1 : count - 1)) % count;
        return;
    }
    if (item.action != nullptr) item.action(m_cursor, key, item.userData);
}

void HeadlessTestMenu::pressOk() {
    if (m_menu == nullptr || !isOpen()) return;
    ZAZ_TestMenuItem& item = m_menu->items[m_cursor];
    if (item.action != nullptr) item.action(m_cursor, KEY_OK, item.userData);
}

// Closing reports whether the factory reset item asked for a reset, which is done here.
void HeadlessTestMenu::close() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_open = false;
        m_timerSet = false;
    }
    if (ZAZ_TestMenuClose() != 1) return;
    factorySettings(nullptr, nullptr);
    ZAZ_HardwareReset();
}
