// The engine tests' engine with one window: a plane of its own, the window over all of it, shown
// and focused, the notifications to the call-back given; ended with the object. Made and used on
// the engine's thread (onOneThread).
#ifndef TESTS_PLATFORM_BROWSER_ENGINE_ONEWINDOWENGINE_H
#define TESTS_PLATFORM_BROWSER_ENGINE_ONEWINDOWENGINE_H

#include "platform/browser/engine/DavedEngine.h"
#include "tests/platform/browser/EngineThread.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

struct OneWindowEngine {
    std::vector<uint32_t> plane;
    GOGI_Daved* engine = nullptr;
    GOGI_Screen* screen = nullptr;
    GOGI_DavedWindow* window = nullptr;
    OneWindowEngine(GOGI_NotificationCallback callback, int width, int height) : plane(size_t(width) * height, 0) {
        EXPECT_EQ(0, gogi_init(nullptr));
        EXPECT_EQ(0, gogi_new_screen(width, height, width * 4, 100, plane.data(), nullptr, &screen));
        EXPECT_EQ(0, op_create_daved(&engine, callback, nullptr, nullptr));
        op_run_slice(engine);
        EXPECT_EQ(0, op_create_window(engine, &window, nullptr, screen));
        EXPECT_EQ(0, op_set_window_rect(window, 0, 0, width, height));
        EXPECT_EQ(0, op_show_window(window));
        EXPECT_EQ(0, op_set_focus(window));
    }
    bool until(const std::function<bool()>& done) { return runUntil(engine, screen, done); }
    ~OneWindowEngine() {
        EXPECT_EQ(0, op_close_window(engine, window));
        EXPECT_EQ(0, op_terminate_daved(engine));
        EXPECT_EQ(0, gogi_shutdown());
    }
    OneWindowEngine(const OneWindowEngine&) = delete;
    OneWindowEngine& operator=(const OneWindowEngine&) = delete;
};

#endif
