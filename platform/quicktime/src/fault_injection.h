// Counting operations and failing the n-th one on request, so that tests can
// walk every failure path of a client.
#ifndef QTS_FAULT_INJECTION_H
#define QTS_FAULT_INJECTION_H

#include <stdint.h>

namespace qts {

// Counts one operation; true when this is the one that must fail.
bool ConsumeOperation();
void FailOperation(int32_t n);
int32_t OperationCount();
void ResetFaultInjection();

}  // namespace qts

#endif
