// murmex-demo-profile [--language CODE] DIR: creates a demo profile for the console in DIR
// unless it exists.
#include "app/demo_profile.h"
#include "common/languages.h"
#include "common/string_table.h"
#include "storage/message_sink.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

// The data layer's messages go to the standard error stream; questions are answered Yes.
class PrintingSink : public murmex::MessageSink {
 public:
  void ShowMessage(int stringId, const QList<int>& args, murmex::MessageIcon) override {
    std::fprintf(stderr, "%s\n", qPrintable(murmex::FormatMessageText(stringId, args)));
  }
  int Ask(int stringId, const QList<int>& args, murmex::MessageIcon,
          murmex::MessageButtons) override {
    std::fprintf(stderr, "%s\n", qPrintable(murmex::FormatMessageText(stringId, args)));
    return murmex::kResultYes;
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QStringList arguments = QCoreApplication::arguments().mid(1);
  QString language = QString(murmex::kSourceLanguage);
  const qsizetype option = arguments.indexOf(QStringLiteral("--language"));
  if (option >= 0 && option + 1 < arguments.size()) {
    language = arguments.takeAt(option + 1);
    arguments.removeAt(option);
  }
  if (arguments.size() != 1 || arguments[0].startsWith(u'-') || !murmex::HasTable(language)) {
    std::fprintf(
        stderr,
        "usage: murmex-demo-profile [--language %s] DIR\n"
        "Creates a demo profile in DIR: the settings of a console on the simulated central\n"
        "unit and a council of 40 delegates speaking LANGUAGE (default %s).\n",
        qPrintable(murmex::TableLanguages().join(u'|')),
        qPrintable(QString(murmex::kSourceLanguage)));
    return 2;
  }
  // The data layer's messages in the council's language.
  murmex::SetConsoleLanguage(language);
  PrintingSink sink;
  const murmex::DemoProfileResult result = murmex::CreateDemoProfile(arguments[0], sink, language);
  if (!result.ok) {
    std::fprintf(stderr, "murmex-demo-profile: %s\n", qPrintable(result.error));
    return 1;
  }
  std::printf("%s %s\n", result.created ? "created" : "kept", qPrintable(arguments[0]));
  return 0;
}
