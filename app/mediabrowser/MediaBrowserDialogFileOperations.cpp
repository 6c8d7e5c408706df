// The media browser's file operations ("blue" on an entry of a local drive): delete, rename, and
// copy or move to the recording drive or a USB drive, each checked first (write-protected drives,
// the playing file, a picture being decoded, a name already taken), the copy and move run in the
// background under the file copy dialog, and one message for each way it can fail.
#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/InternetDisconnectedMessage.h"
#include "app/mediabrowser/DeleteDirectory.h"
#include "app/mediabrowser/EditFileNameDialog.h"
#include "app/mediabrowser/FileCopyDialog.h"
#include "app/mediabrowser/FileNameUtils.h"
#include "app/mediabrowser/FileOptionsMenu.h"
#include "app/mediabrowser/FileTypeSupportChecker.h"
#include "app/mediabrowser/MBFolderNavigator.h"
#include "app/mediabrowser/MediaBrowserDialog.h"
#include "app/mediabrowser/MediaBrowserFileFilter.h"
#include "app/mediabrowser/MediaBrowserMessages.h"
#include "dvr/DvrDriveConfiguration.h"
#include "ivra/IVRARemovableDeviceInterface.h"
#include "ui_framework_src/UIFramework.h"
#include "utilities/QuoltTracer.h"

#include <memory>

namespace {
// Carries out the operation chosen in the options menu for the selected entry. Control runs from
// onFileOperationsPress to one doFileOperation method, which makes its checks, asks its question
// and then works on the disk, alone or through runFileCopyDialog. A refused check ends the
// operation with a message before any entry is deleted, renamed, copied or moved. The checks read
// m_playingFile and m_decodingIndex, which the music and picture code keep up to date. The list on
// screen is changed last, and only after the disk operation has succeeded, so that rows and files
// stay in step.
QuoltTracer s_tracer("app/mediabrowser/mediabrowserdialog", true);

// Some of these texts are fragments. TEXT_CONTAINS_PLAYING and the two TEXT_IS_PLAYING_ ones
// follow a file or folder name, TEXT_KB_NEEDED follows a number, and TEXT_MERGE and TEXT_REPLACE
// come before a name and a question mark.
enum : int {
    TEXT_DEST_WRITE_PROTECTED = 767, TEXT_SOURCE_WRITE_PROTECTED = 104, TEXT_CREATE_DIRECTORY_ERROR = 67, TEXT_COPY_ERROR = 506, TEXT_MOVE_ERROR = 131,
    TEXT_RECREATED = 926, TEXT_RECREATED_NOTICE = 157, TEXT_PLAYING_NOT_MOVED = 502, TEXT_DECODING_NOT_MOVED = 833, TEXT_IS_PLAYING_NOT_MOVED = 674,
    TEXT_NOT_ENOUGH_SPACE = 580, TEXT_KB_NEEDED = 233, TEXT_MERGE = 1065, TEXT_REPLACE = 799, TEXT_CONTAINS_PLAYING = 195,
    TEXT_PLAYING_NOT_RENAMED = 103, TEXT_DECODING_NOT_RENAMED = 1117, TEXT_RENAME_ERROR = 1042, TEXT_DELETE_PROTECTED_FOLDER = 376,
    TEXT_DELETE_FOLDER = 523, TEXT_DELETE_FILE = 863, TEXT_PLAYING_NOT_DELETED = 1083, TEXT_DECODING_NOT_DELETED = 892, TEXT_DELETE_ERROR = 445,
    TEXT_UNSUPPORTED_KEPT = 1113, TEXT_IS_PLAYING_NOT_DELETED = 139
};
// Longest name in characters, extension included: with the extension ".mp3" the user can edit 50 -
// 4 = 46 characters.
enum : unsigned { NAME_LIMIT = 50 };

// Whether a drive other than the recording drive is write-protected.
bool readOnly(IVRARemovableDeviceInterface* removable, int drive) { return drive != 0 && removable != nullptr && removable->isDeviceReadOnly(drive); }

// The recording drive's media partition: "0,b:/", or "0,a:/" where the recording drive is an
// external one of a single partition (the PC's stick).
IVRAFilePath recordingMediaRoot() { return IVRAFilePath(0, DvrDriveConfiguration::getInstance().secondPartition); }

// The folder of a drive that copies and moves of a kind go to; the drive's top for a folder.
IVRAFilePath defaultFolder(const IVRAFilePath& root, MediaFileTypes kind) {
    switch (kind) {
    case MB_PICTURE: return IVRAFilePath(root, "pictures");
    case MB_AUDIO: return IVRAFilePath(root, "music");
    case MB_VIDEO:
    case MB_SUBTITLE: return IVRAFilePath(root, "video");
    case MB_TRANSPORT_STREAM: return IVRAFilePath(root, "recordings");
    default: return root;
    }
}
}  // namespace

IVRAFilePath MediaBrowserDialog::getDefaultFolderForTypeHdd(MediaFileTypes kind) { return defaultFolder(recordingMediaRoot(), kind); }

// A USB drive is addressed by its partition 'a'. The folder is just named here; the copy and the
// move create it when it is needed.
IVRAFilePath MediaBrowserDialog::getDefaultFolderForTypeUsb(MediaFileTypes kind, int drive) { return defaultFolder(IVRAFilePath(drive, 'a'), kind); }

// Matches these three folders themselves on the recording drive, not what is inside them and not
// folders of the same name on a USB drive. Callers use it to choose or add a text; it does not
// block an operation.
bool MediaBrowserDialog::isProtectedFolder(const IVRAFilePath& path) {
    IVRAFilePath root = recordingMediaRoot();
    for (const char* name : {"music", "pictures", "video"})
        if (path == IVRAFilePath(root, name)) return true;
    return false;
}

namespace {
// A prompt that tells when it shows.
class ShownPrompt : public AutoMessagePrompt {
public:
    ShownPrompt(UIFramework& framework, SVGContext& context, const UString& text, MessageMode mode, DemoApp* app)
        : AutoMessagePrompt(framework, context, text, mode, app), m_text(text) {}
    // The display is updated after the base class has built the prompt, so the trace line is
    // written once the prompt has been drawn.
    void init() override {
        AutoMessagePrompt::init();
        m_framework.updateDisplay();
        trace_output(&s_tracer, 3, 1, 0, trace_string("%s: %s\n", mode() == YES_NO_MESSAGE ? "question" : "message", m_text.charArray()));
    }

private:
    // The prompt's own copy of the text, needed because init() traces it after the constructor has
    // returned.
    UString m_text;
};
}  // namespace

void MediaBrowserDialog::showErrorMessage(int textId) { showErrorMessage(getText(textId)); }

// Runs the prompt modally, so the caller goes on only after it has closed. It returns nothing,
// which lets the void operations leave with "return showErrorMessage(...)".
void MediaBrowserDialog::showErrorMessage(const UString& text) {
    ShownPrompt prompt(m_framework, m_context, text, AutoMessagePrompt::OK_MESSAGE, &m_app);
    prompt.doModal();
}


// Only the first button counts as a yes; any other way out of the prompt is a no, so nothing is
// overwritten or deleted by closing it.
bool MediaBrowserDialog::askQuestion(const UString& text) {
    ShownPrompt prompt(m_framework, m_context, text, AutoMessagePrompt::YES_NO_MESSAGE, &m_app);
    prompt.setFocusToLeft();
    return prompt.doModal() == AutoMessagePrompt::FIRST_BUTTON;
}

UString MediaBrowserDialog::spaceMessage(unsigned requiredKb, unsigned freeKb) {
    // The values are unsigned, so the subtraction is made only when it cannot wrap: 5000 KB
    // required and 1200 free gives 3800. If the free space has meanwhile reached the required
    // amount, 1 is shown rather than 0 or a huge number.
    unsigned missing = requiredKb > freeKb ? requiredKb - freeKb : 1;
    UString text = getText(TEXT_NOT_ENOUGH_SPACE);
    text += UString::fromUInt(missing);
    text += getText(TEXT_KB_NEEDED);
    return text;
}

// Returns whether the key press is used up, which is so in all cases but a lost internet
// connection.
bool MediaBrowserDialog::onFileOperationsPress() {
    if (m_navigator == nullptr) return true;
    int index = m_files.getSelectedItem();
    if (index < 0 || index >= m_navigator->size()) return true;
    MediaFileTypes kind = m_navigator->getFileType(index);
    // Entries that cannot be operated on (the parent row, a drive, anything not on a local disk)
    // make the key a shortcut to the root list instead.
    if (kind == MB_PARENT_FOLDER || kind == MB_HARD_DISK || kind == MB_USB_DRIVE || !m_navigator->isFileOnLocalDisk(index)) {
        navigateToRootPreservingPosition();
        return true;
    }
    UString name = m_navigator->getFileName(index);
    IVRAFilePath path = m_navigator->getFilePath(index);
    // The menu writes the chosen USB drive's index here. It is an index, not a drive number, so
    // getDrive() has to translate it before a path is built.
    int driveIndex = 0;
    FileOptionsMenu menu(m_framework, m_context, m_app, m_removable, &driveIndex, m_navigator->getBrowsedDrive(), kind);
    // The help is off while the menu is open and comes back at the end; a return added between the
    // two would leave it off.
    m_helpActive = false;
    updateHelp();
    int r = menu.doMenu(false);
    m_lastFileOptionsResult = r;
    bool consumed = true;
    switch (r) {
    case FileOptionsMenu::DELETE: doFileOperationDelete(index, path, kind); break;
    case FileOptionsMenu::RENAME: doFileOperationRename(index, name, path, kind); break;
    case FileOptionsMenu::COPY_TO_HDD: doFileOperationCopy(name, path, kind, getDefaultFolderForTypeHdd(kind)); break;
    case FileOptionsMenu::COPY_TO_USB: doFileOperationCopy(name, path, kind, getDefaultFolderForTypeUsb(kind, m_removable->getDrive(driveIndex))); break;
    case FileOptionsMenu::MOVE_TO_HDD: doFileOperationMove(name, path, kind, getDefaultFolderForTypeHdd(kind)); break;
    case FileOptionsMenu::MOVE_TO_USB: doFileOperationMove(name, path, kind, getDefaultFolderForTypeUsb(kind, m_removable->getDrive(driveIndex))); break;
    case FileOperationsMenu::DEVICE_CONNECTED: removableDeviceConnected(); break;
    // The message goes to the front of the queue and the press is reported as not used up.
    case FileOperationsMenu::INTERNET_LOST:
        m_framework.pushFrontMessage(new InternetDisconnectedMessage());
        consumed = false;
        break;
    // Results -10 to -18 stand for drives 0 to 8: -13 gives 13 - 10 = drive 3. Any other result
    // needs no action.
    default:
        // A drive went while the menu was open: the menu names drive d as -(d + 10), drive 0 (a
        // first drive that is removable) included.
        if (r <= -10 && r >= -18) removableDeviceDisconnected(-r - 10);
        break;
    }
    m_helpActive = true;
    updateHelp();
    menu.destroy();
    return consumed;
}

void MediaBrowserDialog::doFileOperationCopy(const UString& name, const IVRAFilePath& source, MediaFileTypes kind, const IVRAFilePath& folder) {
    IVRAFilePath target(folder, source.getRawFilename());
    if (readOnly(m_removable, target.getDrive())) return showErrorMessage(TEXT_DEST_WRITE_PROTECTED);
    // A folder is copied to the top of the drive, so only single files need their destination
    // folder made first.
    if (kind != MB_FOLDER) {
        int made = folder.createDirectory();
        // A folder that is already there is as good as a new one; any other result ends the copy
        // before the dialog opens.
        if (made != IVRAFilePath::SUCCESS && made != IVRAFilePath::ALREADY_EXISTS) return showErrorMessage(TEXT_CREATE_DIRECTORY_ERROR);
    }
    // False means that the user declined or has already seen a message, so nothing more is shown.
    if (!doFileReplaceChecks(name, kind, target)) return;
    // Relies on the order of the state values: those above CANCELLED are failures.
    if (runFileCopyDialog(source, folder, false, TEXT_COPY_ERROR).state > IVRAFileOperationDetailedState::CANCELLED) showErrorMessage(TEXT_COPY_ERROR);
}

// Runs the copy or move and reports the failures common to both: a dialog that did not end
// normally, a drive that went away, and too little space. For these it returns a newly constructed
// state, so that the caller does not report the same failure again.
IVRAFileOperationDetailedState MediaBrowserDialog::runFileCopyDialog(const IVRAFilePath& source, const IVRAFilePath& folder, bool move, int errorText) {
    FileCopyDialog dialog(m_framework, m_context, source, folder, MediaBrowserFileFilter::create(new FileTypeSupportChecker(m_player)), move);
    int result = dialog.doModal();
    m_framework.updateDisplay();
    IVRAFileOperationDetailedState state;
    if (result != FileCopyDialog::ENDED) {
        showErrorMessage(errorText);
        return state;
    }
    // Tested before the final state is read, so that a lost drive is reported as such and not as a
    // general copy or move error.
    if (dialog.isDisconnected()) {
        m_framework.pushFrontMessage(new MediaBrowserRemovableDeviceDisconnectedMessage(dialog.disconnectedDrive()));
        return state;
    }
    state = dialog.finalState();
    if (state.state == IVRAFileOperationDetailedState::NOT_ENOUGH_SPACE) {
        showErrorMessage(spaceMessage(state.requiredKb, state.freeKb));
        state = IVRAFileOperationDetailedState();
    }
    return state;
}

void MediaBrowserDialog::doFileOperationMove(const UString& name, const IVRAFilePath& source, MediaFileTypes kind, const IVRAFilePath& folder) {
    IVRAFilePath target(folder, source.getRawFilename());
    // A move also removes the source, so the source drive must be writable too; a copy checks only
    // the destination.
    if (readOnly(m_removable, source.getDrive())) return showErrorMessage(TEXT_SOURCE_WRITE_PROTECTED);
    if (readOnly(m_removable, target.getDrive())) return showErrorMessage(TEXT_DEST_WRITE_PROTECTED);
    if (kind == MB_FOLDER) {
        // Only a notice: the move of the folder goes on after it.
        if (isProtectedFolder(source)) showErrorMessage(TEXT_RECREATED);
    } else {
        if (kind == MB_AUDIO && source == m_playingFile) return showErrorMessage(TEXT_PLAYING_NOT_MOVED);
        // Any picture being decoded blocks the move, even if it is not the one selected.
        if (kind == MB_PICTURE && m_decodingIndex != -1) return showErrorMessage(TEXT_DECODING_NOT_MOVED);
        int made = folder.createDirectory();
        if (made != IVRAFilePath::SUCCESS && made != IVRAFilePath::ALREADY_EXISTS) return showErrorMessage(TEXT_CREATE_DIRECTORY_ERROR);
    }
    if (!doFileReplaceChecks(name, kind, target)) return;
    // The row is remembered before the modal dialog runs, because it is the row to remove once the
    // move has completed.
    int selected = m_files.getSelectedItem();
    IVRAFileOperationDetailedState state = runFileCopyDialog(source, folder, true, TEXT_MOVE_ERROR);
    switch (state.state) {
    case IVRAFileOperationDetailedState::COMPLETED: updateListAfterDelete(selected); return;
    // These end without a message: the user cancelled, or runFileCopyDialog has already told what
    // went wrong.
    case IVRAFileOperationDetailedState::NO_OPERATION:
    case IVRAFileOperationDetailedState::IN_PROGRESS:
    case IVRAFileOperationDetailedState::CANCELLED: return;
    default: break;
    }
    // For a folder the early check on the playing file was skipped, so a playing file inside it
    // shows up only here, as the path at which the move stopped.
    if (!m_playingFile.isEmpty() && state.sourcePath == m_playingFile) {
        IVRAFileInformation information;
        // The file's name opens the message only if the file can still be read at its source path;
        // otherwise the text stands alone.
        UString text = state.sourcePath.getInformation(information) == IVRAFilePath::SUCCESS ? UString(state.sourcePath.getRawFilename()) : UString();
        text += getText(TEXT_IS_PLAYING_NOT_MOVED);
        return showErrorMessage(text);
    }
    showErrorMessage(TEXT_MOVE_ERROR);
}

// Returns true when the operation may go on: the target is free, or the user agreed to merge or
// replace. The test uses the target path, while name serves only for the question.
bool MediaBrowserDialog::doFileReplaceChecks(const UString& name, MediaFileTypes kind, const IVRAFilePath& target) {
    if (!target.exists()) return true;
    UString question;
    if (kind == MB_FOLDER) {
        // A folder can be merged only with a folder, and a file can replace only a file; a clash
        // between the two is refused without a question.
        if (!target.isDirectory()) {
            showErrorMessage(TEXT_MOVE_ERROR);
            return false;
        }
        question = getText(TEXT_MERGE);
    } else {
        if (!target.isFile()) {
            showErrorMessage(TEXT_MOVE_ERROR);
            return false;
        }
        question = getText(TEXT_REPLACE);
    }
    question += name;
    question += "?";
    return askQuestion(question);
}

void MediaBrowserDialog::doFileOperationRename(int index, const UString& name, const IVRAFilePath& path, MediaFileTypes kind) {
    if (readOnly(m_removable, path.getDrive())) return showErrorMessage(TEXT_SOURCE_WRITE_PROTECTED);
    if (kind == MB_FOLDER) {
        // Renaming a folder changes the path of everything in it, so one that holds the playing
        // file is refused.
        if (!m_playingFile.isEmpty() && path.isParentDirectoryOf(m_playingFile)) {
            UString text = name;
            text += getText(TEXT_CONTAINS_PLAYING);
            return showErrorMessage(text);
        }
        if (isProtectedFolder(path)) showErrorMessage(TEXT_RECREATED_NOTICE);
    } else if (kind == MB_AUDIO && path == m_playingFile) {
        return showErrorMessage(TEXT_PLAYING_NOT_RENAMED);
    } else if (kind == MB_PICTURE && m_decodingIndex != -1) {
        return showErrorMessage(TEXT_DECODING_NOT_RENAMED);
    }
    UString base, extension;
    // Splits the name and shortens it to the limit. The user edits only the base; the extension is
    // put back unchanged afterwards, so a rename cannot change the file's type.
    FileNameUtils::resizeFileName(name, kind == MB_FOLDER, NAME_LIMIT, base, extension);
    UString edited = base;
    EditFileNameDialog edit(m_framework, m_context, edited, NAME_LIMIT - extension.length(), -1);
    if (edit.doModal() != EditFileNameDialog::CONFIRMED) return;
    edited = FileNameUtils::fixFileName(edited);
    // Checked after fixFileName, since an entry may become empty or equal to the old base by the
    // fixing. Both cases end quietly with the file untouched.
    if (edited.length() == 0 || edited.compare(base) == 0) return;
    UString newName = edited;
    newName += extension;
    // A copy, because the rename also sets the object to its new path; the list needs that path
    // afterwards.
    IVRAFilePath renamed = path;
    if (renamed.renameAndSetToNewPath(newName) != IVRAFilePath::SUCCESS) return showErrorMessage(TEXT_RENAME_ERROR);
    updateListAfterRename(index, newName, renamed);
}

void MediaBrowserDialog::doFileOperationDelete(int index, const IVRAFilePath& path, MediaFileTypes kind) {
    if (readOnly(m_removable, path.getDrive())) return showErrorMessage(TEXT_SOURCE_WRITE_PROTECTED);
    int question = TEXT_DELETE_FILE;
    if (kind == MB_FOLDER) {
        question = isProtectedFolder(path) ? TEXT_DELETE_PROTECTED_FOLDER : TEXT_DELETE_FOLDER;
    } else {
        if (kind == MB_AUDIO && path == m_playingFile) return showErrorMessage(TEXT_PLAYING_NOT_DELETED);
        if (kind == MB_PICTURE && m_decodingIndex != -1) return showErrorMessage(TEXT_DECODING_NOT_DELETED);
    }
    if (!askQuestion(getText(question))) return;
    // A drive that lets an open file go (the PC's) would delete the music from under the player:
    // a folder that holds the playing file is refused as a failed deletion of that file is.
    if (kind == MB_FOLDER && !m_playingFile.isEmpty() && path.isParentDirectoryOf(m_playingFile)) {
        UString text(m_playingFile.getRawFilename());
        text += getText(TEXT_IS_PLAYING_NOT_DELETED);
        return showErrorMessage(text);
    }
    // The filter decides which files the deletion may remove, and is released on every return from
    // here on.
    std::unique_ptr<MediaBrowserFileFilter> filter(MediaBrowserFileFilter::create(new FileTypeSupportChecker(m_player)));
    if (filter == nullptr) return showErrorMessage(TEXT_DELETE_ERROR);
    IVRAFilePath failedPath;
    UString failedName;
    int r = recursiveDeleteDirectory(path, *filter, failedPath, failedName);
    trace_output(&s_tracer, 3, 1, 0, trace_string("delete \"%s\": %d\n", path.getRawPath(), r));
    if (r == IVRAFilePath::SUCCESS) return updateListAfterDelete(index);
    // Files that the filter does not accept were left in place, so the folder could not be
    // removed; the list keeps its row.
    if (r == IVRAFilePath::NOT_EMPTY) return showErrorMessage(TEXT_UNSUPPORTED_KEPT);
    // failedPath is where the deletion stopped. If that is the playing file, the message names it
    // instead of giving the general error.
    if (!m_playingFile.isEmpty() && failedPath == m_playingFile) {
        UString text = failedName;
        text += getText(TEXT_IS_PLAYING_NOT_DELETED);
        return showErrorMessage(text);
    }
    showErrorMessage(TEXT_DELETE_ERROR);
}

// Takes a deleted or moved entry out of the play list, the navigator and the list box. The kind
// must be read and the play list updated while index still means the removed entry; after the
// navigator's update it means the next one.
void MediaBrowserDialog::updateListAfterDelete(int index) {
    if (m_navigator == nullptr || index < 0 || index >= m_navigator->size()) return;
    MediaFileTypes kind = m_navigator->getFileType(index);
    if (playListIsThisFolder())
        m_audioPlayList->updateAfterDelete(kind == MB_AUDIO ? m_audioPlayList->folderIndexToPlaylistIndex(index) : -1, index);
    m_navigator->updateAfterDelete(index);
    m_files.itemRemoved(index);
    // The same row stays selected, now showing the next entry, unless it lies in the last
    // screenful. With 20 entries left and 8 rows, row 5 is below 12 and stays 5, while row 15
    // becomes 14.
    int select = index < m_navigator->size() - m_files.numberOfRows() ? index : index - 1;
    selectEntry(select);
    m_files.update();
    updateRightPane();
    updateListBoxPlayingFileHighlight();
}

void MediaBrowserDialog::updateListAfterRename(int index, const UString& newName, const IVRAFilePath& newPath) {
    if (m_fileName.isCreated()) m_fileName.setText(newName);
    // The navigator is updated before the list is redrawn, and gets both the shown name and the
    // path, so that later operations on the row find the file.
    if (m_navigator != nullptr) m_navigator->updateAfterRename(index, newName, newPath);
    m_files.update();
    m_framework.updateDisplay();
}
