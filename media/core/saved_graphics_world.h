// QuickTime's current port and device, put back when the scope ends: every
// method that makes QuickTime draw, or lets a host handler run, keeps them so.
#ifndef MOVORA_SAVED_GRAPHICS_WORLD_H
#define MOVORA_SAVED_GRAPHICS_WORLD_H

#include "quicktime.h"

namespace movora {

class SavedGraphicsWorld {
public:
    SavedGraphicsWorld() { qt::GetGWorld(&port_, &device_); }
    ~SavedGraphicsWorld() { qt::SetGWorld(port_, device_); }
    SavedGraphicsWorld(const SavedGraphicsWorld&) = delete;
    SavedGraphicsWorld& operator=(const SavedGraphicsWorld&) = delete;

private:
    qt::CGrafPtr port_ = nullptr;
    qt::GDHandle device_ = nullptr;
};

}  // namespace movora

#endif
