// The reference for host programmers as a document: a contents list, the
// introduction, then for each plug-in its summary and needs and each family
// of things with its worked example and the declarations it covers, each with
// its words from the catalogue; then the values callers pass and meet, and
// troubleshooting.
#ifndef KIVO_HOST_REFERENCE_WRITER_H
#define KIVO_HOST_REFERENCE_WRITER_H

#include <string>
#include <vector>

#include "reference_catalogue.h"
#include "reference_document.h"
#include "reference_model.h"

namespace kivohost {

Document BuildReference(const std::vector<PluginEntry>& plugins, const Catalogue& catalogue,
                        const std::string& version);

}  // namespace kivohost

#endif
