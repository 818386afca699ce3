/*
 * Converts metafile bytes to SVG text: EMF through emf2svg and WMF through libwmf's SVG device.
 * Before either library sees the bytes, a checker walks the record chain, stops with nothing when
 * a record leaves the buffer, and truncates at the end-of-file record. MetafileFileToSvg chooses
 * the converter by extension after bounding the file size. Each failure returns empty SVG together
 * with a reason.
 */
#include "rules/display/metafile_svg.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <emf2svg.h>

extern "C" {
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

#include <cstdlib>
#include <optional>

namespace murmex {
namespace {

// Larger files are no seating-view backgrounds; the bound keeps a damaged size field from
// making the libraries allocate without end.
constexpr qint64 kMaxMetafileBytes = 32 * 1024 * 1024;

// The caller must ensure that at + 4 does not exceed the size.
quint32 LittleU32(const QByteArray& b, qsizetype at) {
  return qFromLittleEndian<quint32>(b.constData() + at);
}

quint16 LittleU16(const QByteArray& b, qsizetype at) {
  return qFromLittleEndian<quint16>(b.constData() + at);
}

// The libraries trust the sizes a file states; these checks refuse a file whose records do not
// fit in it before they see it (the helper process still catches what slips through). Answers
// the bytes up to the end-of-file record, or nothing.
std::optional<QByteArray> CheckedEmf(const QByteArray& emf) {
  constexpr quint32 kHeader = 1;
  constexpr quint32 kEndOfFile = 14;
  constexpr quint32 kSignature = 0x464D4520;
  // The file must be at least 88 bytes, start with a header record, and carry the expected
  // signature at offset 40.
  if (emf.size() < 88 || LittleU32(emf, 0) != kHeader || LittleU32(emf, 40) != kSignature)
    return std::nullopt;
  const quint32 headerSize = LittleU32(emf, 4);
  // The header size must be a multiple of 4, at least 88, and no larger than the file.
  if (headerSize < 88 || headerSize > quint32(emf.size()) || headerSize % 4 != 0)
    return std::nullopt;
  const quint32 descriptionLength = LittleU32(emf, 64);
  const quint32 descriptionOffset = LittleU32(emf, 68);
  // Description characters are two bytes each: offset 88 with length 10 needs a header of at least
  // 108 bytes.
  if (descriptionLength != 0 &&
      (descriptionOffset < 88 || descriptionLength > headerSize ||
       quint64(descriptionOffset) + 2ull * descriptionLength > headerSize))
    return std::nullopt;
  // The fields at 88 to 95 are read only when the header is large enough to hold them.
  if (headerSize >= 100) {
    const quint32 formatSize = LittleU32(emf, 88);
    const quint32 formatOffset = LittleU32(emf, 92);
    if (formatSize != 0 && (formatOffset < 88 || quint64(formatOffset) + formatSize > headerSize))
      return std::nullopt;
  }
  qsizetype at = 0;
  // Each record must be at least 8 bytes, a multiple of 4, and lie inside the file. Bytes after
  // the end-of-file record are dropped, and a chain without that record is refused.
  while (at + 8 <= emf.size()) {
    const quint32 type = LittleU32(emf, at);
    const quint32 size = LittleU32(emf, at + 4);
    if (size < 8 || size % 4 != 0 || quint64(at) + size > quint64(emf.size()))
      return std::nullopt;
    at += size;
    if (type == kEndOfFile)
      return emf.left(at);
  }
  return std::nullopt;
}

std::optional<QByteArray> CheckedWmf(const QByteArray& wmf) {
  constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
  constexpr quint16 kMaxObjects = 4096;
  qsizetype start = 0;
  // A placeable prefix of 22 bytes is skipped when the leading key matches.
  if (wmf.size() >= 22 && LittleU32(wmf, 0) == kPlaceableKey)
    start = 22;
  if (wmf.size() < start + 18)
    return std::nullopt;
  const quint16 type = LittleU16(wmf, start);
  const quint16 headerWords = LittleU16(wmf, start + 2);
  const quint16 version = LittleU16(wmf, start + 4);
  const quint16 objects = LittleU16(wmf, start + 10);
  const quint32 maxRecord = LittleU32(wmf, start + 12);
  if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300) ||
      objects > kMaxObjects)
    return std::nullopt;
  // maxRecord counts 16-bit words: 1000 bytes after the start allow at most 500.
  const quint64 available = quint64(wmf.size() - start) / 2;
  if (maxRecord < 3 || maxRecord > available)
    return std::nullopt;
  qsizetype at = start + 18;
  // A record's size is a word count at its start and its function sits 4 bytes in, so a 3-word
  // record advances 6 bytes. Function 0 ends the file.
  while (at + 6 <= wmf.size()) {
    const quint32 words = LittleU32(wmf, at);
    const quint16 function = LittleU16(wmf, at + 4);
    if (words < 3 || words > maxRecord || quint64(at) + 2ull * words > quint64(wmf.size()))
      return std::nullopt;
    at += qsizetype(words) * 2;
    if (function == 0)
      return wmf.left(at);
  }
  return std::nullopt;
}

MetafileSvg Failed(const char* error) {
  MetafileSvg result;
  result.error = QString::fromLatin1(error);
  return result;
}

}  // namespace

MetafileSvg EmfToSvg(const QByteArray& emf) {
  const std::optional<QByteArray> checked = CheckedEmf(emf);
  if (!checked)
    return Failed("not an enhanced metafile, or its records do not fit in the file");
  QByteArray contents = *checked;
  generatorOptions options{};
  char name[] = "";
  options.nameSpace = name;
  options.verbose = false;
  options.emfplus = true;
  options.svgDelimiter = true;
  char* out = nullptr;
  size_t length = 0;
  // Only a nonzero result with a non-empty buffer counts as converted. The buffer is freed in
  // every case.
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
  const std::optional<QByteArray> checked = CheckedWmf(wmf);
  if (!checked)
    return Failed("not a Windows metafile, or its records do not fit in the file");
  QByteArray contents = *checked;
  wmfAPI* api = nullptr;
  wmfAPI_Options options{};
  options.function = wmf_svg_function;
  const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL;
  // If creation fails but still yields an api, that api is destroyed before returning.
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
    // The size is taken at 96 dots per inch on both axes. Play is skipped when the stream is
    // missing or either side is 0 or over 20000.
    wmf_display_size(api, &width, &height, 96, 96);
    device->width = width;
    device->height = height;
    const bool played = device->out != nullptr && width > 0 && height > 0 && width <= 20000 &&
                        height <= 20000 && wmf_play(api, 0, &bbox) == wmf_E_None;
    char* buffer = nullptr;
    unsigned long length = 0;
    // Destroying the stream hands back the written SVG in buffer and length.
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

// The extension is checked before opening, and the size before readAll, so a file over
// kMaxMetafileBytes is never read. Anything that is not EMF goes to the WMF converter.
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
