/*
 * Runs one background copy or move behind a progress dialog. create() builds the widgets, init()
 * starts the operation with the dialog's own handle as the target, and from then on the progress
 * and finished messages are dealt with in handleMessage(). The menu key and the loss of a drive
 * only ask the operation to cancel; the dialog stays up until the finished message, so
 * m_finalState is filled before endDialog(ENDED). When the start fails, init() ends the dialog
 * itself and m_finalState keeps its initial value.
 */
#include "app/mediabrowser/FileCopyDialog.h"

#include "app/AppKeys.h"
#include "app/mediabrowser/MediaBrowserMessages.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("app/mediabrowser/filecopydialog", true);
enum : int { TEXT_CANCEL_OPERATION = 100, TEXT_MOVING = 164, TEXT_COPYING = 225, TEXT_PLEASE_WAIT = 47, IMG_MENU = 48, KEY_MENU = 557 };
}  // namespace

FileCopyDialog::FileCopyDialog(UIFramework& framework, SVGContext& context, const IVRAFilePath& source, const IVRAFilePath& destinationFolder,
                               AnyIVRAFileFilter* filter, bool move)
    : SVGWidgetDialog(framework, context, LAYOUT),
      m_background(framework, context),
      m_title(framework, context),
      m_fileName(framework, context),
      m_help(framework, context),
      m_bar(framework, context),
      m_menuIcon(framework, context),
      m_operation(framework),
      m_source(source),
      m_destinationFolder(destinationFolder),
      m_filter(filter),
      m_move(move) {}

// Frees the filter only when init() has not run; init() sets m_filter to null, after which this
// delete does nothing.
FileCopyDialog::~FileCopyDialog() { delete m_filter; }

bool FileCopyDialog::create() {
    // Must be read before the base call, which may change isCreated(). A repeated create() then
    // returns true without building the child widgets a second time.
    bool fresh = !isCreated();
    if (!SVGDialog::create()) return false;
    if (!fresh) return true;
    // The background is optional: a layout without this place leaves m_background uncreated, which
    // is one reason for the isCreated() checks below.
    if (place(UString("progressBgTextbox")) != nullptr) {
        m_background.setSVGName(SVGWindow::ACTIVE_FOCUSED, BACKGROUND_LAYOUT);
        m_background.setSVGName(SVGWindow::ACTIVE_UNFOCUSED, BACKGROUND_LAYOUT);
        SVGWidgetDialog::create(m_background, UString("progressBgTextbox"), UString(), 4);
    }
    SVGWidgetDialog::create(m_title, UString("progressTitleText"), m_move ? TEXT_MOVING : TEXT_COPYING, 1);
    SVGWidgetDialog::create(m_fileName, UString("progressFileNameText"), TEXT_PLEASE_WAIT, 1);
    SVGWidgetDialog::create(m_bar, UString("progressbar"));
    SVGWidgetDialog::create(m_menuIcon, UString("progressMenuIcon"), IMG_MENU);
    SVGWidgetDialog::create(m_help, UString("progressHelpText"), TEXT_CANCEL_OPERATION, 1);
    for (SVGTextBox* box : {&m_background, &m_title, &m_fileName, &m_help})
        if (box->isCreated()) box->setFocus(false);
    if (m_bar.isCreated()) m_bar.setPercentage(0);
    return true;
}

void FileCopyDialog::init() {
    AnyIVRAFileFilter* filter = m_filter;
    // The dialog gives up the filter before the start call, so the destructor does not delete it,
    // even when the start returns false.
    m_filter = nullptr;
    bool started = m_move ? m_operation.startMove(m_source, m_destinationFolder, filter, targetHandle(), 0)
                          : m_operation.startCopy(m_source, m_destinationFolder, filter, targetHandle(), 0);
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("%s \"%s\" to \"%s\": %s\n", m_move ? "move" : "copy", m_source.getRawPath(), m_destinationFolder.getRawPath(),
                              started ? "started" : "not started"));
    if (!started) endDialog(START_FAILED);
}

void FileCopyDialog::destroy() {
    m_background.destroy();
    m_title.destroy();
    m_fileName.destroy();
    m_help.destroy();
    m_bar.destroy();
    m_menuIcon.destroy();
    SVGDialog::destroy();
}

bool FileCopyDialog::onKeyPress(const UIKeyPressMessage& key) {
    if (key.key() == ZAZ_keypressId(KEY_MENU)) {
        // The worker stops at its next block and posts its end, which closes the dialog.
        m_operation.cancel();
        return true;
    }
    return SVGDialog::onKeyPress(key);
}

bool FileCopyDialog::handleMessage(const UIAnyMessage& message) {
    switch (message.type()) {
    case UIBackgroundFileOperationProgressMessage::MessageType: {
        IVRAFileOperationDetailedState state;
        // The message is only a signal. The numbers come from the operation itself, so a message
        // handled late still shows the current state.
        m_operation.getDetailedState(state);
        if (state.state == IVRAFileOperationDetailedState::IN_PROGRESS && m_bar.isCreated()) {
            // Compared before setPercentage() below, so a line is traced only when the percentage
            // changes. With 2 files done the trace names file 3, the one in work.
            if (unsigned(state.percentDone) != m_bar.getPercentage())
                trace_output(&s_tracer, 3, 1, 0, trace_string("%d%% done, file %d\n", state.percentDone, state.filesDone + 1));
            m_bar.setPercentage(unsigned(state.percentDone));
            m_framework.updateDisplay();
        }
        return true;
    }
    case UIBackgroundFileOperationFinishedMessage::MessageType:
        m_operation.getDetailedState(m_finalState);
        trace_output(&s_tracer, 3, 1, 0, trace_string("ended in state %d, %d files\n", m_finalState.state, m_finalState.filesDone));
        endDialog(ENDED);
        return true;
    case MEDIA_BROWSER_DEVICE_DISCONNECTED_MESSAGE: {
        int drive = static_cast<const MediaBrowserRemovableDeviceDisconnectedMessage&>(message).drive_number();
        // An empty path is not asked for its drive. For a copy from drive 2 to drive 0, losing
        // drive 2 cancels the operation, while losing drive 3 returns false and leaves the message
        // unhandled.
        bool ours = (!m_source.isEmpty() && m_source.getDrive() == drive) || (!m_destinationFolder.isEmpty() && m_destinationFolder.getDrive() == drive);
        if (!ours) return false;
        m_disconnected = true;
        m_disconnectedDrive = drive;
        trace_output(&s_tracer, 3, 1, 0, trace_string("drive %d gone: cancelled\n", drive));
        m_operation.cancel();
        return true;
    }
    default: break;
    }
    return SVGWidgetDialog::handleMessage(message);
}
