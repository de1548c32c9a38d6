// Bitmap collection and mock-ups.
#include "art/gen/Artwork.h"

#include <cmath>
#include <stdexcept>

// Keeps each bitmap in a map for lookup by file name and in a vector for drawing order, refusing a
// name that is already stored. Bitmap references survive later additions because the map holds
// pointers. Sheets are stored the same way, and Place copies single frames onto them.
Canvas& Artwork::Add(const std::string& file, double width, double height, int frames)
{
    if (mBitmaps.count(file)) throw std::logic_error("drawn twice: " + file);
    auto canvas = std::make_unique<Canvas>(width, height, frames, mScale);
    Canvas& ref = *canvas;
    mBitmaps.emplace(file, std::move(canvas));
    mOrder.push_back(file);
    return ref;
}

Canvas& Artwork::Get(const std::string& file) const
{
    return *mBitmaps.at(file);
}

Canvas& Artwork::AddSheet(const std::string& name, double width, double height)
{
    auto canvas = std::make_unique<Canvas>(width, height, 1, mScale);
    Canvas& ref = *canvas;
    mSheets.emplace(name, std::move(canvas));
    mSheetOrder.push_back(name);
    return ref;
}

void Artwork::Place(Canvas& sheet, const std::string& file, int frame, double x, double y) const
{
    Canvas& bitmap = Get(file);
    cairo_t* cr = sheet.Whole();
    // Drops the sheet's scale, so bitmap pixels are copied one to one.
    cairo_identity_matrix(cr);
    const double framePixels = std::lround(bitmap.Height() * mScale);
    // Slides the strip up until the wanted frame starts at y: height 30 at scale 2 moves frame 3
    // up 180 pixels. The rectangle then hides its neighbours.
    cairo_set_source_surface(cr, bitmap.Surface(), x * mScale, y * mScale - framePixels * frame);
    cairo_rectangle(cr, x * mScale, y * mScale, std::lround(bitmap.Width() * mScale), framePixels);
    cairo_fill(cr);
}
