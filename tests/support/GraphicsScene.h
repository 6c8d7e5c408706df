// The graphics layer's test scene, shared by its tests and benchmarks: a panel surface holding
// every rectangle style (plain, rounded, bevelled raised and sunken, bevelled rounded, the three
// shadows), lines of widths 1 to 4, polygons, circles (one cut by the surface's top edge),
// ellipses, sectors and arcs; in front of it two overlapping surfaces, a surface the video surface
// cuts through, the video surface, a small surface over part of the video hole and a 40 x 40
// surface that tests move. Laid out for 720 x 576 and spread over larger screens by scaling the
// surfaces' positions and sizes (the shapes keep theirs).
//
// It records, for each colour it draws, where that colour may appear (the bounds of the commands
// drawn in it, within their surface), points whose colour the z-order decides, and the part of the
// video hole nothing lies in front of, and writes them as a manifest for the PIL screen check
// (tests/hal/peers/screen_check.py).
#ifndef TESTS_SUPPORT_GRAPHICSSCENE_H
#define TESTS_SUPPORT_GRAPHICSSCENE_H

#include "hal/AnyFactory.h"
#include "hal/DrawCommand.h"
#include "hal/Pen.h"

#include <initializer_list>
#include <string>
#include <vector>

class GraphicsScene {
public:
    struct Region {
        zaze::Colour colour;
        URect allowed;
    };
    struct Point {
        UPoint at;
        zaze::Colour colour;
    };

    GraphicsScene(hal::AnyFactory& factory, hal::AnyRenderer& renderer, int screenWidth, int screenHeight);

    // Creates the surfaces (inserted and enabled) and their commands; false when anything is
    // refused.
    bool build();

    // Every direct colour the scene names, for a palette that must hold them exactly.
    static std::vector<zaze::Colour> colours();

    const std::vector<Region>& regions() const { return m_regions; }
    const std::vector<Point>& points() const { return m_points; }
    // Parts of the video surface with nothing in front of it.
    const std::vector<URect>& videoHoles() const { return m_holes; }
    hal::AnySurface* mover() const { return m_mover; }
    zaze::Colour moverColour() const;

    // The manifest of the screen check; the backdrop (a checker of two colours in cells of the
    // given size) is what must show through the video holes.
    bool writeManifest(const std::string& path, int cell, const zaze::Colour& first, const zaze::Colour& second) const;

private:
    URect scaled(int x, int y, int width, int height) const;
    zaze::ColourData data(const zaze::Colour& colour) const;
    // The colour a pixel of colour base shows after the colour is blended over it.
    zaze::Colour blendedOver(const zaze::Colour& base, const zaze::Colour& colour) const;
    zaze::Colour shown(const zaze::ColourData& value) const;
    hal::AnySurface* addSurface(const URect& bounds, bool video);
    // Hands the command to the surface and records its bounds for each colour.
    bool add(hal::AnySurface& surface, hal::DrawCommand* command, std::initializer_list<zaze::Colour> colours);
    void allow(const hal::AnySurface& surface, const URect& relative, const zaze::Colour& colour);
    hal::Pen pen(const zaze::Colour& line, const zaze::Colour& fill, int width, bool filled = true) const;
    bool buildPanel(hal::AnySurface& panel);

    hal::AnyFactory& m_factory;
    hal::AnyRenderer& m_renderer;
    const hal::AnyColourAPI& m_api;
    int m_width;
    int m_height;
    std::vector<Region> m_regions;
    std::vector<Point> m_points;
    std::vector<URect> m_holes;
    hal::AnySurface* m_mover = nullptr;
};

#endif
