// QuickTime atom containers: a handle holding a 12-byte header and a tree of
// QT atoms under a root atom. Every call re-reads the structure from the
// handle's bytes and refuses one that does not hold together.
#ifndef QTS_ATOM_CONTAINER_H
#define QTS_ATOM_CONTAINER_H

#include <stdint.h>

#include <vector>

#include "qt_api.h"

namespace qts {

constexpr int32_t kContainerHeaderSize = 12;
constexpr int32_t kQTAtomHeaderSize = 20;

// A new container holding only the root atom, or null without memory.
QTAtomContainer NewEmptyAtomContainer();
// The bytes of a container, checked; false when they are not one.
bool IsWellFormedAtomContainer(const uint8_t* bytes, size_t size);
// QTInsertChild without counting an operation.
OSErr InsertAtomChild(QTAtomContainer container, QTAtom parentAtom, QTAtomType type, QTAtomID id, int16_t index,
                      int32_t dataSize, const void* data, QTAtom* newAtom);

}  // namespace qts

#endif
