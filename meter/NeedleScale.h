// Where the meter's needle points for a level: the VU-style and PPM breakpoint tables, the lookup that reads them and
// the geometry of the needle. The display and the printed faces both use these, so a needle reads its mark.
#pragma once

#include <algorithm>
#include <span>

namespace meter
{
struct NeedlePoint
{
    double db;       // level relative to the reference, dB
    double position; // needle travel, 0 (left stop) .. 1 (right stop)
};

// Every meter mode but "PPM".
inline constexpr NeedlePoint kVuNeedlePoints[] = {
    {-100, 0.0}, {-20, 0.06}, {-10, 0.19}, {-7, 0.3}, {-6, 0.37}, {-5, 0.43}, {-4, 0.49}, {-3, 0.55},
    {-2, 0.61},  {-1, 0.67},  {0, 0.725},  {1, 0.8},  {2, 0.875}, {3, 0.945}, {4, 1.0},
};

// Meter mode "PPM".
inline constexpr NeedlePoint kPpmNeedlePoints[] = {
    {-48, 0.0}, {-12, 0.055}, {-10, 0.13}, {-8, 0.205}, {-6, 0.275}, {-4, 0.35},  {-2, 0.425}, {0, 0.5},
    {2, 0.575}, {4, 0.65},    {6, 0.725},  {8, 0.795},  {10, 0.87},  {12, 0.945}, {14, 1.0},
};

// Needle travel for a level: clamped to the table's ends, linear between its points (points in ascending dB).
constexpr double LookupNeedleScale(std::span<const NeedlePoint> table, double db)
{
    if (table.empty()) return 0.0;
    if (table.size() == 1) return table[0].position;
    double lowest = table[0].db, highest = table[0].db;
    for (const NeedlePoint& p : table)
    {
        lowest = std::min(lowest, p.db);
        highest = std::max(highest, p.db);
    }
    db = std::clamp(db, lowest, highest);
    std::size_t k = 0;
    for (std::size_t i = 0; i + 1 < table.size(); ++i)
        if (table[i].db <= db) k = i;
    const NeedlePoint& a = table[k];
    const NeedlePoint& b = table[k + 1];
    return b.position + (db - b.db) * (b.position - a.position) / (b.db - a.db);
}

// The PPM scale mark (0 at -48 dB, 1 at -12 dB, 4 at 0 dB, 7 at +12 dB) for a level relative to the reference.
constexpr double PpmMark(double db)
{
    return db < -12 ? db / 36 + 4.0 / 3 : db / 4 + 4;
}

// The needle turns from kNeedleMinAngle at travel 0 to kNeedleMaxAngle at travel 1 (degrees, clockwise from
// upright) about its pivot, which lies at the bottom centre of the meter area.
inline constexpr double kNeedleMinAngle = -45.0;
inline constexpr double kNeedleMaxAngle = 45.0;
inline constexpr double kMeterAreaWidth = 472;  // units at scale 1
inline constexpr double kMeterAreaHeight = 272; // units at scale 1
inline constexpr double kPivotX = kMeterAreaWidth / 2;
inline constexpr double kPivotY = kMeterAreaHeight;

constexpr double NeedleAngle(double position)
{
    return kNeedleMinAngle + std::clamp(position, 0.0, 1.0) * (kNeedleMaxAngle - kNeedleMinAngle);
}
} // namespace meter
