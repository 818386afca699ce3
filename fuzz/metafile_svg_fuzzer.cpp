// An enhanced metafile (EMF) or a Windows metafile (WMF) as the helper process converts it for a
// seating view's background; built twice, once per format (MURMEX_FUZZ_WMF chooses).
//
// Checked: the converter answers whatever the bytes; a picture it converts is SVG text.

#include "rules/display/metafile_svg.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
#ifdef MURMEX_FUZZ_WMF
  const murmex::MetafileSvg svg = murmex::WmfToSvg(bytes);
#else
  const murmex::MetafileSvg svg = murmex::EmfToSvg(bytes);
#endif
  if (!svg.svg.isEmpty() && !svg.svg.contains("<svg")) {
    std::fprintf(stderr, "metafile_svg_fuzzer: converted text is no SVG\n");
    std::abort();
  }
  if (svg.svg.isEmpty() && svg.error.isEmpty()) {
    std::fprintf(stderr, "metafile_svg_fuzzer: a refusal without a reason\n");
    std::abort();
  }
  return 0;
}
