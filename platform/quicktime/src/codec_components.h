// Registration of the built-in image compressor and decompressor components.
#pragma once

namespace qts {

void RegisterCodecComponents();
void RegisterStandardCompressionComponent();
void ResetCompressionDialogScript();

}  // namespace qts
