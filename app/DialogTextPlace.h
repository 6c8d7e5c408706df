// DialogTextPlace: a one-line text box of a dialog at one of its layout's named rectangles, in
// that rectangle's colours (stroke the text, fill the background) and without focus, as the
// titles, messages and values of the small dialogs are drawn. UI thread only.
#ifndef APP_DIALOGTEXTPLACE_H
#define APP_DIALOGTEXTPLACE_H

#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/SVGTextBox.h"

class DialogTextPlace {
public:
    // On a created dialog; false (nothing made) when its layout has no rectangle of that name.
    static bool create(SVGDialog& dialog, SVGTextBox& box, const char* place, int id, const UString& text);
    static bool create(SVGDialog& dialog, SVGTextBox& box, const char* place, int id, int stringId);
};

#endif
