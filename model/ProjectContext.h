// What the main frame hands down to its panels and canvases: where the open project's map
// and skin are (asked for each time: they come and go with the project; either may be
// null), the subject every change is announced to, and the configuration that remembers
// the folders last used.
#pragma once

#include <functional>

class vctConfig;
class vctMap;
class vctSkin;
class vctSubject;

struct vctProjectContext
{
    std::function<vctMap*()> map;
    std::function<vctSkin*()> skin;
    // The process's subject: an observer leaves it in Observer's own destructor.
    vctSubject& subject;
    vctConfig& config;
};
