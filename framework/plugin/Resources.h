// Bitmaps and fonts built into a bundle, found by file name ("knob.png", "Roboto-Regular.ttf").
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

struct EmbeddedResource
{
    const char* name;
    const unsigned char* data;
    std::size_t size;
};

// A bundle's table is generated at build time; the plug-in hands it to its editor.
struct ResourceTable
{
    const EmbeddedResource* items = nullptr;
    std::size_t count = 0;

    const EmbeddedResource* Find(std::string_view name) const
    {
        for (std::size_t i = 0; i < count; ++i)
            if (name == items[i].name) return &items[i];
        return nullptr;
    }
};
