#pragma once
// The record window's modes and toolbar keys in test output, and its buttons that act on the
// record on screen.
#include "masterdata/資料維護視窗.h"

#include <ostream>

inline std::ostream& operator<<(std::ostream& os, 畫面模式 模式) {
    static const char* const names[] = {"無", "新增", "修改", "查詢", "列印"};
    return os << names[int(模式)];
}

inline std::ostream& operator<<(std::ostream& os, 工具列鍵 鍵) { return os << 工具列鍵名(鍵).toStdString(); }

inline constexpr 工具列鍵 記錄按鈕[] = {工具列鍵::reload, 工具列鍵::del,  工具列鍵::save, 工具列鍵::first,
                                       工具列鍵::previous, 工具列鍵::next, 工具列鍵::last};
