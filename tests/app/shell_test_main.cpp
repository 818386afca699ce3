#include <gtest/gtest.h>

#include <QApplication>

// The windows under test need an application object; its name must stay the executable's own
// name for the single-instance lock (the tests start this executable again as a second console).
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
