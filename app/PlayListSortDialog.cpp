/*
 * Shows a pop-up list of sort orders and ends with the id of the chosen one, or -1 when it is left
 * without a choice. The constructors fill the list before any window exists, and init then creates
 * the title and the list and gives the list the focus. Key presses are decided in handleMessage,
 * where the arrows move the selection; other messages go to the base dialog.
 */
#include "app/PlayListSortDialog.h"

#include "app/DialogTextPlace.h"
#include "app/PopUpSelectionList.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("app/playlistsortdialog", false);

}  // namespace

const int PlayListSortDialog::kOrderStrings[9] = {559, 246, 286, 1031, 213, 484, 934, 941, 645};

PlayListSortDialog::PlayListSortDialog(UIFramework& framework, SVGContext& context)
    : PlayListSortDialog(framework, context, kOrderStrings, 9, s_tracer) {}

PlayListSortDialog::PlayListSortDialog(UIFramework& framework, SVGContext& context, const int* orderStrings, int count, QuoltTracer& tracer)
    : SVGDialog(framework, context, LAYOUT), m_tracer(tracer), m_title(framework, context), m_list(framework, context, false) {
    // The item id is the position in the array, so the selected id can be returned as the order
    // without a lookup: the third text id, 286, becomes order 2.
    for (int order = 0; order < count; ++order) appendItem(order, orderStrings[order]);
}

PlayListSortDialog::~PlayListSortDialog() {
    if (m_list.isCreated()) m_list.destroy();
    if (m_title.isCreated()) m_title.destroy();
}

void PlayListSortDialog::init() {
    SVGDialog::init();
    DialogTextPlace::create(*this, m_title, "dialogTitle", 0, TITLE_STRING);
    PopUpSelectionList::create(*this, m_list);
    m_list.setFocus(true);
}

bool PlayListSortDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() != UIKeyPressMessage::MessageType) return SVGDialog::handleMessage(message);
    const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
    switch (int(key.key())) {
    case 522:
    case 523:
        m_list.handleMessage(key);
        trace_output(&m_tracer, 3, 1, 0, trace_string("selects %d\n", m_list.getSelectedItemId()));
        return true;
    case 526: {
        const int order = m_list.getSelectedItemId();
        trace_output(&m_tracer, 3, 1, 0, trace_string("chosen %d\n", order));
        endDialog(order);
        return true;
    }
    case 543:
        // The key is queued again as a new message before the dialog ends, so that whatever
        // handles input next still receives it.
        m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
        endDialog(-1);
        return true;
    case 557:
    case 528:
    case 561:
    case 620: endDialog(-1); return true;
    default: return SVGDialog::handleMessage(message);
    }
}
