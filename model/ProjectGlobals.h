// The project data root: the one map of the open project, owned here for the whole
// process; none while no project is open.
#pragma once

#include <memory>

class vctMap;

// The open project's map, or nullptr.
vctMap* GetProjectMap();
// Makes `map` the project data root, deleting the previous one.
void SetProjectMap(std::unique_ptr<vctMap> map);
// Deletes the project data root.
void DeleteProjectMap();
