#include "atom_container.h"

#include <algorithm>
#include <cstring>

#include "byte_order.h"
#include "memory.h"
#include "operation.h"

namespace qts {
namespace {

constexpr QTAtomType kRootAtomType = QT_FOUR_CHAR('s', 'e', 'a', 'n');
constexpr int kMaxAtomDepth = 64;

struct AtomInfo {
    int32_t offset;  // of the header in the container
    int32_t size;    // header and contents
    QTAtomType type;
    QTAtomID id;
    int32_t childCount;
    int32_t parent;  // index into the list, -1 for the root
};

// Field offsets inside a QT atom header.
enum : int32_t { kSizeField = 0, kTypeField = 4, kIdField = 8, kChildCountField = 14 };

class AtomTree {
public:
    // Reads the atoms of `bytes`; ok() tells whether they hold together.
    AtomTree(const uint8_t* bytes, size_t size) : bytes_(bytes) {
        ok_ = size >= size_t{kContainerHeaderSize + kQTAtomHeaderSize} &&
              ReadAtom(kContainerHeaderSize, static_cast<int32_t>(std::min<size_t>(size, INT32_MAX)), -1, 0);
    }

    bool ok() const { return ok_; }
    const std::vector<AtomInfo>& atoms() const { return atoms_; }

    // The index of the atom a QTAtom names (0 names the root), or -1.
    int IndexOf(QTAtom atom) const {
        int32_t offset = atom == kParentAtomIsContainer ? kContainerHeaderSize : atom;
        for (size_t i = 0; i < atoms_.size(); ++i)
            if (atoms_[i].offset == offset) return static_cast<int>(i);
        return -1;
    }

    std::vector<int> ChildrenOf(int parent, QTAtomType type) const {
        std::vector<int> children;
        for (size_t i = 0; i < atoms_.size(); ++i)
            if (atoms_[i].parent == parent && atoms_[i].type == type) children.push_back(static_cast<int>(i));
        return children;
    }

    std::vector<int> AncestorsOf(int index) const {
        std::vector<int> chain;
        for (int i = index; i >= 0; i = atoms_[i].parent) chain.push_back(i);
        return chain;
    }

    int32_t EndOfChildren(int parent) const { return atoms_[parent].offset + atoms_[parent].size; }

private:
    bool ReadAtom(int32_t offset, int32_t limit, int parent, int depth) {
        if (depth > kMaxAtomDepth || limit - offset < kQTAtomHeaderSize) return false;
        const uint8_t* header = bytes_ + offset;
        uint32_t size = ReadBig32(header + kSizeField);
        if (size < uint32_t{kQTAtomHeaderSize} || size > uint32_t(limit - offset)) return false;
        AtomInfo info{offset,
                      static_cast<int32_t>(size),
                      ReadBig32(header + kTypeField),
                      static_cast<QTAtomID>(ReadBig32(header + kIdField)),
                      ReadBig16(header + kChildCountField),
                      parent};
        int index = static_cast<int>(atoms_.size());
        atoms_.push_back(info);
        int32_t child = offset + kQTAtomHeaderSize;
        for (int32_t i = 0; i < info.childCount; ++i) {
            if (!ReadAtom(child, offset + info.size, index, depth + 1)) return false;
            child += ReadBig32(bytes_ + child + kSizeField);
        }
        // A parent's size is exactly its header and its children.
        return info.childCount == 0 || child == offset + info.size;
    }

    const uint8_t* bytes_;
    std::vector<AtomInfo> atoms_;
    bool ok_ = false;
};

const uint8_t* BytesOf(QTAtomContainer container) { return reinterpret_cast<const uint8_t*>(*container); }

std::vector<uint8_t> CopyBytes(QTAtomContainer container) {
    const uint8_t* bytes = BytesOf(container);
    return std::vector<uint8_t>(bytes, bytes + HandleBytes(container));
}

OSErr StoreBytes(QTAtomContainer container, const std::vector<uint8_t>& bytes) {
    OSErr err = ResizeHandle(container, static_cast<Size>(bytes.size()));
    if (err == noErr) std::memcpy(*container, bytes.data(), bytes.size());
    return err;
}

// Adds `delta` to the size field of an atom and of every atom above it.
void AdjustSizes(std::vector<uint8_t>& bytes, const AtomTree& tree, int index, int32_t delta) {
    for (int i : tree.AncestorsOf(index)) {
        uint8_t* field = bytes.data() + tree.atoms()[i].offset + kSizeField;
        WriteBig32(field, ReadBig32(field) + static_cast<uint32_t>(delta));
    }
}

void AdjustChildCount(std::vector<uint8_t>& bytes, const AtomInfo& parent, int delta) {
    uint8_t* field = bytes.data() + parent.offset + kChildCountField;
    WriteBig16(field, static_cast<uint16_t>(ReadBig16(field) + delta));
}

QTAtomID UnusedId(const AtomTree& tree, const std::vector<int>& siblings) {
    QTAtomID highest = 0;
    for (int i : siblings) highest = std::max(highest, tree.atoms()[i].id);
    return highest + 1;
}

bool IsLeaf(const AtomInfo& atom) { return atom.childCount == 0; }

// Checks that a container is a live handle of well-formed atoms.
OSErr CheckContainer(QTAtomContainer container) {
    if (!IsLiveHandle(container)) return invalidAtomContainerErr;
    if (!IsWellFormedAtomContainer(BytesOf(container), static_cast<size_t>(HandleBytes(container))))
        return invalidAtomContainerErr;
    return noErr;
}

}  // namespace

OSErr InsertAtomChild(QTAtomContainer container, QTAtom parentAtom, QTAtomType type, QTAtomID id, int16_t index,
                      int32_t dataSize, const void* data, QTAtom* newAtom) {
    if (OSErr err = CheckContainer(container)) return err;
    if (dataSize < 0 || (dataSize > 0 && !data) || type == 0) return paramErr;
    AtomTree tree(BytesOf(container), static_cast<size_t>(HandleBytes(container)));
    int parent = tree.IndexOf(parentAtom);
    if (parent < 0) return invalidAtomErr;
    const AtomInfo& parentInfo = tree.atoms()[parent];
    if (IsLeaf(parentInfo) && parentInfo.size > kQTAtomHeaderSize) return cannotBeLeafAtomErr;
    std::vector<int> siblings = tree.ChildrenOf(parent, type);
    if (index < 0 || index > static_cast<int>(siblings.size()) + 1) return atomIndexInvalidErr;
    if (id == 0) id = UnusedId(tree, siblings);
    for (int i : siblings)
        if (tree.atoms()[i].id == id) return duplicateAtomTypeAndIDErr;

    int32_t at = (index == 0 || index > static_cast<int>(siblings.size())) ? tree.EndOfChildren(parent)
                                                                           : tree.atoms()[siblings[index - 1]].offset;
    std::vector<uint8_t> atom(static_cast<size_t>(kQTAtomHeaderSize + dataSize), 0);
    WriteBig32(atom.data() + kSizeField, static_cast<uint32_t>(atom.size()));
    WriteBig32(atom.data() + kTypeField, type);
    WriteBig32(atom.data() + kIdField, static_cast<uint32_t>(id));
    if (dataSize > 0) std::memcpy(atom.data() + kQTAtomHeaderSize, data, static_cast<size_t>(dataSize));

    std::vector<uint8_t> bytes = CopyBytes(container);
    AdjustSizes(bytes, tree, parent, static_cast<int32_t>(atom.size()));
    AdjustChildCount(bytes, parentInfo, +1);
    bytes.insert(bytes.begin() + at, atom.begin(), atom.end());
    if (OSErr err = StoreBytes(container, bytes)) return err;
    if (newAtom) *newAtom = at;
    return noErr;
}

namespace {

// Replaces the contents of a leaf atom.
OSErr SetLeafData(QTAtomContainer container, QTAtom atom, int32_t dataSize, const void* data) {
    if (OSErr err = CheckContainer(container)) return err;
    if (dataSize < 0 || (dataSize > 0 && !data)) return paramErr;
    AtomTree tree(BytesOf(container), static_cast<size_t>(HandleBytes(container)));
    int index = tree.IndexOf(atom);
    if (index <= 0) return invalidAtomErr;
    const AtomInfo& info = tree.atoms()[index];
    if (!IsLeaf(info)) return notLeafAtomErr;
    std::vector<uint8_t> bytes = CopyBytes(container);
    auto first = bytes.begin() + info.offset + kQTAtomHeaderSize;
    bytes.erase(first, bytes.begin() + info.offset + info.size);
    const auto* source = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.begin() + info.offset + kQTAtomHeaderSize, source, source + dataSize);
    AdjustSizes(bytes, tree, index, dataSize - (info.size - kQTAtomHeaderSize));
    return StoreBytes(container, bytes);
}

OSErr RemoveAtom(QTAtomContainer container, QTAtom atom) {
    if (OSErr err = CheckContainer(container)) return err;
    AtomTree tree(BytesOf(container), static_cast<size_t>(HandleBytes(container)));
    int index = tree.IndexOf(atom);
    if (index <= 0) return invalidAtomErr;
    const AtomInfo info = tree.atoms()[index];
    std::vector<uint8_t> bytes = CopyBytes(container);
    AdjustSizes(bytes, tree, info.parent, -info.size);
    AdjustChildCount(bytes, tree.atoms()[info.parent], -1);
    bytes.erase(bytes.begin() + info.offset, bytes.begin() + info.offset + info.size);
    return StoreBytes(container, bytes);
}

}  // namespace

QTAtomContainer NewEmptyAtomContainer() {
    Handle h = AllocateHandle(kContainerHeaderSize + kQTAtomHeaderSize, true, HandleKind::kAtomContainer);
    if (!h) return nullptr;
    auto* root = reinterpret_cast<uint8_t*>(*h) + kContainerHeaderSize;
    WriteBig32(root + kSizeField, kQTAtomHeaderSize);
    WriteBig32(root + kTypeField, kRootAtomType);
    WriteBig32(root + kIdField, 1);
    return h;
}

bool IsWellFormedAtomContainer(const uint8_t* bytes, size_t size) { return AtomTree(bytes, size).ok(); }

// Reads an atom of a container, checked: the container, the atom and that it
// is a leaf.
namespace {
struct FoundLeaf {
    OSErr err;
    int32_t offset;
    int32_t dataSize;
};

FoundLeaf FindLeaf(QTAtomContainer container, QTAtom atom) {
    if (OSErr err = CheckContainer(container)) return {err, 0, 0};
    AtomTree tree(BytesOf(container), static_cast<size_t>(HandleBytes(container)));
    int index = tree.IndexOf(atom);
    if (index <= 0) return {invalidAtomErr, 0, 0};
    const AtomInfo& info = tree.atoms()[index];
    if (!IsLeaf(info)) return {notLeafAtomErr, 0, 0};
    return {noErr, info.offset + kQTAtomHeaderSize, info.size - kQTAtomHeaderSize};
}

// The children of `parentAtom` of one type, or an empty list when the
// container or parent is not one.
std::vector<AtomInfo> ChildrenOfType(QTAtomContainer container, QTAtom parentAtom, QTAtomType type) {
    std::vector<AtomInfo> found;
    if (CheckContainer(container) != noErr) return found;
    AtomTree tree(BytesOf(container), static_cast<size_t>(HandleBytes(container)));
    int parent = tree.IndexOf(parentAtom);
    if (parent < 0) return found;
    for (int i : tree.ChildrenOf(parent, type)) found.push_back(tree.atoms()[i]);
    return found;
}
}  // namespace

}  // namespace qts

using qts::ErrorFamily;

QT_API(OSErr) QTNewAtomContainer(QTAtomContainer* atomData) {
    return qts::Operation(ErrorFamily::kNone, OSErr{memFullErr}, [&]() -> OSErr {
        if (!atomData) return paramErr;
        *atomData = qts::NewEmptyAtomContainer();
        return *atomData ? noErr : memFullErr;
    });
}

QT_API(OSErr) QTDisposeAtomContainer(QTAtomContainer atomData) {
    return qts::Accessor(OSErr{noErr}, [&]() -> OSErr {
        if (!qts::IsLiveHandle(atomData)) return invalidAtomContainerErr;
        qts::DisposeLiveHandle(atomData);
        return noErr;
    });
}

QT_API(OSErr)
QTInsertChild(QTAtomContainer container, QTAtom parentAtom, QTAtomType atomType, QTAtomID id, int16_t index,
              int32_t dataSize, void* data, QTAtom* newAtom) {
    return qts::Operation(ErrorFamily::kNone, OSErr{memFullErr}, [&] {
        return qts::InsertAtomChild(container, parentAtom, atomType, id, index, dataSize, data, newAtom);
    });
}

QT_API(QTAtom)
QTFindChildByIndex(QTAtomContainer container, QTAtom parentAtom, QTAtomType atomType, int16_t index, QTAtomID* id) {
    return qts::Accessor(QTAtom{0}, [&]() -> QTAtom {
        std::vector<qts::AtomInfo> children = qts::ChildrenOfType(container, parentAtom, atomType);
        if (index < 1 || index > static_cast<int>(children.size())) return 0;
        const qts::AtomInfo& child = children[static_cast<size_t>(index - 1)];
        if (id) *id = child.id;
        return child.offset;
    });
}

QT_API(QTAtom)
QTFindChildByID(QTAtomContainer container, QTAtom parentAtom, QTAtomType atomType, QTAtomID id, int16_t* index) {
    return qts::Accessor(QTAtom{0}, [&]() -> QTAtom {
        std::vector<qts::AtomInfo> children = qts::ChildrenOfType(container, parentAtom, atomType);
        for (size_t i = 0; i < children.size(); ++i) {
            if (children[i].id != id) continue;
            if (index) *index = static_cast<int16_t>(i + 1);
            return children[i].offset;
        }
        return 0;
    });
}

QT_API(int16_t) QTCountChildrenOfType(QTAtomContainer container, QTAtom parentAtom, QTAtomType childType) {
    return qts::Accessor(
        int16_t{0}, [&] { return static_cast<int16_t>(qts::ChildrenOfType(container, parentAtom, childType).size()); });
}

QT_API(OSErr) QTGetAtomDataPtr(QTAtomContainer container, QTAtom atom, int32_t* dataSize, Ptr* atomData) {
    return qts::Accessor(OSErr{memFullErr}, [&]() -> OSErr {
        qts::FoundLeaf leaf = qts::FindLeaf(container, atom);
        if (leaf.err != noErr) return leaf.err;
        if (dataSize) *dataSize = leaf.dataSize;
        if (atomData) *atomData = *container + leaf.offset;
        return noErr;
    });
}

QT_API(OSErr)
QTCopyAtomDataToPtr(QTAtomContainer container, QTAtom atom, Boolean sizeOrLessOK, int32_t maxSize, void* dataPtr,
                    int32_t* actualSize) {
    return qts::Accessor(OSErr{memFullErr}, [&]() -> OSErr {
        qts::FoundLeaf leaf = qts::FindLeaf(container, atom);
        if (leaf.err != noErr) return leaf.err;
        if (maxSize < 0 || (maxSize > 0 && !dataPtr)) return paramErr;
        if (leaf.dataSize > maxSize || (!sizeOrLessOK && leaf.dataSize != maxSize)) return paramErr;
        if (leaf.dataSize > 0) std::memcpy(dataPtr, *container + leaf.offset, static_cast<size_t>(leaf.dataSize));
        if (actualSize) *actualSize = leaf.dataSize;
        return noErr;
    });
}

QT_API(OSErr) QTSetAtomData(QTAtomContainer container, QTAtom atom, int32_t dataSize, void* atomData) {
    return qts::Operation(ErrorFamily::kNone, OSErr{memFullErr},
                          [&] { return qts::SetLeafData(container, atom, dataSize, atomData); });
}

QT_API(OSErr) QTRemoveAtom(QTAtomContainer container, QTAtom atom) {
    return qts::Operation(ErrorFamily::kNone, OSErr{memFullErr}, [&] { return qts::RemoveAtom(container, atom); });
}

QT_API(OSErr) QTLockContainer(QTAtomContainer container) {
    return qts::Accessor(OSErr{noErr}, [&]() -> OSErr {
        if (!qts::IsLiveHandle(container)) return invalidAtomContainerErr;
        qts::SetLocked(container, true);
        return noErr;
    });
}

QT_API(OSErr) QTUnlockContainer(QTAtomContainer container) {
    return qts::Accessor(OSErr{noErr}, [&]() -> OSErr {
        if (!qts::IsLiveHandle(container)) return invalidAtomContainerErr;
        qts::SetLocked(container, false);
        return noErr;
    });
}
