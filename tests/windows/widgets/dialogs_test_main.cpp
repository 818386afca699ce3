#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  // Also when the build lists the tests, outside the test environment.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Murmex Control"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
