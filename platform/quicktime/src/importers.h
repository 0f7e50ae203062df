// Movie importers ('eat ') and graphics importers ('grip'): components that
// say, from a file's first bytes, whether they can read it.
#ifndef QTS_IMPORTERS_H
#define QTS_IMPORTERS_H

namespace qts {

void RegisterImporterComponents();

}  // namespace qts

#endif
