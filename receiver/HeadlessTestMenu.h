// HeadlessTestMenu: what the UI application does for the hidden factory test menu, on a receiver
// that runs without one. It watches the keys for the test-menu PIN (typed on the remote control,
// or by the console's "testmenu"), opens the porting layer's menu (which registers the production
// commands: "channel", "hdd", "startfti", ...) and drives it as the menu dialog would: the cursor
// moves with UP and DOWN (the item left is given the leave key first), the other keys the item's
// verifier lets through go to the item's action, the items' requests to press OK at once or after
// a time are carried out, and Exit closes the menu; a factory reset asked for by the menu is
// performed on closing (the settings restored, then the box reset).
//
// While a screen of the UI watches the digits for the PIN itself (zaz_test_menu_pin_watched_by_ui)
// the PIN is left to it. The keys reach it before the middleware's remote control, which it hands every key the menu
// does not take. The menu's work runs on a thread of its own ("HeadlessTestMenu"), as the
// dialog's runs on the UI thread: the key threads and the items' requests only queue it.
#ifndef RECEIVER_HEADLESSTESTMENU_H
#define RECEIVER_HEADLESSTESTMENU_H

#include "porting/system/zaz_keys.h"
#include "porting/system/zaz_test_menu.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

class HeadlessTestMenu {
public:
    HeadlessTestMenu() = default;
    // Stops the thread; the key call-back must have been taken back before (see install).
    ~HeadlessTestMenu();

    // Starts the thread and puts the menu's key watch in front of the key call-back installed now
    // (the remote control's, once start-up is complete). The watch stays for the life of the
    // process.
    void install();

    // Whether the menu is open (the thread's view).
    bool isOpen();

private:
    HeadlessTestMenu(const HeadlessTestMenu&) = delete;
    HeadlessTestMenu& operator=(const HeadlessTestMenu&) = delete;

    struct Work {
        enum Kind { OPEN, KEY, PRESS_OK, MOVE_CURSOR, QUIT } kind;
        int value;
    };

    static void keyWatch(ZAZ_keypressId key, void* self);
    static void menuAction(uint32_t action, ZAZ_TestMenuActionData* data, void* self);
    void queue(Work work);
    void run();
    void open();
    void key(int key);
    void pressOk();
    void close();

    ZAZ_KeypressCallback m_next = {nullptr, nullptr};
    std::string m_typed;  // the digits typed last (key threads, under m_lock)

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Work> m_work;
    bool m_timerSet = false;
    std::chrono::steady_clock::time_point m_timer;
    bool m_open = false;
    std::thread m_thread;

    // The thread's own.
    ZAZ_TestMenuDescriptor* m_menu = nullptr;
    int m_cursor = 0;
};

#endif
