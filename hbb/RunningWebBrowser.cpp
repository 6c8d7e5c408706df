/*
 * Holds the browser pointer in an atomic; it does not own the browser.
 */
#include "hbb/RunningWebBrowser.h"

#include <atomic>

namespace {
std::atomic<AnyWebBrowser*> s_browser{nullptr};
}

void setRunningWebBrowser(AnyWebBrowser* browser) { s_browser.store(browser); }
AnyWebBrowser* runningWebBrowser() { return s_browser.load(); }
