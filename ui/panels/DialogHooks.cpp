/*
 * The two dialog callbacks live in function-local statics, so they exist on first use whatever the
 * static initialization order. Each getter returns an empty std::function until its setter runs.
 */
#include "ui/panels/DialogHooks.h"

namespace
{
vctHotspotEditor& HotspotEditor()
{
    static vctHotspotEditor editor;
    return editor;
}

vctDirectionEditor& DirectionEditor()
{
    static vctDirectionEditor editor;
    return editor;
}
}

void SetHotspotEditor(vctHotspotEditor editor)
{
    HotspotEditor() = std::move(editor);
}

const vctHotspotEditor& GetHotspotEditor()
{
    return HotspotEditor();
}

void SetDirectionEditor(vctDirectionEditor editor)
{
    DirectionEditor() = std::move(editor);
}

const vctDirectionEditor& GetDirectionEditor()
{
    return DirectionEditor();
}
