// Drawing the test editor.
#include "TestGainEditor.h"

#include "TestGain.h"

#include <cairo.h>
#include <cmath>

TestGainEditor::TestGainEditor() : mScale(TestGain::kScale) {}

void TestGainEditor::SetParameterValueFromDelegate(int paramIdx, double normalized)
{
    if (paramIdx == TestGain::kGain) mGain = normalized;
}

int TestGainEditor::Width() const
{
    return static_cast<int>(std::lround(TestGain::kWidth * mScale));
}

int TestGainEditor::Height() const
{
    return static_cast<int>(std::lround(TestGain::kHeight * mScale));
}

bool TestGainEditor::SetScale(float scale)
{
    if (!(scale > 0.0f)) return false;
    mScale = scale;
    return true;
}

bool TestGainEditor::WritePng(const char* path)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Width(), Height());
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, mScale, mScale);
    cairo_set_source_rgb(cr, 0.18, 0.19, 0.21);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.85, 0.55, 0.2);
    cairo_rectangle(cr, 20, 80, (TestGain::kWidth - 40) * mGain, 40);
    cairo_fill(cr);
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}
