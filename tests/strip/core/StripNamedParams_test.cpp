// The named-parameter table: its rows, kinds and formats, and the parameters it leaves out.
#include "strip/core/StripNamedParams.h"
#include "strip/core/StripParams.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace
{
using namespace strip;

TEST(StripNamedParams, RowsKindsAndFormats)
{
    const NamedParamEntry* table = StripNamedParams();
    int rows = 0, integers = 0, oneDecimal = 0;
    std::set<int> indices;
    int last = -1;
    // The table has no stored length here; the walk stops at the row whose index is kTableEnd.
    for (const NamedParamEntry* row = table; row->paramIdx != kTableEnd; ++row, ++rows)
    {
        EXPECT_TRUE(indices.insert(row->paramIdx).second) << row->paramIdx;
        // Strictly rising indices keep the rows in parameter order. Starting `last` at -1 lets
        // index 0 pass as a first row.
        EXPECT_GT(row->paramIdx, last);
        last = row->paramIdx;
        const ParamDef& def = ParamDefs()[static_cast<size_t>(row->paramIdx)];
        EXPECT_EQ(row->id, def.id);
        // The kind must agree with the format and the parameter type: 2 goes with "%d" and any
        // type but Double, 4 with Double.
        if (row->kind == 2)
        {
            ++integers;
            EXPECT_STREQ(row->fmt, "%d");
            EXPECT_NE(def.type, EParamType::Double);
        }
        else
        {
            EXPECT_EQ(row->kind, 4);
            EXPECT_EQ(def.type, EParamType::Double);
            if (std::string(row->fmt) == "%.1lf") ++oneDecimal;
        }
    }
    EXPECT_EQ(rows, kNamedParamRows);
    // The counts fit together: the ranges below hold 13 + 224 + 2 = 239 rows, 143 of them
    // integers. That leaves 96 doubles, 94 with one decimal and two with another format, rows 128
    // and 148.
    EXPECT_EQ(integers, 143);
    EXPECT_EQ(oneDecimal, 94);
    EXPECT_STREQ(table[0].id, "kRoutingPos0");
    EXPECT_EQ(table[0].paramIdx, 25);

    // The rows the preset menu restores, by family; everything else keeps its value.
    std::set<int> expected;
    // Comparing whole sets catches both a missing row and an extra one. Indices 38, 39 and 264
    // fall in the gaps and must have no row.
    for (int i = 25; i <= 37; ++i) expected.insert(i);
    for (int i = 40; i <= 263; ++i) expected.insert(i);
    expected.insert(265);
    expected.insert(302);
    EXPECT_EQ(indices, expected);
}

TEST(StripNamedParams, IdentifiersOfTwinsAndTheOddRows)
{
    // Parameters without a row keep an empty string, so a missing row shows up as a mismatch with
    // the expected identifier.
    std::string byIndex[kNumParams];
    for (const NamedParamEntry* row = StripNamedParams(); row->paramIdx != kTableEnd; ++row)
        byIndex[row->paramIdx] = row->id;
    struct Case
    {
        int index;
        const char* id;
    };
    // The pairs show the distance between twins: 40 and 76 are 36 apart, 125 and 145 are 20 apart.
    for (const Case& c : {Case{40, "kAllEQ0_offon"}, Case{76, "kAllEQ1_offon"}, Case{80, "kFilter1HP_freq"},
                          Case{54, "kFilter0HF_solo"}, Case{125, "kComp0_type"}, Case{145, "kComp1_type"},
                          Case{115, "kComp0_ModLink"}, Case{182, "kGate1_SCHCf"}, Case{202, "kDees0_SCLCHCLink"},
                          Case{212, "kDees0_MaxGr"}, Case{252, "kLimit1_Autorelease"}, Case{258, "kSat_stages"},
                          Case{265, "kEQ_Tolerances"}, Case{302, "kAnalogueNoiseLevelMode"}})
        EXPECT_EQ(byIndex[c.index], c.id) << c.index;
    for (const NamedParamEntry* row = StripNamedParams(); row->paramIdx != kTableEnd; ++row)
        if (row->paramIdx == 128 || row->paramIdx == 148)
        {
            EXPECT_STREQ(row->fmt, "%.2lf");
        }
}
} // namespace
