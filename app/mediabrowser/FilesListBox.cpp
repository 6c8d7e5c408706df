/*
 * Feeds a list box from the folder navigator, which gives the item count and each entry's data;
 * makeRow() supplies rows and drawRow() fills them. The playing index is kept here rather than
 * only in a row, so a row drawn later gets the playing look again.
 */
#include "app/mediabrowser/FilesListBox.h"

#include "app/mediabrowser/FilesListBoxRow.h"
#include "app/mediabrowser/MBFolderNavigator.h"
#include "svg_widgets_src/SVGBasicListBox.h"

FilesListBox::FilesListBox(UIFramework& framework, SVGContext& context) : SVGListBoxBase(framework, context, false) {
    setRowItemsSVGName(FilesListBoxRow::ITEMS_LAYOUT);
    showScroll(true);
}

void FilesListBox::create(int id, const IVRARect& rect, MBFolderNavigator* navigator, bool showNumbers, UIWindow* parent) {
    m_navigator = navigator;
    m_showNumbers = showNumbers;
    SVGListBoxBase::create(id, rect, parent);
}

int FilesListBox::totalNumberOfItems() const { return m_navigator != nullptr ? m_navigator->size() : 0; }

SVGListBoxRow* FilesListBox::makeRow(const IVRARect& rect) {
    return SVGBasicListBox::adoptRow(*this, new FilesListBoxRow(m_framework, m_context, m_showNumbers), rect);
}

int FilesListBox::iconOf(int kind) {
    // The kind indexes kIconImages, hence the range check. The result -1 equals no image id, so
    // the row shows no icon.
    if (kind < 0 || kind >= FilesListBoxRow::ICONS) return -1;
    return FilesListBoxRow::kIconImages[kind];
}

void FilesListBox::drawRow(int index, SVGListBoxRow* row) {
    if (m_navigator == nullptr || row == nullptr || index < 0 || index >= m_navigator->size()) return;
    bool playable = m_navigator->isFilePlayable(index);
    // An entry that cannot be played does not get the playing look here, even at the playing
    // index.
    bool playing = playable && index == m_playing;
    int kind = int(m_navigator->getFileType(index));
    // Number 0 makes the row's number text empty.
    int number = kind == int(MB_NOT_SUPPORTED) ? 0 : m_navigator->getDirectoryListEntryFileNumber(index);
    static_cast<FilesListBoxRow*>(row)->setItemValues(m_navigator->getFileName(index), iconOf(kind), number, playing, playable);
}

void FilesListBox::setRowPlaying(int index) {
    if (index == m_playing) return;
    int size = m_navigator != nullptr ? m_navigator->size() : 0;
    // The old index is checked against the current size, as the navigator's content may have
    // changed since it was set. Rows out of view are skipped; drawRow() applies m_playing to them.
    if (m_playing >= 0 && m_playing < size && isItemVisible(m_playing)) {
        if (FilesListBoxRow* old = static_cast<FilesListBoxRow*>(getItem(m_playing))) old->setPlaying(false);
    }
    if (index >= 0 && index < size && isItemVisible(index)) {
        if (FilesListBoxRow* now = static_cast<FilesListBoxRow*>(getItem(index))) now->setPlaying(true);
    }
    m_playing = index;
}

// Changes only a row in view and stores nothing here: a later drawRow() asks isFilePlayable()
// again.
void FilesListBox::setRowUnSupported(int index, bool unsupported) {
    if (m_navigator == nullptr || index < 0 || index >= m_navigator->size() || !isItemVisible(index)) return;
    if (FilesListBoxRow* row = static_cast<FilesListBoxRow*>(getItem(index))) row->setPlayable(!unsupported);
}
