// theQuickTimeDispatcher: every operation is reached through it by its
// selector, which the caller leaves in EAX above a cdecl frame that holds the
// return address and the operation's documented arguments. The dispatcher
// finds the operation and jumps to it, so that the operation runs on the
// caller's own frame and returns straight to the caller. An unknown selector
// is a misuse: it is counted and answered by an operation of its own.
#include <algorithm>
#include <iterator>

#include "lifetimes.h"
#include "qt_api.h"

namespace {

struct Route {
    uint32_t selector;
    const char* name;
    void* operation;
};

#define QT_OPERATION(selector, result, name, parameters, arguments) {selector, #name, reinterpret_cast<void*>(&name)},
const Route kRoutes[] = {
#include "qt_operation_table.h"
};
#undef QT_OPERATION

// The routes are looked up by halving, so their selectors must rise.
#define QT_OPERATION(selector, result, name, parameters, arguments) selector,
constexpr uint32_t kSelectors[] = {
#include "qt_operation_table.h"
};
#undef QT_OPERATION
static_assert(std::adjacent_find(std::begin(kSelectors), std::end(kSelectors),
                                 [](uint32_t a, uint32_t b) { return a >= b; }) == std::end(kSelectors),
              "the operation table is in rising order of selectors, each selector once");

// What a caller of an unknown selector gets back: the Component Manager's
// answer to a request it does not know.
extern "C" ComponentResult QT_CALL UnknownOperation(void) { return badComponentSelector; }

}  // namespace

// The operation for a selector, never null. Called from the dispatcher only.
extern "C" void* QT_CALL qts_RouteOf(uint32_t selector) {
    const Route* end = std::end(kRoutes);
    const Route* route =
        std::lower_bound(std::begin(kRoutes), end, selector, [](const Route& r, uint32_t s) { return r.selector < s; });
    if (route == end || route->selector != selector) {
        qts::CountUnknownSelector(selector);
        return reinterpret_cast<void*>(&UnknownOperation);
    }
    qts::EnterOperation(route->name);
    return route->operation;
}

// Keeps the stack as 16-byte aligned for the route lookup as the caller had
// it, then jumps to the operation with the caller's frame exactly as it was.
// Written as the file's own assembly, so that no compiler adds a prologue (a
// PIC one would take EAX before the selector is read).
#ifdef _WIN32
#define QT_ASM_NAME(name) "_" name
#define QT_ASM_FUNCTION(name) ".def " QT_ASM_NAME(name) "; .scl 2; .type 32; .endef\n"
#define QT_ASM_EXPORT(name) ".section .drectve\n.ascii \" -export:" name "\"\n.text\n"
#define QT_ASM_END(name)
#else
#define QT_ASM_NAME(name) name
#define QT_ASM_FUNCTION(name) ".type " name ", @function\n"
#define QT_ASM_EXPORT(name)
#define QT_ASM_END(name) ".size " name ", .-" name "\n"
#endif

asm(".text\n"
    ".p2align 4\n"
    ".globl " QT_ASM_NAME("theQuickTimeDispatcher") "\n"
    QT_ASM_FUNCTION("theQuickTimeDispatcher")
    QT_ASM_NAME("theQuickTimeDispatcher") ":\n"
    "  subl $8, %esp\n"
    "  pushl %eax\n"
    "  call " QT_ASM_NAME("qts_RouteOf") "\n"
    "  addl $12, %esp\n"
    "  jmp *%eax\n"
    QT_ASM_END("theQuickTimeDispatcher")
    QT_ASM_EXPORT("theQuickTimeDispatcher"));
