#include <QApplication>
#include <cstdlib>

#include <gtest/gtest.h>

// Every test executable shares this entry point: screens, timers and HTTP need a running Qt
// application, and test discovery runs the binary without a display.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("lirma-wallet-tests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
