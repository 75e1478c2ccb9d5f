#pragma once
// What every test of the invoice window holds: see 單據視窗測試.
#include "invoices/frm發票列印作業.h"
#include "support/documentwindowtest.h"

using 發票視窗測試 = 單據視窗測試<frm發票列印作業>;
