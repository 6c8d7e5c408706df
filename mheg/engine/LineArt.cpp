#include "mheg/engine/LineArt.h"

#include "hal/AnySurface.h"
#include "hal/RectCommand.h"
#include "mheg/engine/Group.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegGenericValues.h"

#include <cstdio>

namespace {

const hal::AnyColourAPI* colourAPI() { return mheg::displayResources().getColourAPI(); }

zaze::ColourData transparent() {
    const hal::AnyColourAPI* colours = colourAPI();
    return colours != nullptr ? colours->getTransparentColour() : zaze::ColourData();
}

zaze::ColourData opaqueBlack() {
    const hal::AnyColourAPI* colours = colourAPI();
    return colours != nullptr ? colours->fromDirectColour(zaze::Colour(255, 0, 0, 0)) : zaze::ColourData();
}

}  // namespace

LineArt::LineArt(unsigned char classCode, Group* group)
    : Visible(classCode, group), m_pen(zaze::ColourData(), zaze::ColourData(), 1, true, 1) {}

void LineArt::initialize(const LineArtClass& d) {
    setAttributes(d.initially_active != 0, d.shared != 0, d.content_hook, (d.m & LineArtClass::m_original_content) ? &d.original_content : nullptr);
    setOriginals(&d.original_box_size, (d.m & LineArtClass::m_original_position) ? &d.original_position : nullptr);
    m_bordered = d.bordered_bounding_box != 0;
    m_originalLineWidth = m_lineWidth = int(d.original_line_width);
    m_originalLineStyle = m_lineStyle = int(d.original_line_style);
    const hal::AnyColourAPI* colours = colourAPI();
    m_originalFill = transparent();
    if (colours != nullptr && (d.m & LineArtClass::m_original_ref_fill_colour)) {
        zaze::ColourData value;
        if (GetColourIndex(*colours, d.original_ref_fill_colour, value)) m_originalFill = value;
    }
    m_originalLine = opaqueBlack();
    if (colours != nullptr && (d.m & LineArtClass::m_original_ref_line_colour)) {
        zaze::ColourData value;
        if (GetColourIndex(*colours, d.original_ref_line_colour, value)) m_originalLine = value;
    }
    m_fillColour = m_originalFill;
    m_lineColour = m_originalLine;
}

void LineArt::setPen() {
    if (m_surface == nullptr) return;
    m_pen = hal::Pen(m_lineColour, m_fillColour, static_cast<unsigned char>(mheg::displayResources().scalePenWidth(m_lineWidth)), true,
                     m_lineStyle);
}

bool LineArt::prepare(PrepareReason reason) {
    if (!Visible::prepare(reason)) return false;
    m_lineColour = m_originalLine;
    m_fillColour = m_originalFill;
    if (m_surface != nullptr) {
        setPen();
        m_surface->clear();
    }
    return true;
}

bool LineArt::SetLineWidth(GenericInteger width) {
    int value = 0;
    if (!isAvailable() || !cvtInteger(callingGroup(), value, width) || value < 0 || value > 255) return false;
    m_lineWidth = value;
    setPen();
    draw();
    return true;
}

bool LineArt::SetLineStyle(GenericInteger) { return isAvailable(); }

bool LineArt::SetLineColour(const NewColour* colour) {
    const hal::AnyColourAPI* colours = colourAPI();
    zaze::ColourData value;
    if (!isAvailable() || colour == nullptr || colours == nullptr || !GetNewColourIndex(*colours, callingGroup(), *colour, value)) return false;
    m_lineColour = value;
    setPen();
    draw();
    return true;
}

bool LineArt::SetFillColour(bool present, const NewColour* colour) {
    const hal::AnyColourAPI* colours = colourAPI();
    if (!isAvailable() || colours == nullptr) return true;
    if (present) {
        zaze::ColourData value;
        if (colour == nullptr || !GetNewColourIndex(*colours, callingGroup(), *colour, value)) return true;
        m_fillColour = value;
    } else {
        m_fillColour = colours->getTransparentColour();
    }
    setPen();
    draw();
    return true;
}

// ---- Rectangle ----

Rectangle* Rectangle::create(LineArtClass* definition, Group* group) {
    if (definition == nullptr || group == nullptr || !group->validateNewIngredient(&definition->object_identifier)) return nullptr;
    Rectangle* rectangle = new (mheg_alloc) Rectangle(group);
    if (rectangle == nullptr) return nullptr;
    if (!rectangle->setObjectNumber(&definition->object_identifier)) {
        delete rectangle;
        return nullptr;
    }
    rectangle->initialize(*definition);
    rectangle->setDefinition(definition);
    return rectangle;
}

Root* Rectangle::clone() {
    const LineArtClass* definition = static_cast<const LineArtClass*>(this->definition());
    Group* group = getGroup();
    if (definition == nullptr || group == nullptr) return nullptr;
    Rectangle* copy = new (mheg_alloc) Rectangle(group);
    if (copy == nullptr) return nullptr;
    if (!copy->setNewObjectNumber()) {
        delete copy;
        return nullptr;
    }
    copy->setCloneState();
    copy->initialize(*definition);
    copy->setDefinition(definition);
    copy->setItemKind(itemKind());
    return copy;
}

bool Rectangle::activate(bool flag) {
    if (!Root::activate(flag)) return false;
    draw();
    return Visible::activate(flag);
}

void Rectangle::draw() {
    if (m_surface == nullptr) return;
    MHEGDisplayResources& display = mheg::displayResources();
    m_surface->clear();
    setPen();
    URect box(UPoint(0, 0), USize(display.scaleWidth(m_x, m_width), display.scaleHeight(m_y, m_height)));
    hal::RectCommand::drawRect(*m_surface, m_pen, box);
}

std::string LineArt::colours() const {
    char line[80];
    std::snprintf(line, sizeof line, "line %08x fill %08x width %d", m_lineColour.value(), m_fillColour.value(), m_lineWidth);
    return line;
}
