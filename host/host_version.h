// The host version as Movora read it once at entry (0.0 when the host gave none).
#ifndef KIVO_HOST_VERSION_H
#define KIVO_HOST_VERSION_H

namespace kivo {
#ifdef KIVO_FOR_MOVORA
extern double g_hostVersion;
#endif
}  // namespace kivo

#endif
