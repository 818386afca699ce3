#include <QApplication>

#include <gtest/gtest.h>

// The application lives on main's stack: one made static would outlive the database driver's
// own statics and crash at exit.
int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Murmex Control"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
