// The three typefaces the bundles carry, loaded from their files so the artwork uses exactly the embedded fonts.
#pragma once

#include <cairo.h>
#include <string>

enum class Face
{
    Regular, // "Roboto-Regular.ttf"
    Sans,    // "verdana.ttf"
    Bold,    // "verdanab.ttf"
};

struct FontFiles
{
    std::string regular;
    std::string sans;
    std::string bold;
};

class Fonts
{
public:
    explicit Fonts(const FontFiles& files);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    cairo_font_face_t* Get(Face face) const;

private:
    void* mLibrary = nullptr;
    cairo_font_face_t* mFaces[3] = {};
};
