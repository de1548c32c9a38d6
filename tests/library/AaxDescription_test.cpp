// How a deliverable describes itself to an AAX-shaped collection: which configurations, and what a failure does.
#include "host/AaxHost.h"
#include "library/AaxDescription.h"

#include <gtest/gtest.h>

namespace
{
// Calls DescribeEffects on one product record, changing only its channel I/O string, and checks
// what reached the collection. AaxCollection keeps the added effect so the tests can read its
// configurations back, while RefusingCollection makes one step fail, by refusing configurations or
// by handing out no descriptor. The id lists hold two entries each, and the tests expect them to
// be dealt out by the position of a described configuration.
constexpr const char* kIds[] = {"IEF1", "IEF2"};
constexpr const char* kSuiteIds[] = {"IEA1", "IEA2"};

AaxProduct Product(const char* channelIO)
{
    // Designated initialisers must keep the order in which the members are declared. Describing
    // succeeds even with a null create function, since the tests below expect kSuccess from this
    // record.
    return AaxProduct{.name = "Ostrelnogpu",
                      .categoryMask = 512,
                      .channelIO = channelIO,
                      .manufacturerId = "CVNL",
                      .productId = "KR73",
                      .pluginIds = kIds,
                      .audioSuiteIds = kSuiteIds,
                      .midiNodeName = "Ostrelnogpu Midi",
                      .manufacturerName = "Corvanel",
                      .packageVersion = 132363,
                      .create = nullptr};
}

// A collection whose descriptors refuse every configuration.
class RefusingCollection final : public aax::ICollection
{
public:
    // Everything but AddConfiguration succeeds, so a failed description can be put down to that
    // one step.
    struct Refusing final : aax::IEffectDescriptor
    {
        aax::Result AddName(const char*) override { return aax::kSuccess; }
        aax::Result AddCategory(std::uint32_t) override { return aax::kSuccess; }
        aax::Result AddConfiguration(const aax::SetupInfo&) override { return -1; }
        aax::Result AddEffectParametersProcedure(aax::CreateEffectParametersProc) override { return aax::kSuccess; }
        aax::Result AddEditorProcedure(aax::CreateEditorProc) override { return aax::kSuccess; }
    };
    // Hands out the address of its own member, so the collection must outlive its use and the
    // caller must not delete it. With giveNone set it returns null instead.
    aax::IEffectDescriptor* NewDescriptor() override { return giveNone ? nullptr : &descriptor; }
    aax::Result AddPackageName(const char*) override { return aax::kSuccess; }
    aax::Result AddEffect(const char*, aax::IEffectDescriptor*) override
    {
        // Leaves a trace of the call, so a test can prove that AddEffect was not reached.
        added = true;
        return aax::kSuccess;
    }
    aax::Result SetManufacturerName(const char* name) override
    {
        // Copied into a string, so the check does not depend on how long the caller's pointer
        // lives.
        maker = name;
        return aax::kSuccess;
    }
    aax::Result SetPackageVersion(std::uint32_t) override { return aax::kSuccess; }

    Refusing descriptor;
    bool giveNone = false;
    bool added = false;
    std::string maker;
};
} // namespace

TEST(AaxDescription, WithoutASideChainEveryConfigurationIsDescribedInOrder)
{
    AaxCollection collection;
    ASSERT_EQ(DescribeEffects(&collection, Product("1-1 2-2")), aax::kSuccess);
    const auto* effect = collection.AddedEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->id, "com.corvanel.aax.Ostrelnogpu");
    EXPECT_EQ(effect->categoryMask, 512u);
    EXPECT_EQ(collection.PackageVersion(), 132363u);
    ASSERT_EQ(effect->configurations.size(), 2u);
    EXPECT_EQ(effect->configurations[0].inputStemFormat, aax::kStemFormatMono);
    EXPECT_EQ(effect->configurations[1].outputStemFormat, aax::kStemFormatStereo);
    // The second configuration takes the second entry of the id list.
    EXPECT_EQ(effect->configurations[1].audioSuiteId, aax::FourCharCode("IEA2"));
    EXPECT_FALSE(effect->configurations[0].needsSideChainInput);
}

TEST(AaxDescription, WithASideChainOnlyItsConfigurationsAreDescribed)
{
    AaxCollection collection;
    // Two of the four entries have a ".1" input. Once such an entry exists, the plain "2-2" and
    // "6-6" are left out, so two configurations remain.
    ASSERT_EQ(DescribeEffects(&collection, Product("2-2 1.1-1 6-6 2.1-2")), aax::kSuccess);
    const auto& configurations = collection.AddedEffect()->configurations;
    ASSERT_EQ(configurations.size(), 2u);
    // The stem format counts the main channels alone: "1.1-1" is mono and "2.1-2" is stereo, with
    // the side chain shown by its own flag.
    EXPECT_EQ(configurations[0].inputStemFormat, aax::kStemFormatMono);
    // "1.1-1" stands second in the string but gets the first id, because skipped entries use up no
    // id.
    EXPECT_EQ(configurations[0].pluginId, aax::FourCharCode("IEF1"));
    EXPECT_EQ(configurations[1].inputStemFormat, aax::kStemFormatStereo);
    EXPECT_TRUE(configurations[1].needsSideChainInput);
    EXPECT_EQ(aax::StemFormatForChannels(9), aax::kStemFormatNone);
}

TEST(AaxDescription, AFailedStepKeepsTheEffectOutButTheMakerIsStillSet)
{
    RefusingCollection refusing;
    // Checks just that it is not success; which error code comes back is left open.
    EXPECT_NE(DescribeEffects(&refusing, Product("1-1 2-2")), aax::kSuccess);
    EXPECT_FALSE(refusing.added);
    EXPECT_EQ(refusing.maker, "Corvanel");

    RefusingCollection empty;
    empty.giveNone = true;
    // A missing descriptor and a missing collection give the same error code.
    EXPECT_EQ(DescribeEffects(&empty, Product("1-1")), aax::kErrorNullObject);
    EXPECT_EQ(DescribeEffects(nullptr, Product("1-1")), aax::kErrorNullObject);
}
