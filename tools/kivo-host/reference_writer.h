// The reference for host programmers, in Markdown: for each plug-in its
// summary and needs, then each family of things with its example and the
// declarations of what it covers, each with its line from the catalogue.
#ifndef KIVO_HOST_REFERENCE_WRITER_H
#define KIVO_HOST_REFERENCE_WRITER_H

#include <ostream>
#include <string>
#include <vector>

#include "reference_catalogue.h"
#include "reference_model.h"

namespace kivohost {

void WriteReference(std::ostream& out, const std::vector<PluginEntry>& plugins, const Catalogue& catalogue,
                    const std::string& version);

}  // namespace kivohost

#endif
