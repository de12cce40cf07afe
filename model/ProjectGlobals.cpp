/*
 * Keeps the map in a function-local static unique_ptr; setting or deleting it destroys the
 * previous map.
 */
#include "model/ProjectGlobals.h"

#include "model/Map.h"

namespace
{
std::unique_ptr<vctMap>& ProjectMap()
{
    static std::unique_ptr<vctMap> map;
    return map;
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
