// Writes the seeds of the fuzz targets that read an older installation's files: small Paradox
// tables made with the library's own writer (both code pages, the older fee table, a view table)
// and hand-made metafiles. Run from the repository root to refresh fuzz/corpus:
//   build-asan/tests/legacy/make_legacy_seeds fuzz/corpus
#include "metafile_samples.h"
#include "older_root.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

void Copy(const QString& from, const QString& toDir, const QString& name) {
  QDir().mkpath(toDir);
  QFile::remove(QDir(toDir).filePath(name));
  QFile::copy(from, QDir(toDir).filePath(name));
}

void Write(const QString& dir, const QString& name, const QByteArray& bytes) {
  QDir().mkpath(dir);
  QFile file(QDir(dir).filePath(name));
  if (file.open(QIODevice::WriteOnly))
    file.write(bytes);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    QTextStream(stderr) << "usage: make_legacy_seeds CORPUS_DIR" << Qt::endl;
    return 2;
  }
  const QDir corpus(QString::fromLocal8Bit(argv[1]));
  QTemporaryDir root;
  murmex::test::WriteOlderRoot(root.path());
  const QString tables = corpus.filePath(QStringLiteral("paradox_reader"));
  Copy(root.filePath(QStringLiteral("DB_Standard/Organisation.db")), tables,
       QStringLiteral("organisation-866.db"));
  Copy(root.filePath(QStringLiteral("DB_Standard/FeeType.db")), tables,
       QStringLiteral("feetype-without-method.db"));
  Copy(root.filePath(QStringLiteral("DB_1/Agenda.db")), tables, QStringLiteral("agenda-1251.db"));
  Copy(root.filePath(QStringLiteral("DB_1/Fee.DB")), tables, QStringLiteral("fee-currency.db"));
  Copy(root.filePath(QStringLiteral("VRSViews.DB")), tables, QStringLiteral("views.db"));
  const QString emf = corpus.filePath(QStringLiteral("emf_svg"));
  Write(emf, QStringLiteral("rectangle.emf"), murmex::test::EmfFilledRectangle(64, 48, 0x0000FF));
  Write(emf, QStringLiteral("wide.emf"), murmex::test::EmfFilledRectangle(640, 20, 0x8000000F));
  const QString wmf = corpus.filePath(QStringLiteral("wmf_svg"));
  Write(wmf, QStringLiteral("rectangle.wmf"), murmex::test::WmfFilledRectangle(64, 48, 0x00FF00));
  Write(wmf, QStringLiteral("unplaceable.wmf"),
        murmex::test::WmfFilledRectangle(32, 32, 0xFF0000).mid(22));
  return 0;
}
