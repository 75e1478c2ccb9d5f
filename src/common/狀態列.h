#pragma once
// The status bar `StatusBar1` of the work windows: a wide empty panel, a panel reading
// "系統日期" and one with today's date, kept current while the window stays open.
class QStatusBar;
class QWidget;

QStatusBar* 建立系統日期狀態列(QWidget* 視窗);
