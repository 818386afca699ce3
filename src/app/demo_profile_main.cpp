// murmex-demo-profile [--language CODE] DIR: creates a demo profile for the console in DIR
// unless it exists.
#include "app/demo_profile.h"
#include "common/command_line.h"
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
  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  const QList<murmex::CommandLineOption> options = {
      {QStringLiteral("language"), QStringLiteral("LANGUAGE"),
       QStringLiteral("the council's language: %1 (default %2)")
           .arg(murmex::TableLanguages().join(u'|'), QString(murmex::kSourceLanguage))}};
  // Nothing is created unless the command line is exactly one folder.
  const murmex::CommandLine line = murmex::ParseCommandLine(arguments, options);
  switch (line.request) {
    case murmex::CommandLine::Request::Help:
      std::fputs(qPrintable(murmex::CommandLineHelp(
                     QStringLiteral("murmex-demo-profile [--language LANGUAGE] DIR"),
                     QStringLiteral("Creates a demo profile for the console in DIR unless it "
                                    "exists: settings for the simulated central unit and a\n"
                                    "delegate database of 40 delegates speaking LANGUAGE. Start "
                                    "the console on it with MURMEX_PROFILE=DIR murmex-control."),
                     options)),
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
    std::fprintf(stderr, "murmex-demo-profile: expected one folder DIR (see --help)\n");
    return murmex::kCommandLineRefused;
  }
  const QString language = line.values.value(QStringLiteral("language"),
                                              QString(murmex::kSourceLanguage));
  if (!murmex::HasTable(language)) {
    std::fprintf(stderr, "murmex-demo-profile: no language %s (see --help)\n",
                 qPrintable(language));
    return murmex::kCommandLineRefused;
  }
  // The data layer's messages in the council's language.
  murmex::SetConsoleLanguage(language);
  const QString folder = line.positional.constFirst();
  PrintingSink sink;
  const murmex::DemoProfileResult result = murmex::CreateDemoProfile(folder, sink, language);
  if (!result.ok) {
    std::fprintf(stderr, "murmex-demo-profile: %s\n", qPrintable(result.error));
    return 1;
  }
  std::printf("%s %s\n", result.created ? "created" : "kept", qPrintable(folder));
  return 0;
}
