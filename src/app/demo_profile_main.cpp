// murmex-demo-profile DIR: creates a demo profile for the console in DIR unless it exists.
#include "app/demo_profile.h"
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
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() != 2) {
    std::fprintf(stderr, "usage: murmex-demo-profile DIR\n");
    return 2;
  }
  PrintingSink sink;
  const murmex::DemoProfileResult result = murmex::CreateDemoProfile(arguments[1], sink);
  if (!result.ok) {
    std::fprintf(stderr, "murmex-demo-profile: %s\n", qPrintable(result.error));
    return 1;
  }
  std::printf("%s %s\n", result.created ? "created" : "kept", qPrintable(arguments[1]));
  return 0;
}
