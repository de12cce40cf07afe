/*
 * Keeps the project map and skin in function-local statics, so they come into being on first use
 * rather than at static start-up; setting either one deletes the object it replaces.
 */
#include "document/ProjectGlobals.h"

#include "model/Map.h"
#include "model/Skin.h"

namespace
{
std::unique_ptr<vctMap>& ProjectMap()
{
    static std::unique_ptr<vctMap> map;
    return map;
}

std::unique_ptr<vctSkin>& ProjectSkin()
{
    static std::unique_ptr<vctSkin> skin;
    return skin;
}
}

vctMap* GetProjectMap()
{
    return ProjectMap().get();
}

void SetProjectMap(std::unique_ptr<vctMap> map)
{
    ProjectMap() = std::move(map);
}

void DeleteProjectMap()
{
    ProjectMap().reset();
}

vctSkin* GetProjectSkin()
{
    return ProjectSkin().get();
}

void SetProjectSkin(std::unique_ptr<vctSkin> skin)
{
    ProjectSkin() = std::move(skin);
}

void DeleteProjectSkin()
{
    ProjectSkin().reset();
}
