// SVGBasicListBoxRow: a list row showing one line of text in a text box placed at the "text"
// rectangle of the row's items layout ("BasicListRowItems.svg", 39, by default). The text box is
// made the first time the row is drawn and follows the row as the list moves it. UI thread only.
#ifndef SVG_WIDGETS_SRC_SVGBASICLISTBOXROW_H
#define SVG_WIDGETS_SRC_SVGBASICLISTBOXROW_H

#include "svg_widgets_src/SVGListBoxRow.h"
#include "svg_widgets_src/SVGTextBox.h"

class SVGBasicListBoxRow : public SVGListBoxRow {
public:
    SVGBasicListBoxRow(UIFramework& framework, SVGContext& context);
    ~SVGBasicListBoxRow() override {}

    void setFocus(bool focus) override;
    void setActive(bool active) override;
    void renderItems() override;
    virtual void findFont(bool choose) { m_textBox.findFont(choose); }

    void setText(const UString& text) { m_textBox.setText(text); }
    SVGTextBox& textBox() { return m_textBox; }

private:
    SVGTextBox m_textBox;
};

#endif
