// FilesListBox: the media browser's file list over the folder navigator: one FilesListBoxRow per
// entry of the current folder with its name, file number and type icon, the playing file and the
// files that cannot be played drawn in their own looks. The navigator is not owned. UI thread only.
#ifndef APP_MEDIABROWSER_FILESLISTBOX_H
#define APP_MEDIABROWSER_FILESLISTBOX_H

#include "svg_widgets_src/SVGListBoxBase.h"

class MBFolderNavigator;

class FilesListBox : public SVGListBoxBase {
public:
    FilesListBox(UIFramework& framework, SVGContext& context);
    ~FilesListBox() override {}

    void create(int id, const IVRARect& rect, MBFolderNavigator* navigator, bool showNumbers, UIWindow* parent);
    void setNavigator(MBFolderNavigator* navigator) { m_navigator = navigator; }
    int totalNumberOfItems() const override;
    SVGListBoxRow* makeRow(const IVRARect& rect) override;
    void drawRow(int index, SVGListBoxRow* row) override;

    void setRowPlaying(int index);
    void setRowUnSupported(int index, bool unsupported);
    int playingRow() const { return m_playing; }
    // The icon of an entry kind; -1 for none.
    static int iconOf(int kind);

private:
    MBFolderNavigator* m_navigator = nullptr;
    int m_playing = -1;
    bool m_showNumbers = false;
};

#endif
