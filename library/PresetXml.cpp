// TinyXML documents of presets.
#include "library/PresetXml.h"

#include "framework/plugin/IPluginBase.h"
#include "library/NumberText.h"
#include "library/TextEncoding.h"
#include "library/XmlGuard.h"

#include <cmath>
#include <cstring>
#include <tinyxml.h>

namespace
{
// Turns a plug-in's parameter values into an XML preset text and back. Writing builds a TinyXML
// tree top down and prints it; reading passes the text through the size and depth guard, checks
// the identifying elements, and only then walks the parameter list. Parameters travel by name: the
// writer stores each name, and the reader looks the index up again in the plug-in it is given.
void AddTextElement(TiXmlElement& parent, const char* name, std::string_view text)
{
    // LinkEndChild hands the node to its parent, which deletes it with the tree, so nodes are
    // created with new and not deleted here.
    auto* element = new TiXmlElement(name);
    element->LinkEndChild(new TiXmlText(std::string(text)));
    parent.LinkEndChild(element);
}

bool TextEquals(const TiXmlElement* element, const char* expected)
{
    // GetText gives null for an element without leading text, so an absent and an empty element
    // both fail the comparison.
    const char* text = element ? element->GetText() : nullptr;
    return text && std::strcmp(text, expected) == 0;
}
} // namespace

std::string WritePresetXml(const IPluginBase& plugin, std::string_view pluginName, std::string_view version,
                           std::string_view presetName, std::span<const double> values)
{
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    auto* root = new TiXmlElement("PresetXMLTree");
    root->SetAttribute("version", "1");
    document.LinkEndChild(root);
    AddTextElement(*root, "PluginVendor", plugin.GetMfrName());
    AddTextElement(*root, "PluginName", pluginName);
    AddTextElement(*root, "PluginVersion", version);
    auto* preset = new TiXmlElement("Preset");
    preset->SetAttribute("name", CutUtf8(presetName, kMaxPresetNameBytes));
    root->LinkEndChild(preset);
    auto* parameters = new TiXmlElement("Parameter");
    preset->LinkEndChild(parameters);
    // The shorter side sets the count: 10 parameters with 8 values write 8 entries.
    for (int i = 0; i < plugin.NParams() && i < static_cast<int>(values.size()); ++i)
    {
        auto* param = new TiXmlElement("Param");
        param->SetAttribute("name", plugin.GetParam(i)->GetName());
        param->SetAttribute("val", FormatValue(values[static_cast<size_t>(i)]));
        parameters->LinkEndChild(param);
    }
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    document.Accept(&printer);
    return printer.Str();
}

std::vector<double> CurrentValues(const IPluginBase& plugin)
{
    std::vector<double> values(static_cast<size_t>(plugin.NParams()));
    for (int i = 0; i < plugin.NParams(); ++i) values[static_cast<size_t>(i)] = plugin.GetParam(i)->Value();
    return values;
}

EPresetRead ReadPresetXml(const IPluginBase& plugin, std::string_view text,
                          const std::function<bool(const char*)>& acceptName, PresetDocument& document)
{
    TiXmlDocument xml;
    if (!ParseXmlGuarded(xml, text)) return EPresetRead::kUnreadable;
    TiXmlNode* rootNode = xml.FirstChild("PresetXMLTree");
    const TiXmlElement* root = rootNode ? rootNode->ToElement() : nullptr;
    if (!root) return EPresetRead::kUnreadable;
    // The maker and product checks come before the structural ones, so a foreign preset that also
    // lacks its version reports kWrongPlugin, not kMalformed.
    if (!TextEquals(root->FirstChildElement("PluginVendor"), plugin.GetMfrName())) return EPresetRead::kWrongPlugin;
    const TiXmlElement* name = root->FirstChildElement("PluginName");
    const char* nameText = name ? name->GetText() : nullptr;
    if (!nameText || !acceptName(nameText)) return EPresetRead::kWrongPlugin;
    // The version only has to be present; its text is not compared.
    if (!root->FirstChildElement("PluginVersion")) return EPresetRead::kMalformed;
    const TiXmlElement* preset = root->FirstChildElement("Preset");
    // The name must be the first attribute: a preset element with another attribute ahead of it is
    // malformed.
    const TiXmlAttribute* presetName = preset ? preset->FirstAttribute() : nullptr;
    if (!presetName || std::strcmp(presetName->Name(), "name") != 0) return EPresetRead::kMalformed;
    const TiXmlNode* parametersNode = preset->FirstChild("Parameter");
    const TiXmlNode* firstChild = parametersNode ? parametersNode->FirstChild() : nullptr;
    // The first child must itself be an element, so an empty list or a leading comment is
    // malformed, while comments between later entries are stepped over.
    const TiXmlElement* param = firstChild ? firstChild->ToElement() : nullptr;
    if (!param) return EPresetRead::kMalformed;

    PresetDocument read;
    // Conversion comes before the cut, because the cut looks for UTF-8 continuation bytes and
    // converted text can be longer than its source.
    read.presetName = CutUtf8(ToUtf8(presetName->ValueStr()), kMaxPresetNameBytes);
    for (; param; param = param->NextSiblingElement())
    {
        if (param->ValueStr() != "Param") return EPresetRead::kMalformed;
        const char* paramName = param->Attribute("name");
        if (!paramName || !*paramName) continue;
        double value = 0.0;
        if (const char* valueText = param->Attribute("val"))
            if (const auto parsed = ParseValue(valueText)) value = *parsed;
        if (!std::isfinite(value)) continue;
        // Unknown names give a negative index and are dropped; a name that occurs twice adds two
        // pairs, in document order.
        const int index = plugin.GetParamIdx(paramName);
        if (index >= 0) read.values.emplace_back(index, value);
    }
    document = std::move(read);
    return EPresetRead::kOk;
}
