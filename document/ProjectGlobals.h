// The project data root (the one map of the open project) and the skin object, owned here
// for the whole process; none while no project is open.
#pragma once

#include <memory>

class vctMap;
class vctSkin;

// The open project's map, or nullptr.
vctMap* GetProjectMap();
// Makes `map` the project data root, deleting the previous one.
void SetProjectMap(std::unique_ptr<vctMap> map);
// Deletes the project data root.
void DeleteProjectMap();

// The open project's skin object, or nullptr.
vctSkin* GetProjectSkin();
// Makes `skin` the skin object, deleting the previous one.
void SetProjectSkin(std::unique_ptr<vctSkin> skin);
// Deletes the skin object.
void DeleteProjectSkin();
