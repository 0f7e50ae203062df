#include "fault_injection.h"

namespace qts {
namespace {

struct FaultState {
    int32_t operations = 0;
    int32_t failAfter = 0;  // operations still to pass before the failing one; 0: off
};

FaultState& State() {
    static FaultState state;
    return state;
}

}  // namespace

bool ConsumeOperation() {
    FaultState& state = State();
    ++state.operations;
    if (state.failAfter == 0) return false;
    return --state.failAfter == 0;
}

void FailOperation(int32_t n) { State().failAfter = n > 0 ? n : 0; }
int32_t OperationCount() { return State().operations; }
void ResetFaultInjection() { State() = FaultState{}; }

}  // namespace qts
