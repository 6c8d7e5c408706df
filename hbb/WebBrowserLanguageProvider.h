// The system language for the browser through the HbbTV UI interface.
#ifndef HBB_WEBBROWSERLANGUAGEPROVIDER_H
#define HBB_WEBBROWSERLANGUAGEPROVIDER_H

#include "daved/AnyHbbTvUIIF.h"
#include "daved/AnyWebBrowserLanguageProvider.h"

class WebBrowserLanguageProvider : public AnyWebBrowserLanguageProvider {
public:
    explicit WebBrowserLanguageProvider(AnyHbbTvUIIF& ui) : m_ui(ui) {}
    quolt::String getSystemLanguage() override { return quolt::String(m_ui.getSystemLanguage().charArray()); }

private:
    AnyHbbTvUIIF& m_ui;
};

#endif
