// The browser's dialog windows: one manager per program, used only on the browser command thread
// (inside engine slices and the commands after them), so it has no lock. Each dialog is kept with
// the engine window whose notification opened it (its parent); a dialog is destroyed only by a
// command queued after the current slice, so that a page may close its own dialog from its script.
#ifndef DAVED_DAVEDDIALOGWINDOWMANAGER_H
#define DAVED_DAVEDDIALOGWINDOWMANAGER_H

#include "daved/DavedDialogWindow.h"

#include <vector>

class DavedDialogWindowManager {
public:
    static DavedDialogWindowManager* getInstance();

    // Engine questions (the notification handler): true when a window was opened for it.
    bool handleAsyncDialogEvent(GOGI_DavedWindow* parent, const GOGI_DialogData* data);
    bool handleAuthenticationEvent(GOGI_DavedWindow* parent, const GOGI_AuthenticationData* data);
    bool handleIMECreateEvent(GOGI_DavedWindow* parent, const GOGI_IMEData* data);
    bool handleIMEUpdateEvent(GOGI_DavedWindow* parent, const GOGI_IMEData* data);
    bool handleAskPermissionEvent(GOGI_DavedWindow* parent, const GOGI_AskPermission* data);
    bool handleDownloadEvent(GOGI_DavedWindow* parent);
    bool handleIMECancelEvent(GOGI_DavedWindow* parent, const GOGI_IMEData* data);
    // question: the user datum of the engine's question that ended (null: the window's first dialog).
    bool handleDialogCancelledEvent(GOGI_DavedWindow* parent, const void* question = nullptr);

    // A custom page window on the page of a layout key; registered, not shown. Closed, it gives
    // the focus to focusBack (null: its parent).
    DavedDialogWindow* createCustomDialogWindow(GOGI_DavedWindow* parent, const char* layoutFile,
                                                GOGI_DavedWindow* focusBack = nullptr);
    // Queues the dialog's destruction (unregistered, then deleted); false without a processor.
    bool destroyDialogWindow(DavedDialogWindow* dialog);
    bool closeAllDialogs(GOGI_DavedWindow* parent);
    int getActiveDialogCount() const { return int(m_items.size()); }
    DavedDialogWindow* getDavedDialogWindow(long identifier);
    bool registerDialogWindow(DavedDialogWindow* dialog, GOGI_DavedWindow* parent);
    bool unregisterDialogWindow(DavedDialogWindow* dialog);
    bool isRegistered(const DavedDialogWindow* dialog) const;
    // The dialog a window shows (null: none).
    DavedDialogWindow* dialogOfWindow(const GOGI_DavedWindow* window) const;
    static const char* getDialogTypeString(int kind);

    // Deletes every dialog still registered at once (the engine's end; the tests).
    void destroyAll();

private:
    DavedDialogWindowManager() = default;
    struct Item {
        DavedDialogWindow* dialog;
        GOGI_DavedWindow* parent;
        const void* question = nullptr;  // the engine question it answers (its user datum)
        // Never reused: a queued destruction names its dialog by it, as the dialog's address may
        // belong to a newer dialog by the time the command runs.
        unsigned long serial = 0;
        GOGI_DavedWindow* focusBack = nullptr;  // gets the focus when it closes (null: the parent)
    };
    friend class DestroyDialogCommand;
    // Unregisters the dialog registered under serial: the dialog to delete (null: none).
    DavedDialogWindow* unregisterSerial(unsigned long serial);
    // Registers a dialog of an engine question and keeps the question with it.
    bool registerQuestion(DavedDialogWindow* dialog, GOGI_DavedWindow* parent, const void* question);
    bool show(DavedDialogWindow* dialog);
    std::vector<Item> m_items;
    unsigned long m_nextSerial = 1;
};

#endif
