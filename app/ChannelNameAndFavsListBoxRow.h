// ChannelNameAndFavsListBoxRow: a favourite editor row ("<number>. <name>") with one mark per
// favourite list (five numbered ones, or the single "icon_fav.png" in "iconFav1"), a tag and an
// encryption mark (items layout 201 "ChannelNameAndFavsListRowItems.svg"). The favourite marks are
// made at the first render and deleted when the row is destroyed. UI thread only.
#ifndef APP_CHANNELNAMEANDFAVSLISTBOXROW_H
#define APP_CHANNELNAMEANDFAVSLISTBOXROW_H

#include "svg_widgets_src/SVGBasicListBoxRow.h"
#include "svg_widgets_src/SVGImage.h"

#include <memory>

class ChannelNameAndFavsListBoxRow : public SVGBasicListBoxRow {
public:
    enum : int { ITEMS_LAYOUT = 201, MAX_LISTS = 5 };
    enum : int { TAGGED_IMAGE = 117, ENCRYPTED_IMAGE = 227, SINGLE_FAVOURITE_IMAGE = 47 };

    ChannelNameAndFavsListBoxRow(UIFramework& framework, SVGContext& context, int favouriteLists);
    ~ChannelNameAndFavsListBoxRow() override;

    void destroy() override;
    void setTagged(bool tagged) override;
    void renderItems() override;
    void setFavourite(int list, bool member);
    void setEncrypted(bool encrypted);

    // The image id of a list's mark.
    static int favouriteImage(int list, int favouriteLists);
    int favouriteLists() const { return m_lists; }
    bool favouriteShown(int list) const;
    bool taggedShown() const;
    bool encryptedShown() const;
    // The list's mark widget, null while not made.
    SVGImage* favouriteMark(int list) const;

private:
    SVGImage m_tagged;
    SVGImage m_encrypted;
    std::unique_ptr<SVGImage> m_favourites[MAX_LISTS];
    bool m_favouriteOn[MAX_LISTS] = {false, false, false, false, false};
    bool m_taggedOn = false;
    bool m_encryptedOn = false;
    int m_lists;
};

#endif
