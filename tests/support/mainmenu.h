#pragma once
// The work windows as a clerk reaches them: every item of every panel of the main window's menu.
#include <QString>
#include <QWidget>
#include <functional>

// Opens, through a main window, each work window that its menu's items open, in the menu's
// order, and hands each over once it has had its first activation (what it reads as it opens is
// read then), captioned with its title; every window is closed afterwards. The login's count of
// workstations must have run.
void forEachWorkWindow(const std::function<void(QWidget* window)>& visit);
