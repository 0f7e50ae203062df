// Finding a function's own part of a host instance: the data offset the host
// wrote into the class's or control's record, read afresh at every call.
#ifndef KIVO_INSTANCE_DATA_H
#define KIVO_INSTANCE_DATA_H

#include "kivo_records.h"

namespace kivo {

template <typename Data, typename Record>
inline Data* InstanceDataOf(HostObject instance, const Record& record) {
    uint32_t offset = *static_cast<const volatile uint32_t*>(&record.dataOffset);
    return reinterpret_cast<Data*>(reinterpret_cast<uint8_t*>(instance) + offset);
}

}  // namespace kivo

#endif
