// Registration of the built-in image compressor and decompressor components.
#ifndef QTS_CODEC_COMPONENTS_H
#define QTS_CODEC_COMPONENTS_H

namespace qts {

void RegisterCodecComponents();
void RegisterStandardCompressionComponent();
void ResetCompressionDialogScript();

}  // namespace qts

#endif
