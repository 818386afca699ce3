/*
 * Turns EMF and WMF background files into images. A helper program converts the file to SVG and
 * the SVG is rendered with Qt SVG. Results, failures included, are cached per absolute path and
 * reused while the file's modification time and size stay the same. One mutex guards both the
 * cache and the override of the helper program.
 */
#include "rules/display/metafile_pictures.h"

#include "common/helper_process.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>

namespace murmex {
namespace {

Q_LOGGING_CATEGORY(lcMetafile, "murmex.display.metafile")

// A background is drawn unscaled; a picture claiming a larger size is refused rather than
// allocated.
constexpr int kMaxPictureSide = 8000;

// The entry is valid only while both the modification time and the size still match the file on
// disk.
struct CachedPicture {
  QDateTime modified;
  qint64 size = 0;
  MetafilePicture picture;
};

QMutex& CacheLock() {
  static QMutex lock;
  return lock;
}

QHash<QString, CachedPicture>& Cache() {
  static QHash<QString, CachedPicture> cache;
  return cache;
}

// An empty value means the helper found by FindHelperProgram is used.
QString& HelperOverride() {
  static QString program;
  return program;
}

// Runs the helper with "svg" and the path, within kMetafileTimeoutMs. Any status other than Done
// becomes the error text; on success the helper's output is rendered as SVG.
MetafilePicture Convert(const QString& path) {
  MetafilePicture result;
  const HelperRun run =
      RunHelper(LegacyHelperProgram(), {QStringLiteral("svg"), path}, kMetafileTimeoutMs);
  if (run.status != HelperRun::Status::Done) {
    result.error = DescribeHelperRun(run);
    return result;
  }
  result.image = RenderSvgPicture(run.output);
  if (result.image.isNull())
    result.error = QStringLiteral("the converted picture cannot be drawn");
  return result;
}

}  // namespace

bool IsMetafilePicturePath(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toUpper();
  return suffix == QLatin1String("EMF") || suffix == QLatin1String("WMF");
}

QString LegacyHelperProgram() {
  QMutexLocker locker(&CacheLock());
  if (!HelperOverride().isEmpty())
    return HelperOverride();
  return FindHelperProgram(QStringLiteral("murmex-legacy-helper"),
                           QStringLiteral(MURMEX_LEGACY_HELPER_BUILD_PATH));
}

// The cache is cleared so that pictures converted by the previous helper are not returned.
void UseLegacyHelperProgram(const QString& program) {
  QMutexLocker locker(&CacheLock());
  HelperOverride() = program;
  Cache().clear();
}

// An invalid renderer, an empty size, or a side over kMaxPictureSide (for example 9000 × 10) gives
// a null image.
QImage RenderSvgPicture(const QByteArray& svg) {
  QSvgRenderer renderer(svg);
  if (!renderer.isValid())
    return {};
  const QSize size = renderer.defaultSize();
  if (size.isEmpty() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
    return {};
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  painter.end();
  return image;
}

// The lock is released during conversion, so a slow helper does not hold up cache lookups for
// other files.
MetafilePicture LoadMetafilePicture(const QString& path) {
  const QFileInfo info(path);
  if (!IsMetafilePicturePath(path) || !info.isFile()) {
    MetafilePicture missing;
    missing.error = QStringLiteral("the file cannot be found");
    return missing;
  }
  const QString key = info.absoluteFilePath();
  {
    QMutexLocker locker(&CacheLock());
    const auto it = Cache().constFind(key);
    if (it != Cache().constEnd() && it->modified == info.lastModified() && it->size == info.size())
      return it->picture;
  }
  // Converts using the absolute path, the same key under which the result is cached.
  CachedPicture entry{info.lastModified(), info.size(), Convert(key)};
  if (!entry.picture.error.isEmpty())
    qCInfo(lcMetafile) << "metafile picture not drawn:" << key << entry.picture.error;
  QMutexLocker locker(&CacheLock());
  Cache().insert(key, entry);
  return entry.picture;
}

}  // namespace murmex
