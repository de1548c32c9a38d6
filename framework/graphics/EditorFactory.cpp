// The factory the delegate calls from OpenWindow.
#include "framework/graphics/EditorFactory.h"

// Builds the callback that makes an editor: create the graphics, open its window, keep the layout
// function for later size changes, then run it once to add the controls.
std::unique_ptr<IGraphics> MakeGraphics(IEditorDelegate& delegate, int width, int height, float scale,
                                        const ResourceTable& resources)
{
    return std::make_unique<IGraphics>(delegate, width, height, scale, resources);
}

IEditorDelegate::EditorFactory MakeEditorFactory(MakeGraphicsFunc makeGraphics, LayoutFunc layout)
{
    return [makeGraphics = std::move(makeGraphics),
            layout = std::move(layout)](IEditorDelegate& delegate, void* parent) -> std::unique_ptr<IEditorView>
    {
        std::unique_ptr<IGraphics> graphics = makeGraphics ? makeGraphics(delegate) : nullptr;
        // A failed window destroys the graphics here, before any control exists. The captured
        // functions are copied, not moved out, so the factory can run again.
        if (!graphics || !graphics->OpenWindow(parent)) return nullptr;
        graphics->SetLayoutFunc(layout);
        if (layout) layout(graphics.get());
        return graphics;
    };
}

void AttachEditor(IEditorDelegate& delegate, MakeGraphicsFunc makeGraphics, LayoutFunc layout)
{
    delegate.SetEditorFactory(MakeEditorFactory(std::move(makeGraphics), std::move(layout)));
}
