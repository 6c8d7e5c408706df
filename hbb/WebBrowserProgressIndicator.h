// The browser's progress indicator through the HbbTV UI interface.
#ifndef HBB_WEBBROWSERPROGRESSINDICATOR_H
#define HBB_WEBBROWSERPROGRESSINDICATOR_H

#include "daved/AnyHbbTvUIIF.h"
#include "daved/AnyWebBrowserProgressIndicator.h"

// Passes progress calls straight on, the value unchanged. It keeps only a reference, so the UI
// interface must outlive it.
class WebBrowserProgressIndicator : public AnyWebBrowserProgressIndicator {
public:
    explicit WebBrowserProgressIndicator(AnyHbbTvUIIF& ui) : m_ui(ui) {}
    void showProgress(int value) override { m_ui.showProgress(value); }
    void hideProgress() override { m_ui.hideProgress(); }

private:
    AnyHbbTvUIIF& m_ui;
};

#endif
