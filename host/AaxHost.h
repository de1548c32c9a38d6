// The small host's AAX-shaped side: a collection that records what a bundle describes, and an effect made through
// its creation procedure and run as host "ProTools".
#pragma once

#include "framework/aax/AaxInterface.h"
#include "host/Bundle.h"

#include <memory>
#include <string>
#include <vector>

// What a bundle described of itself.
class AaxCollection final : public aax::ICollection
{
public:
    struct Effect final : aax::IEffectDescriptor
    {
        aax::Result AddName(const char* name) override;
        aax::Result AddCategory(std::uint32_t categoryMask) override;
        aax::Result AddConfiguration(const aax::SetupInfo& configuration) override;
        aax::Result AddEffectParametersProcedure(aax::CreateEffectParametersProc create) override;
        aax::Result AddEditorProcedure(aax::CreateEditorProc create) override;

        std::vector<std::string> names;
        std::uint32_t categoryMask = 0;
        std::vector<aax::SetupInfo> configurations;
        std::vector<std::string> midiNodeNames; // kept, as the set-up records only point at them
        aax::CreateEffectParametersProc createEffect = nullptr;
        aax::CreateEditorProc createEditor = nullptr;
        std::string id;
    };

    // Calls the bundle's DescribeEffects; false with `error` set when it has none or it fails.
    bool Describe(const Bundle& bundle, std::string& error);

    aax::IEffectDescriptor* NewDescriptor() override;
    aax::Result AddPackageName(const char* name) override;
    aax::Result AddEffect(const char* effectId, aax::IEffectDescriptor* descriptor) override;
    aax::Result SetManufacturerName(const char* name) override;
    aax::Result SetPackageVersion(std::uint32_t version) override;

    const Effect* AddedEffect() const { return mAdded; }
    const std::vector<std::string>& PackageNames() const { return mPackageNames; }
    const std::string& ManufacturerName() const { return mManufacturer; }
    std::uint32_t PackageVersion() const { return mVersion; }

private:
    std::vector<std::unique_ptr<Effect>> mDescriptors;
    const Effect* mAdded = nullptr;
    std::vector<std::string> mPackageNames;
    std::string mManufacturer;
    std::uint32_t mVersion = 0;
};

// One effect, released with the object.
class AaxInstance
{
public:
    // Creates through the described procedure and initialises as host "ProTools" for the configuration with that
    // many main channels; nullptr with `error` set on failure.
    static std::unique_ptr<AaxInstance> Create(const AaxCollection::Effect& effect, int channels, double sampleRate,
                                               int maxFrames, std::string& error);
    ~AaxInstance();

    aax::IEffectParameters& Effect() { return *mEffect; }
    const aax::SetupInfo& Configuration() const { return mConfiguration; }
    // Renders whole channels in blocks of the prepared size; the side chain may be empty.
    std::vector<std::vector<float>> Render(const std::vector<std::vector<float>>& input,
                                           const std::vector<float>& sideChain, int extraFrames);

private:
    aax::IEffectParameters* mEffect = nullptr;
    aax::SetupInfo mConfiguration;
    int mMaxFrames = 512;
};
