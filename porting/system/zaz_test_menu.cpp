#include "porting/system/zaz_test_menu.h"

#include "porting/system/zaz_test_channels.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex g_listenerLock;
ZAZ_TestMenuListenerPair g_listener = {nullptr, nullptr};
std::atomic<const char*> g_values[ZAZ_TEST_MENU_ITEMS];
std::atomic<int> g_cvbs{0};

template <int Kind>
void channelItem(int index, int key, void* userData) {
    testChannel(index, key, userData, Kind);
}

ZAZ_TestMenuItem g_items[ZAZ_TEST_MENU_ITEMS] = {
    {"Front panel key test", "select", 0, nullptr, nullptr, nullptr},
    {"Front panel display test", "select", 0, nullptr, nullptr, nullptr},
    {"Remote Control Test", "select", 0, nullptr, nullptr, nullptr},
    {"Pattern signal test", "select", 0, channelItem<2>, nullptr, nullptr},
    {"CVBS/RGB (pin16) test", "RGB", 1, nullptr, nullptr, nullptr},
    {"TV / Sat (pin 8) test", "SAT", 1, nullptr, nullptr, nullptr},
    {"4:3/16:9 (pin 8) test", "4:3", 1, nullptr, nullptr, nullptr},
    {"Tuner 1 UHF Tuning Test", "select", 0, channelItem<0>, nullptr, nullptr},
    {"Tuner 2 UHF Tuning Test", "select", 0, channelItem<4>, nullptr, nullptr},
    {"HD Tuning Test T2 (Tuner 1)", "select", 0, channelItem<3>, nullptr, nullptr},
    {"HDD read/write test", "select", 0, hddTest, nullptr, nullptr},
    {"USB test", "select", 0, nullptr, nullptr, nullptr},
    {"Network test", "select", 0, nullptr, nullptr, nullptr},
    {"MAC address test", "select", 0, nullptr, nullptr, nullptr},
    {"HDCP test", "select", 0, nullptr, nullptr, nullptr},
    {"Factory reset", "select", 0, nullptr, nullptr, nullptr},
};

const char* initialValue(int index) { return g_items[index].value; }

struct ValuesAtStart {
    ValuesAtStart() {
        for (int i = 0; i < ZAZ_TEST_MENU_ITEMS; ++i) g_values[i] = initialValue(i);
    }
} g_valuesAtStart;

}  // namespace

void zaz_test_menu_set_listener(const ZAZ_TestMenuListenerPair* pair) {
    std::lock_guard<std::mutex> hold(g_listenerLock);
    g_listener = pair != nullptr ? *pair : ZAZ_TestMenuListenerPair{nullptr, nullptr};
}

void zaz_test_menu_send_action(uint32_t action, int32_t index, int32_t parameter) {
    ZAZ_TestMenuListenerPair listener;
    {
        std::lock_guard<std::mutex> hold(g_listenerLock);
        listener = g_listener;
    }
    if (listener.callback == nullptr) return;
    ZAZ_TestMenuActionData data{index, parameter};
    listener.callback(action, &data, listener.userData);
}

void zaz_test_menu_set_value(int index, const char* value) {
    if (index < 0 || index >= ZAZ_TEST_MENU_ITEMS) return;
    g_values[index] = value;
}

const char* zaz_test_menu_value(int index) {
    if (index < 0 || index >= ZAZ_TEST_MENU_ITEMS) return nullptr;
    return g_values[index].load();
}

int zaz_test_menu_cvbs(void) { return g_cvbs; }

void zaz_test_menu_set_cvbs(int cvbs) { g_cvbs = cvbs != 0 ? 1 : 0; }

ZAZ_TestMenuItem* zaz_test_menu_items(void) { return g_items; }
