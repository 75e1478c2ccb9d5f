/*
 * Tests and resets the shared choice, judged by element 0 alone.
 */
#include "common/mod一般.h"

#include "platform/vb.h"

bool 未選取資料() { return vb::trim(vb::text(輔助選取資料[0])).isEmpty(); }

void 清除輔助選取資料() { 輔助選取資料.fill(QVariant()); }
