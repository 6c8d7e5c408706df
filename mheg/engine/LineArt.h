// LineArt: the visible with line width, line style, line colour and fill colour (each with its
// original from the class) and the pen built from them; it draws nothing itself. Rectangle (class
// code 25): one rectangle over the whole box in those attributes. Engine thread only.
#ifndef MHEG_ENGINE_LINEART_H
#define MHEG_ENGINE_LINEART_H

#include "hal/Pen.h"
#include "mheg/engine/Visible.h"

class LineArt : public Visible {
public:
    LineArt(unsigned char classCode, Group* group);

    virtual void initialize(const LineArtClass& definition);
    bool prepare(PrepareReason reason) override;
    bool SetFillColour(bool present, const NewColour* colour) override;
    bool SetLineColour(const NewColour* colour) override;
    bool SetLineStyle(GenericInteger style) override;
    bool SetLineWidth(GenericInteger width) override;

    int lineWidth() const { return m_lineWidth; }
    int lineStyle() const { return m_lineStyle; }
    unsigned lineColour() const { return m_lineColour.value(); }
    unsigned fillColour() const { return m_fillColour.value(); }
    bool bordered() const { return m_bordered; }
    const hal::Pen& pen() const { return m_pen; }
    const char* className() const override { return "LineArt"; }
    std::string colours() const override;

protected:
    void setPen();

    bool m_bordered = true;
    int m_originalLineWidth = 1, m_originalLineStyle = 1;
    int m_lineWidth = 1, m_lineStyle = 1;
    zaze::ColourData m_originalFill, m_originalLine, m_fillColour, m_lineColour;
    hal::Pen m_pen;
};

class Rectangle : public LineArt {
public:
    static Rectangle* create(LineArtClass* definition, Group* group);
    Root* clone() override;
    bool activate(bool flag) override;
    void draw() override;
    const char* className() const override { return "Rectangle"; }

private:
    explicit Rectangle(Group* group) : LineArt(kRectangle, group) {}
};

#endif
