// FilesListBoxRow: one row of the media browser's file list: the name ("text1"), the file number
// ("text2", "<n>." or empty for 0, when numbers are shown) and the entry's type icon ("text3", ten
// images of which the one of the row's icon shows), of items layout 262 "FilesListRowItems.svg".
// The playing file and files that cannot be played have their own inactive looks (267/268
// "playing…", 269/270 "unsupported…"). UI thread only.
#ifndef APP_MEDIABROWSER_FILESLISTBOXROW_H
#define APP_MEDIABROWSER_FILESLISTBOXROW_H

#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGListBoxRow.h"
#include "svg_widgets_src/SVGTextBox.h"

#include <memory>

class FilesListBoxRow : public SVGListBoxRow {
public:
    enum : int { ITEMS_LAYOUT = 262, ICONS = 10 };
    enum : int { PLAYING_FOCUSED = 267, PLAYING_UNFOCUSED = 268, PLAYABLE_FOCUSED = 45, PLAYABLE_UNFOCUSED = 46, UNSUPPORTED_FOCUSED = 269,
                 UNSUPPORTED_UNFOCUSED = 270 };
    // The icons in the order of the entry kinds 0 to 9.
    static const int kIconImages[ICONS];

    FilesListBoxRow(UIFramework& framework, SVGContext& context, bool showNumber);
    ~FilesListBoxRow() override;

    void setItemValues(const UString& name, int iconId, int fileNumber, bool playing, bool playable);
    void setPlaying(bool playing);
    void setPlayable(bool playable);
    void updatePlayStatus();
    void setIconVisible(bool show);

    void renderItems() override;
    void setTextSVGName(WIDGET_STATE state, int index) override;
    void setFocus(bool focus) override;
    void setActive(bool active) override;
    bool setVisible(bool visible) override;
    void destroy() override;

    const UString& name() const { return m_name.getText(); }
    const UString& number() const { return m_number.getText(); }
    int iconId() const { return m_icon; }
    bool isPlaying() const { return m_playing; }
    bool isPlayable() const { return m_playable; }
    // The id of the icon shown, -1 for none.
    int shownIcon() const;

private:
    SVGTextBox m_name;
    SVGTextBox m_number;
    std::unique_ptr<SVGImage> m_icons[ICONS];
    bool m_showNumber;
    int m_icon = -1;
    bool m_playing = false;
    bool m_playable = false;
    UString m_nameText;
    UString m_numberText;
};

#endif
