// FreeType faces wrapped for cairo.
#include "art/gen/Fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

Fonts::Fonts(const FontFiles& files)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) throw std::runtime_error("cannot start FreeType");
    mLibrary = library;
    const std::string* paths[3] = {&files.regular, &files.sans, &files.bold};
    for (int i = 0; i < 3; ++i)
    {
        FT_Face face = nullptr;
        if (FT_New_Face(library, paths[i]->c_str(), 0, &face)) throw std::runtime_error("cannot open " + *paths[i]);
        mFaces[i] = cairo_ft_font_face_create_for_ft_face(face, 0);
        // The cairo face owns the FreeType face from here.
        static const cairo_user_data_key_t key{};
        cairo_font_face_set_user_data(mFaces[i], &key, face, [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
    }
}

Fonts::~Fonts()
{
    for (cairo_font_face_t* face : mFaces)
        if (face) cairo_font_face_destroy(face);
    // cairo keeps faces in its caches; emptying them frees the FreeType faces, then the library can go. Every
    // surface and context is gone by now (the fonts outlive the artwork).
    cairo_debug_reset_static_data();
    FT_Done_FreeType(static_cast<FT_Library>(mLibrary));
}

cairo_font_face_t* Fonts::Get(Face face) const
{
    return mFaces[static_cast<int>(face)];
}
