#pragma once
// The clerk inside a pick-list shown through the dialog hooks (DialogRecorder::onModal).
#include <QDialog>
#include <functional>

// Chooses the grid's row (from 1) with Enter.
std::function<int(QDialog&)> pickRow(int row);
// Leaves with Esc, choosing nothing.
std::function<int(QDialog&)> pickNothing();
