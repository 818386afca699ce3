// murmex-demo-profile [--language CODE] DIR: creates a demo profile for the console in DIR
// unless it exists.
#include "app/demo_profile.h"
#include "common/command_line.h"
#include "common/languages.h"
#include "common/string_table.h"
#include "settings/language_settings.h"
#include "storage/message_sink.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include <cstdio>
#include <utility>

namespace {

// The data layer's messages go to the standard error stream in the program's language;
// questions are answered Yes.
class PrintingSink : public murmex::MessageSink {
 public:
  explicit PrintingSink(QString language) : language_(std::move(language)) {}
  void ShowMessage(int stringId, const QList<int>& args, murmex::MessageIcon) override {
    Print(stringId, args);
  }
  int Ask(int stringId, const QList<int>& args, murmex::MessageIcon,
          murmex::MessageButtons) override {
    Print(stringId, args);
    return murmex::kResultYes;
  }

 private:
  void Print(int stringId, const QList<int>& args) const {
    std::fprintf(stderr, "%s\n",
                 qPrintable(murmex::FillNumberPlaces(murmex::StrIn(language_, stringId), args)));
  }

  QString language_;
};

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QString programLanguage = murmex::ApplyProgramLanguage(QLocale::system());
  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  const QList<murmex::CommandLineOption> options = {
      {QStringLiteral("language"), QStringLiteral("LANGUAGE"),
       murmex::Str(23520).arg(murmex::TableLanguages().join(u'|'),
                              QString(murmex::kSourceLanguage))}};
  // Nothing is created unless the command line is exactly one folder.
  const murmex::CommandLine line = murmex::ParseCommandLine(arguments, options);
  switch (line.request) {
    case murmex::CommandLine::Request::Help:
      std::fputs(qPrintable(murmex::CommandLineHelp(
                     QStringLiteral("murmex-demo-profile [--language LANGUAGE] DIR"),
                     murmex::Str(23521), options)),
                 stdout);
      return 0;
    case murmex::CommandLine::Request::Version:
      std::fputs(qPrintable(murmex::VersionLine(QStringLiteral("murmex-demo-profile"))), stdout);
      return 0;
    case murmex::CommandLine::Request::Refused:
      std::fprintf(stderr, "murmex-demo-profile: %s\n", qPrintable(line.error));
      return murmex::kCommandLineRefused;
    case murmex::CommandLine::Request::Run:
      break;
  }
  if (line.positional.size() != 1) {
    std::fprintf(stderr, "murmex-demo-profile: %s\n", qPrintable(murmex::Str(23522)));
    return murmex::kCommandLineRefused;
  }
  const QString language =
      line.values.value(QStringLiteral("language"), QString(murmex::kSourceLanguage));
  if (!murmex::HasTable(language)) {
    std::fprintf(stderr, "murmex-demo-profile: %s\n", qPrintable(murmex::Str(23523).arg(language)));
    return murmex::kCommandLineRefused;
  }
  // The council's data is made in its own language (the database's name among them); what the
  // program says stays in the console's.
  murmex::SetConsoleLanguage(language);
  const QString folder = line.positional.constFirst();
  PrintingSink sink(programLanguage);
  const murmex::DemoProfileResult result = murmex::CreateDemoProfile(folder, sink, language);
  murmex::SetConsoleLanguage(programLanguage);
  if (!result.ok) {
    const QString text = murmex::Str(result.errorText);
    std::fprintf(stderr, "murmex-demo-profile: %s\n",
                 qPrintable(result.errorPath.isEmpty() ? text : text.arg(result.errorPath)));
    return 1;
  }
  std::printf("%s\n", qPrintable(murmex::Str(result.created ? 23524 : 23525).arg(folder)));
  return 0;
}
