// Turns a plug-in's make-graphics and layout functions into the editor factory its delegate holds.
#pragma once

#include "framework/graphics/IGraphics.h"
#include "framework/plugin/IEditorDelegate.h"

#include <functional>
#include <memory>

using MakeGraphicsFunc = std::function<std::unique_ptr<IGraphics>(IEditorDelegate& delegate)>;
using LayoutFunc = std::function<void(IGraphics* graphics)>;

// An editor of the design size at `scale` (the window is that much larger from the start) on the plug-in's
// bitmaps and fonts.
std::unique_ptr<IGraphics> MakeGraphics(IEditorDelegate& delegate, int width, int height, float scale,
                                        const ResourceTable& resources);

// UI thread, when the host opens the editor: makes the graphics, opens its window in the host's (none for nullptr),
// then lays the controls out. No editor when the window cannot be opened.
IEditorDelegate::EditorFactory MakeEditorFactory(MakeGraphicsFunc makeGraphics, LayoutFunc layout);
// The same, installed on the delegate.
void AttachEditor(IEditorDelegate& delegate, MakeGraphicsFunc makeGraphics, LayoutFunc layout);
