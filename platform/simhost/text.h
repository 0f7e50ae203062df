#ifndef SIMHOST_TEXT_H
#define SIMHOST_TEXT_H

#include "surfaces.h"

namespace simhost {

int32_t MeasureText(const std::string& text, const TextStyle& style);
// x is where the text starts, baseline the y of its baseline, on the target.
void DrawText(const DCPixels& target, int x, int baseline, const std::string& text, const TextStyle& style);

}  // namespace simhost

#endif
