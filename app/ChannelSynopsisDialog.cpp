/*
 * Shows three fixed texts in a dialog. The constructor only stores them; create() builds the boxes
 * from them, so the dialog can be destroyed and created again with the same content.
 */
#include "app/ChannelSynopsisDialog.h"

ChannelSynopsisDialog::ChannelSynopsisDialog(UIFramework& framework, SVGContext& context, const UString& title, const UString& times,
                                             const UString& text)
    : SVGWidgetDialog(framework, context, LAYOUT),
      m_titleText(title),
      m_timesText(times),
      m_synopsisText(text),
      m_title(framework, context),
      m_time(framework, context),
      m_text(framework, context) {}

// Covers a pane deleted while still on screen.
ChannelSynopsisDialog::~ChannelSynopsisDialog() {
    if (isCreated()) destroy();
}

bool ChannelSynopsisDialog::create() {
    // Must be read before the base call, after which the dialog counts as created; a second
    // create() then leaves the existing boxes alone.
    bool fresh = !isCreated();
    if (!SVGWidgetDialog::create()) return false;
    if (!fresh) return true;
    // Read, never chosen: every text is drawn in the plain state.
    for (SVGTextBox* box : {&m_title, &m_time, &m_text}) box->setFocus(false);
    SVGWidgetDialog::create(m_title, UString("dialogTitle"), m_titleText, 1);
    SVGWidgetDialog::create(m_time, UString("eventTime"), m_timesText, 1);
    SVGWidgetDialog::create(m_text, UString("synopsisText"), m_synopsisText, TEXT_LINES);
    return true;
}

void ChannelSynopsisDialog::destroy() {
    for (SVGTextBox* box : {&m_title, &m_time, &m_text}) {
        // Checked one by one, as a box may not have been created.
        if (box->isCreated()) box->destroy();
    }
    SVGWidgetDialog::destroy();
}
