#include "rules/display/metafile_svg.h"

#include <QFile>
#include <QFileInfo>

#include <emf2svg.h>

extern "C" {
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

#include <cstdlib>

namespace murmex {
namespace {

// Larger files are no seating-view backgrounds; the bound keeps a damaged size field from
// making the libraries allocate without end.
constexpr qint64 kMaxMetafileBytes = 32 * 1024 * 1024;

MetafileSvg Failed(const char* error) {
  MetafileSvg result;
  result.error = QString::fromLatin1(error);
  return result;
}

}  // namespace

MetafileSvg EmfToSvg(const QByteArray& emf) {
  if (emf.size() < 88)
    return Failed("not an enhanced metafile");
  QByteArray contents = emf;
  generatorOptions options{};
  char name[] = "";
  options.nameSpace = name;
  options.verbose = false;
  options.emfplus = true;
  options.svgDelimiter = true;
  char* out = nullptr;
  size_t length = 0;
  const int ok =
      emf2svg(contents.data(), static_cast<size_t>(contents.size()), &out, &length, &options);
  MetafileSvg result;
  if (ok != 0 && out != nullptr && length > 0)
    result.svg = QByteArray(out, static_cast<qsizetype>(length));
  std::free(out);
  if (result.svg.isEmpty())
    result.error = QStringLiteral("the enhanced metafile cannot be converted");
  return result;
}

MetafileSvg WmfToSvg(const QByteArray& wmf) {
  if (wmf.size() < 18)
    return Failed("not a Windows metafile");
  QByteArray contents = wmf;
  wmfAPI* api = nullptr;
  wmfAPI_Options options{};
  options.function = wmf_svg_function;
  const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL;
  if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
    if (api != nullptr)
      wmf_api_destroy(api);
    return Failed("the metafile library cannot start");
  }
  MetafileSvg result;
  wmfD_Rect bbox{};
  if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(contents.data()),
                   static_cast<long>(contents.size())) == wmf_E_None &&
      wmf_scan(api, 0, &bbox) == wmf_E_None) {
    wmf_svg_t* device = WMF_SVG_GetData(api);
    device->out = wmf_stream_create(api, nullptr);
    device->Description = nullptr;
    device->bbox = bbox;
    unsigned int width = 0;
    unsigned int height = 0;
    wmf_display_size(api, &width, &height, 96, 96);
    device->width = width;
    device->height = height;
    const bool played = device->out != nullptr && width > 0 && height > 0 && width <= 20000 &&
                        height <= 20000 && wmf_play(api, 0, &bbox) == wmf_E_None;
    char* buffer = nullptr;
    unsigned long length = 0;
    if (device->out != nullptr)
      wmf_stream_destroy(api, device->out, &buffer, &length);
    if (played && buffer != nullptr && length > 0)
      result.svg = QByteArray(buffer, static_cast<qsizetype>(length));
    wmf_mem_close(api);
  }
  wmf_api_destroy(api);
  if (result.svg.isEmpty())
    result.error = QStringLiteral("the Windows metafile cannot be converted");
  return result;
}

MetafileSvg MetafileFileToSvg(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toUpper();
  if (suffix != QLatin1String("EMF") && suffix != QLatin1String("WMF"))
    return Failed("not a metafile name");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return Failed("cannot be read");
  if (file.size() > kMaxMetafileBytes)
    return Failed("too large for a background picture");
  const QByteArray bytes = file.readAll();
  return suffix == QLatin1String("EMF") ? EmfToSvg(bytes) : WmfToSvg(bytes);
}

}  // namespace murmex
