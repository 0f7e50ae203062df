// What kind of file a file is, as QuickTime for Windows judges it: by its
// first bytes when they are recognisable, otherwise by its name's extension.
// Importers use the same recognisers to say whether they can read a file.
#ifndef QTS_FILE_KINDS_H
#define QTS_FILE_KINDS_H

#include <stdint.h>

#include <string>
#include <vector>

#include "qt_api.h"

namespace qts {

// The first bytes of a file, enough for every recogniser; false when the file
// cannot be opened for reading (a folder included).
bool ReadFileHead(const std::string& path, std::vector<uint8_t>* head);

// The file type that the bytes show ('MooV', 'mpg4', 'PNGf', 'JPEG', 'GIFf',
// 'BMPf'), or 0 when they show none of them.
OSType RecognizedFileType(const std::vector<uint8_t>& head);

// The file type for a file's name, or 0 for an extension QuickTime does not map.
OSType FileTypeForName(const std::string& path);

constexpr OSType kUnknownFileType = QT_FOUR_CHAR('?', '?', '?', '?');

}  // namespace qts

#endif
