// The bitmaps of one plug-in, collected as they are drawn, and the mock-ups that show them assembled.
#pragma once

#include "art/gen/Canvas.h"
#include "art/gen/Fonts.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Artwork
{
public:
    Artwork(const Fonts& fonts, int scale) : mFonts(fonts), mScale(scale) {}

    const Fonts& GetFonts() const { return mFonts; }
    int GetScale() const { return mScale; }

    // A new bitmap of `frames` frames, each width x height at scale 1, stored as `file`.
    Canvas& Add(const std::string& file, double width, double height, int frames);
    Canvas& Get(const std::string& file) const;
    const std::vector<std::string>& Files() const { return mOrder; }

    // A picture of the assembled editor (not part of the bundle): bitmaps placed at their layout positions.
    Canvas& AddSheet(const std::string& name, double width, double height);
    void Place(Canvas& sheet, const std::string& file, int frame, double x, double y) const;
    const std::vector<std::string>& Sheets() const { return mSheetOrder; }
    Canvas& GetSheet(const std::string& name) const { return *mSheets.at(name); }

private:
    const Fonts& mFonts;
    int mScale;
    std::map<std::string, std::unique_ptr<Canvas>> mBitmaps;
    std::vector<std::string> mOrder;
    std::map<std::string, std::unique_ptr<Canvas>> mSheets;
    std::vector<std::string> mSheetOrder;
};

// Each plug-in's bitmaps, under their layout names.
void DrawTiltArtwork(Artwork& art);
void DrawMeterArtwork(Artwork& art);
void DrawStripArtwork(Artwork& art);
