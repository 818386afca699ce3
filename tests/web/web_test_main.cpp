#include <gtest/gtest.h>

#include <QCoreApplication>

// Sockets and timers need an application object; no windows.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
