// zaze::ColourModel: the pixel format of a surface, an image or a colour API: CLUT8 (one byte a
// pixel, a palette index), ARGB4444 (two bytes) or ARGB8888 (four bytes). A value outside the
// three has pixel size 0 and counts as a direct-colour model.
#ifndef HAL_ZAZE_COLOURMODEL_H
#define HAL_ZAZE_COLOURMODEL_H

namespace zaze {

class ColourModel {
public:
    enum Model { CLUT8 = 0, ARGB4444 = 1, ARGB8888 = 2 };

    ColourModel(Model model) : m_model(model) {}
    ColourModel(const ColourModel& other) = default;
    ColourModel& operator=(const ColourModel& other) = default;
    ColourModel& operator=(Model model) {
        m_model = model;
        return *this;
    }

    operator Model() const { return m_model; }
    Model model() const { return m_model; }
    unsigned pixelSize() const { return pixelSize(m_model); }
    bool directColour() const { return directColour(m_model); }

    bool operator==(const ColourModel& other) const { return m_model == other.m_model; }
    bool operator!=(const ColourModel& other) const { return m_model != other.m_model; }
    bool operator==(Model model) const { return m_model == model; }
    bool operator!=(Model model) const { return m_model != model; }

    // Bytes a pixel of a model: 1, 2 or 4; 0 for a value outside the three.
    static unsigned pixelSize(Model model);
    // True for every model but CLUT8.
    static bool directColour(Model model) { return model != CLUT8; }

    static const unsigned m_pixel_size[3];

private:
    Model m_model;
};

}  // namespace zaze

#endif
