// SPDX-License-Identifier: GPL-3.0-or-later
// A shown main window on the fake platform, for driving the lettering widgets with events.
#pragma once

#include <gtest/gtest.h>

#include <QTest>

#include "app/main_window.h"
#include "support/fake_platform.h"
#include "widgets/canvas_view.h"
#include "widgets/char_input_window.h"

class LetteringWindowTest : public ::testing::Test {
 protected:
  LetteringWindowTest() : window(settings, platform), doc(window.document()) {}

  void SetUp() override {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  template <typename T>
  static T* Child(QWidget* parent, const char* name) {
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Clicks "拼字助手" and waits until the main window has the focus back.
  void EnterLettering() {
    QTest::mouseClick(Child<QWidget>(&window, "Option1_3"), Qt::LeftButton, {}, QPoint(5, 8));
    ASSERT_EQ(doc.settings.Mode, 4);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  int Cell(int col, int row) const { return doc.TextGrid.At(col, row); }

  Settings settings;
  FakePlatform platform;
  MainWindow window;
  Document& doc;
};
