// The AAX-shaped effect description.
#include "library/AaxDescription.h"

#include "framework/aax/AaxEditor.h"
#include "framework/plugin/IPlugProcessor.h"

#include <cstdio>
#include <string>

namespace
{
// Turns a product record into calls on the host's collection and on one descriptor obtained from
// it. The names go in first, then the category, one set-up record per described channel
// configuration, and the two creation procedures. Results accumulate in one value, and that value
// decides whether the finished descriptor is added as an effect. Four-character texts become
// 32-bit codes on the way.
std::uint32_t Code(const char* text)
{
    std::uint32_t code = 0;
    // The first character ends up in the highest byte: "Abcd" gives 0x41626364. Null or empty text
    // gives four spaces, 0x20202020.
    for (int i = 0; i < 4; ++i) code = (code << 8) | static_cast<std::uint8_t>(text && text[0] ? text[i] : ' ');
    return code;
}

// What goes wrong is also written to the trace, as the describe steps continue.
aax::Result Check(aax::Result result)
{
    if (result != aax::kSuccess) std::fprintf(stderr, "err == AAX_SUCCESS failed: %d\n", static_cast<int>(result));
    return result;
}
} // namespace

aax::Result DescribeEffects(aax::ICollection* collection, const AaxProduct& product)
{
    // Without a collection or descriptor nothing can be described, so both cases return before the
    // factory is set.
    if (!collection) return aax::kErrorNullObject;
    aax::IEffectDescriptor* descriptor = collection->NewDescriptor();
    if (!descriptor) return aax::kErrorNullObject;
    AaxEffect::SetFactory(product.create);

    aax::Result result = aax::kSuccess;
    const std::string names = product.name ? product.name : "";
    // "A\nB" has size 3: the first pass takes "A" and moves start to 2, the second takes "B" and
    // moves it to 4, which ends the loop. An empty line also ends it, so names after one are not
    // added.
    for (size_t start = 0; start <= names.size();)
    {
        const size_t end = std::min(names.find('\n', start), names.size());
        const std::string name = names.substr(start, end - start);
        if (name.empty()) break;
        result |= descriptor->AddName(name.c_str());
        result |= collection->AddPackageName(name.c_str());
        start = end + 1;
    }
    result |= descriptor->AddCategory(product.categoryMask);

    const std::vector<ChannelIO> configurations = ParseChannelIO(product.channelIO ? product.channelIO : "");
    bool withSideChain = false;
    for (const ChannelIO& io : configurations) withSideChain = withSideChain || io.sideChainInputs > 0;
    size_t described = 0;
    for (const ChannelIO& io : configurations)
    {
        // With a side chain anywhere, only the configurations that carry one are described.
        if (withSideChain && io.sideChainInputs == 0) continue;
        aax::SetupInfo setup;
        setup.inputStemFormat = aax::StemFormatForChannels(io.inputs);
        setup.outputStemFormat = aax::StemFormatForChannels(io.outputs);
        setup.manufacturerId = Code(product.manufacturerId);
        setup.productId = Code(product.productId);
        // Identifiers are counted by described configurations, not by position in the list: with
        // "1-1 1.1-1 2.1-2" the first is skipped, 1.1-1 takes identifier 0 and 2.1-2 takes
        // identifier 1. A configuration beyond the end of the span gets code 0.
        setup.pluginId = described < product.pluginIds.size() ? Code(product.pluginIds[described]) : 0;
        setup.audioSuiteId = described < product.audioSuiteIds.size() ? Code(product.audioSuiteIds[described]) : 0;
        setup.canBypass = true;
        setup.needsSideChainInput = withSideChain;
        setup.inputMidiNodeName = setup.outputMidiNodeName = product.midiNodeName;
        setup.needsTransport = true;
        result |= Check(descriptor->AddConfiguration(setup));
        // Counts a configuration even when adding it failed, so the later ones keep their own
        // identifiers.
        ++described;
    }

    result |= descriptor->AddEffectParametersProcedure(&AaxEffect::Create);
    result |= descriptor->AddEditorProcedure(&AaxEditor::Create);
    if (result == aax::kSuccess)
    {
        // Only the first name line enters the identifier, so further names can be added without
        // changing it.
        const std::string effectId = std::string(kAaxEffectIdPrefix) + ".aax." + names.substr(0, names.find('\n'));
        result |= Check(collection->AddEffect(effectId.c_str(), descriptor));
    }
    result |= collection->SetManufacturerName(product.manufacturerName);
    result |= collection->SetPackageVersion(product.packageVersion);
    return result;
}
