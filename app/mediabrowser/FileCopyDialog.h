// FileCopyDialog: the modal progress dialog of one background copy or move (layout 256
// "DialogFileCopy.svg"): "Copying..." or "Moving...", "Please wait...", a bar of the whole
// percent done and "menu" to cancel. It ends with 0 when the operation reported its end (also
// after a cancellation) and with -1 when it could not start. A removable drive pulled from under
// the source or the destination cancels the operation and sets the disconnected flag with that
// drive's number. The owner reads the final state afterwards. UI thread only.
#ifndef APP_MEDIABROWSER_FILECOPYDIALOG_H
#define APP_MEDIABROWSER_FILECOPYDIALOG_H

#include "app/SVGWidgetDialog.h"
#include "ivra/IVRABackgroundFileOperation.h"
#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGProgressBar.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "ui_framework_src/UIBackgroundFileOperation.h"

class FileCopyDialog : public SVGWidgetDialog {
public:
    enum : int { LAYOUT = 256, BACKGROUND_LAYOUT = 234, START_FAILED = -1, ENDED = 0 };

    // Takes the filter.
    FileCopyDialog(UIFramework& framework, SVGContext& context, const IVRAFilePath& source, const IVRAFilePath& destinationFolder,
                   AnyIVRAFileFilter* filter, bool move);
    ~FileCopyDialog() override;

    bool create() override;
    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;
    bool onKeyPress(const UIKeyPressMessage& key) override;

    bool isDisconnected() const { return m_disconnected; }
    int disconnectedDrive() const { return m_disconnectedDrive; }
    const IVRAFileOperationDetailedState& finalState() const { return m_finalState; }
    unsigned shownPercent() const { return m_bar.isCreated() ? m_bar.getPercentage() : 0; }

private:
    SVGTextBox m_background, m_title, m_fileName, m_help;
    SVGProgressBar m_bar;
    SVGImage m_menuIcon;
    UIBackgroundFileOperation m_operation;
    IVRAFilePath m_source, m_destinationFolder;
    bool m_disconnected = false;
    int m_disconnectedDrive = -1;
    AnyIVRAFileFilter* m_filter;
    bool m_move;
    IVRAFileOperationDetailedState m_finalState;
};

#endif
