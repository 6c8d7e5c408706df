/*
 * Draws a row's favourite, tag and encryption marks over the basic number-and-name row. The state
 * of a mark is held twice: as a flag, which lasts as long as the row, and in the image widget that
 * shows it. The setters write the flag and pass it to the widget, and renderItems() places the
 * widgets from the flags, so state set before a render is not lost. The favourite widgets exist
 * only between the first render and destroy().
 */
#include "app/ChannelNameAndFavsListBoxRow.h"

#include "app/ListRowItems.h"
#include "utilities/QuoltTracer.h"

#include <string>

namespace {
QuoltTracer s_favsRowTracer("app/channelnameandfavslistboxrow", true);
// The numbered marks of the five lists.
const int kFavsRowNumberedImages[ChannelNameAndFavsListBoxRow::MAX_LISTS] = {22, 14, 18, 31, 92};
}  // namespace

// Limits the list count to 1 to MAX_LISTS, so m_lists can bound loops over the arrays: 0 gives 1
// and 7 gives 5.
ChannelNameAndFavsListBoxRow::ChannelNameAndFavsListBoxRow(UIFramework& framework, SVGContext& context, int favouriteLists)
    : SVGBasicListBoxRow(framework, context),
      m_tagged(framework, context),
      m_encrypted(framework, context),
      m_lists(favouriteLists < 1 ? 1 : (favouriteLists > MAX_LISTS ? MAX_LISTS : favouriteLists)) {
    setItemsSvgName(ITEMS_LAYOUT);
}

ChannelNameAndFavsListBoxRow::~ChannelNameAndFavsListBoxRow() {}

// The numbered images are used only when all five lists are offered: (2, 5) gives 18, (2, 3) gives
// the single image 47, and list 5 gives -1.
int ChannelNameAndFavsListBoxRow::favouriteImage(int list, int favouriteLists) {
    if (list < 0 || list >= MAX_LISTS) return -1;
    return favouriteLists == MAX_LISTS ? kFavsRowNumberedImages[list] : SINGLE_FAVOURITE_IMAGE;
}

void ChannelNameAndFavsListBoxRow::destroy() {
    SVGBasicListBoxRow::destroy();
    // The flags are left alone, so a later renderItems() makes new marks in the same state.
    for (auto& mark : m_favourites) mark.reset();
}

void ChannelNameAndFavsListBoxRow::setTagged(bool tagged) {
    m_taggedOn = tagged;
    ListRowItems::show(m_tagged, tagged);
}

void ChannelNameAndFavsListBoxRow::setEncrypted(bool encrypted) {
    m_encryptedOn = encrypted;
    ListRowItems::show(m_encrypted, encrypted);
}

void ChannelNameAndFavsListBoxRow::setFavourite(int list, bool member) {
    if (list < 0 || list >= m_lists) return;
    m_favouriteOn[list] = member;
    // Before the first render there is no widget, and the stored flag alone carries the state.
    if (m_favourites[list]) ListRowItems::show(*m_favourites[list], member);
}

bool ChannelNameAndFavsListBoxRow::favouriteShown(int list) const {
    return list >= 0 && list < m_lists && m_favourites[list] && ListRowItems::shown(*m_favourites[list]);
}

bool ChannelNameAndFavsListBoxRow::taggedShown() const { return ListRowItems::shown(m_tagged); }
bool ChannelNameAndFavsListBoxRow::encryptedShown() const { return ListRowItems::shown(m_encrypted); }

SVGImage* ChannelNameAndFavsListBoxRow::favouriteMark(int list) const {
    return list >= 0 && list < MAX_LISTS ? m_favourites[list].get() : nullptr;
}

void ChannelNameAndFavsListBoxRow::renderItems() {
    SVGBasicListBoxRow::renderItems();
    for (int list = 0; list < m_lists; ++list) {
        // A repeated render reuses the widget and only places it again.
        if (!m_favourites[list]) m_favourites[list].reset(new SVGImage(m_framework, m_context));
        // Rectangle names count from 1 while lists count from 0: list 0 goes into "iconFav1".
        std::string rectangle = "iconFav" + std::to_string(list + 1);
        ListRowItems::place(*this, *m_favourites[list], rectangle.c_str(), favouriteImage(list, m_lists), m_favouriteOn[list]);
    }
    ListRowItems::place(*this, m_tagged, "iconTagged", TAGGED_IMAGE, m_taggedOn);
    ListRowItems::place(*this, m_encrypted, "iconEncrypted", ENCRYPTED_IMAGE, m_encryptedOn);
}
