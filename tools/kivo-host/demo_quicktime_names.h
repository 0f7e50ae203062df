// QuickTime's own names for the numbers the demonstration prints.
#ifndef KIVO_HOST_DEMO_QUICKTIME_NAMES_H
#define KIVO_HOST_DEMO_QUICKTIME_NAMES_H

#include <cstdint>
#include <string>

namespace kivohost {

// "8 (mcActionPlay)"
std::string ActionText(int32_t action);

// A connection speed, in bits per second divided by 10:
// "76800 (kDataRate768kbpsRate, 768 kbit/s)".
std::string ConnectionSpeedText(int32_t speed);

}  // namespace kivohost

#endif
