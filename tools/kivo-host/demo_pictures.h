// Pictures that the demonstration hands to the plug-ins as a host program's
// own images.
#ifndef KIVO_HOST_DEMO_PICTURES_H
#define KIVO_HOST_DEMO_PICTURES_H

#include "simulated_host.h"

namespace kivohost {

// A round play button centred in the picture, with a transparent surround
// so that what lies behind shows through where the picture is drawn masked.
simhost::Pixels PlayIcon(int width, int height);

}  // namespace kivohost

#endif
