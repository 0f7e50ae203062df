// Movie importers ('eat ') and graphics importers ('grip'): components that
// say, from a file's first bytes, whether they can read it.
#pragma once

namespace qts {

void RegisterImporterComponents();

}  // namespace qts
