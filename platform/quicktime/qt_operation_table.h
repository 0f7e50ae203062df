/* Every operation of this QuickTime, one row each, in the order of their
 * selectors: the high word names the manager, and each manager's rows are a
 * file of operations/. A row is
 *   QT_OPERATION(selector, result, name, parameters, arguments)
 * with the documented C signature. Included where QT_OPERATION is defined;
 * no include guard. */
// clang-format off
#include "operations/component_manager.def"  /* 0x0001 */
#include "operations/movie_toolbox.def"      /* 0x0002 */
#include "operations/image_compression.def"  /* 0x0003 */
#include "operations/files.def"              /* 0x000F */
#include "operations/fixed_math.def"         /* 0x0010 */
#include "operations/gestalt.def"            /* 0x0011 */
#include "operations/memory_manager.def"     /* 0x0015 */
#include "operations/windows_ports.def"      /* 0x0017 */
#include "operations/offscreen_graphics.def" /* 0x001C */
#include "operations/path_names.def"         /* 0x001D */
#include "operations/quickdraw.def"          /* 0x001E */
#include "operations/core_foundation.def"    /* 0x0032 */
// clang-format on
