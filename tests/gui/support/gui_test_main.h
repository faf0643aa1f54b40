#pragma once
// main() of a window test: the offscreen platform unless told otherwise,
// per-user settings in a throwaway folder, and the programs' application
// set-up (font, Japanese Qt texts), then the Qt Test class.

#include <QTemporaryDir>
#include <QtTest>

#include "common/gui/gui_application.h"

#define KV_GUI_TEST_MAIN(TestClass)                                                  \
  int main(int argc, char** argv) {                                                  \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen"); \
    QTemporaryDir settingsHome;                                                      \
    qputenv("XDG_CONFIG_HOME", settingsHome.path().toUtf8());                        \
    kv::gui::GuiApplication app(argc, argv, QStringLiteral(#TestClass));             \
    TestClass test;                                                                  \
    return QTest::qExec(&test, argc, argv);                                          \
  }
